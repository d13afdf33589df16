/*
 * Wraps a click callback in a listener that filters quick repeats and plays a sound first. The
 * default sound is read at click time, so changing it also affects nodes already bound.
 */
#include "framework/view/ExportViewTool.h"

#include <memory>

#include "framework/core/ClickSound.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/ui/Node.h"

namespace {
const bool kReset = engine::StaticReset::add("ExportViewTool", [] { ExportViewTool::reset(); });
}

void ExportViewTool::reset() { default_click_sound.clear(); }

void ExportViewTool::bindClickFunc(ui::Node* node, std::function<void()> callback) {
    (void)kReset;
    if (!node) return;
    // Held by pointer so that copies of the listener share one time; each binding has its own.
    auto last = std::make_shared<double>(0.0);
    node->onClick([last, callback = std::move(callback)](ui::EventContext& ctx) {
        ui::Node* n = ctx.sender;
        if (!n) return;
        if (n->clickDeltaTime > 0) {
            double now = engine::Time::time();
            // With clickDeltaTime 0.5, a click accepted at 10.0 blocks others until 10.5; ignored
            // clicks do not extend the wait.
            if (now < *last) return;
            *last = now + n->clickDeltaTime;
        }
        if (n->clickSound != NO_CLICK_SOUND) ClickSound::play(n->clickSound.empty() ? default_click_sound : n->clickSound);
        if (callback) callback();
        ctx.stopPropagation();
    });
}
