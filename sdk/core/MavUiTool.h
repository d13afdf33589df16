#pragma once
// Screen adaptation of the SDK dialogs (a design of 1080 pixels on the short edge) and
// their fonts.
#include <memory>

#include "platform/engine/Canvas.h"

struct MavUiTool {
    static inline const std::string SYSTEM_FONT = "Roboto";
    static inline const std::string FONT_RESOURCE = "mavfonts/SourceHanSansCN-Medium";

    // The short screen edge / 1080 × size, cut toward zero.
    static int GetOptimizedSize(float size);
    // The system font at that size, else the font resource.
    static std::shared_ptr<engine::Font> LoadSystemFont(int size);
    static std::shared_ptr<engine::Font> LoadSourceHansSansFont();
    static void SetSystemFont(engine::Text& text);
};
