/*
 * Clicking the label writes a log line and changes nothing else.
 */
#include "game/ui/hud/placeholders/PlaceholderViews.h"

#include "platform/engine/Log.h"

void ViewGuideTip::on_click_labelContent() { engine::Log::info("---> on_click_labelContent"); }
