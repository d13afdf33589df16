/*
 * Holds one program-wide set of display values; the setters store what they are given without
 * checks.
 */
#pragma once
// Screen size and orientation (settable by tests and the runner).
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct Screen {
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static ScreenOrientation orientation() { return orientation_; }
    static void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    static void setOrientation(ScreenOrientation o) { orientation_ = o; }
    static void setDpi(float d) { dpi_ = d; }
    // Looks at the orientation alone: after setSize(1920, 1080) it still returns true until
    // setOrientation() is given a landscape value.
    static bool isPortrait() {
        return orientation_ == ScreenOrientation::Portrait || orientation_ == ScreenOrientation::PortraitUpsideDown;
    }
    // These values repeat the initializers below; change both together, or a reset will differ
    // from a fresh start.
    static void reset() {
        width_ = 1080;
        height_ = 1920;
        dpi_ = 320;
        orientation_ = ScreenOrientation::Portrait;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 320;
    static inline ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace engine
