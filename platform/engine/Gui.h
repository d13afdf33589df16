#pragma once
// The immediate-mode GUI pass. Once per frame, after the tweens, the Host calls onGUI()
// of every started, active and enabled component in creation order; what they draw is
// recorded as this frame's calls (nothing is painted). The record is cleared when the
// next pass begins, so between frames it holds the last frame's calls.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct GuiStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::white();
};

struct GuiCall {
    enum class Kind { Space, Label };
    Kind kind = Kind::Label;
    float space = 0;      // Space: pixels of vertical space
    std::string text;     // Label
    GuiStyle style;       // Label
};

class Gui {
public:
    // Vertical space in the automatic layout.
    static void space(float pixels);
    static void label(const std::string& text, const GuiStyle& style = {});

    // The calls of the last GUI pass, in order.
    static const std::vector<GuiCall>& calls();
    // The text of the last label drawn in the last pass; empty when none.
    static std::string lastLabel();

    // Host: begins a pass (forgets the previous calls).
    static void beginPass();
    static void reset();
};

}  // namespace engine
