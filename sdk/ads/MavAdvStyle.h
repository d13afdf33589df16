#pragma once
// Where a banner, custom or native advertisement is placed: fractions of the screen. Each
// family has its own Style with its own defaults; all share this form.
#include <string>

struct MavAdvStyleBase {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // "x:{0} y:{1} width:{2} height:{3}"
    std::string toString() const;
    bool operator==(const MavAdvStyleBase&) const = default;
};

namespace bannerAd {
struct Style : MavAdvStyleBase {
    Style() : MavAdvStyleBase{0.5, 0, 1, 1} {}
    Style(double x_, double y_, double width_, double height_) : MavAdvStyleBase{x_, y_, width_, height_} {}
};
}  // namespace bannerAd

namespace customAd {
struct Style : MavAdvStyleBase {
    Style() : MavAdvStyleBase{0, 1, 0, 0} {}
    Style(double x_, double y_, double width_, double height_) : MavAdvStyleBase{x_, y_, width_, height_} {}
};
}  // namespace customAd

namespace nativeAd {
// Nothing in the native manager reads it.
struct Style : MavAdvStyleBase {};
}  // namespace nativeAd
