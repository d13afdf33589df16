/*
 * Joins the encoded names and values; separators are added after encoding, and an empty form gives
 * an empty string.
 */
#include "platform/net/Form.h"

#include "platform/net/Url.h"

namespace net {

std::string Form::encode() const {
    std::string out;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i) out += '&';
        out += encodeFormComponent(fields_[i].first);
        out += '=';
        out += encodeFormComponent(fields_[i].second);
    }
    return out;
}

}  // namespace net
