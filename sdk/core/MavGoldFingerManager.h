#pragma once
// The SDK developer panel. Declared ahead with the entry the corner-tap code calls; the
// panel, its switches and the tester white list come later.
#include <string>

class MavGoldFingerManager {
public:
    static inline const std::string TAG = "MavGoldFingerManager";

    static void Show();
    // Times Show was called (the panel is not in this build yet).
    static int showCount() { return showCount_; }
    static void reset() { showCount_ = 0; }

private:
    static inline int showCount_ = 0;
};
