#include "sdk/ads/MavAdvStyle.h"

#include <charconv>

namespace {
// The shortest text that reads back as the same double ("0.5", "1").
std::string shortest(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string MavAdvStyleBase::toString() const {
    return "x:" + shortest(x) + " y:" + shortest(y) + " width:" + shortest(width) + " height:" + shortest(height);
}
