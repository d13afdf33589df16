/*
 * Checks outside text against the engine's limits before the parser sees it, and turns both
 * refused and malformed text into a discarded value, not an exception.
 */
#include "sdk/core/MavOutsideJson.h"

#include "platform/engine/OutsideText.h"
#include "sdk/core/MavLog.h"

MavJson MavOutsideJson::read(std::string_view text, std::string_view what, std::string* refused) {
    if (refused) refused->clear();
    if (auto why = engine::jsonLimitBreach(text)) {
        MavLog::logWarning(TAG, std::string(what) + ": JSON refused, " + *why);
        if (refused) *refused = *why;
        return MavJson(MavJson::value_t::discarded);
    }
    return MavJson::parse(text, nullptr, false);
}
