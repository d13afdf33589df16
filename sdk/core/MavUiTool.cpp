/*
 * Scales design sizes to the screen and picks fonts for text, falling back from the system font to
 * a font resource.
 */
#include "sdk/core/MavUiTool.h"

#include <algorithm>

#include "platform/engine/Screen.h"
#include "sdk/core/MavUiManager.h"

int MavUiTool::GetOptimizedSize(float size) {
    // On a 720 by 1280 screen a size of 30 gives 720 × 30 / 1080 = 20.
    double shortEdge = std::min(engine::Screen::width(), engine::Screen::height());
    return static_cast<int>(shortEdge * size / MavUiManager::DESIGN_SCREEN_SHORT_EDGE_WIDTH);
}

std::shared_ptr<engine::Font> MavUiTool::LoadSystemFont(int size) {
    if (auto font = engine::Font::createDynamicFontFromOSFont(SYSTEM_FONT, size)) return font;
    return LoadSourceHansSansFont();
}

std::shared_ptr<engine::Font> MavUiTool::LoadSourceHansSansFont() { return engine::Font::loadResource(FONT_RESOURCE); }

void MavUiTool::SetSystemFont(engine::Text& text) {
    // With neither font available the text keeps the one it has.
    if (auto font = LoadSystemFont(text.fontSize)) text.font = std::move(font);
}
