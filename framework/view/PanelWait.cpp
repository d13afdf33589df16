/*
 * Drives the waiting overlay: the fade-in, a random tip, a fake percentage and the closing. Two
 * flags gate the closing, one set when the fade-in time has passed and one when the matching scene
 * load ends. Both events call tryCloseLoadingPanel, so whichever comes last starts the fade-out,
 * and close follows it.
 */
#include "framework/view/PanelWait.h"
#include "framework/view/PanelRegistry.h"

#include <vector>

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "platform/engine/Log.h"
#include "platform/tween/NodeTweens.h"

void PanelWait::CustomDely(std::function<void()> callback) {
    Timer::callLater(kCreateDelay, std::move(callback), this);
}

void PanelWait::onLoaded() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this,
                                      [this](const std::any& payload) { onMsgLoadEnd(payload); });
    engine::Ref<PanelWait> self(this);
    playInAnimation([self] {
        if (PanelWait* p = self.get()) p->tryCloseLoadingPanel();
    });
}

void PanelWait::playInAnimation(std::function<void()> callback) {
    if (ui::Image* img = imageLoading.get()) {
        img->setAlpha(0);
        tween::fade(img, 1, kFadeTime);
    }
    engine::Ref<PanelWait> self(this);
    // The completion hangs on a timer rather than on the tween, so bAnimPlayEnd is set even when
    // the panel has no loading image.
    Timer::callLater(kFadeTime, [self, callback = std::move(callback)] {
        PanelWait* p = self.get();
        if (!p) return;
        p->bAnimPlayEnd = true;
        if (callback) callback();
    }, this);

    if (CfgLoader::loaded) {
        if (const auto* talk = db::get_role_talk_db_map()) {
            std::vector<std::string> words;
            for (const auto& [id, row] : *talk)
                if (row.bLoadingCanShow) words.push_back(row.word.value_or(""));
            if (ui::TextField* label = labelTipInfo.get())
                label->setText(words.empty() ? std::string() : Tools::randomFromArr(words));
        }
    }

    // Adds one per tick whatever the real loading does; from 0 it takes 99 ticks of 0.5 s, about
    // 49.5 s, to reach the maximum and stop.
    timerFakeProgress = Timer::callLoop(kFakeProgressTick, [self](Timer& t) {
        PanelWait* p = self.get();
        if (!p) return;
        if (p->currFakeProgress >= kFakeProgressMax) {
            t.stop();
            return;
        }
        ++p->currFakeProgress;
        if (ui::TextField* label = p->labelPropgress.get())
            label->setText(Format::format("{0}%", p->currFakeProgress));
        if (p->currFakeProgress >= kFakeProgressMax) t.stop();
    }, this);
}

void PanelWait::onMsgLoadEnd(const std::any& payload) {
    // Both the context and the payload must hold exactly an int32_t, and the same number. Without
    // a context the event is ignored, so an overlay opened that way does not close itself here.
    const int32_t* ctx = std::any_cast<int32_t>(&context);
    const int32_t* id = std::any_cast<int32_t>(&payload);
    if (!ctx || !id || *ctx != *id) return;
    bSceneLoadEnded = true;
    tryCloseLoadingPanel();
}

bool PanelWait::tryCloseLoadingPanel() {
    // Returns true once closing has begun, also on repeated calls; closeStarted_ keeps those from
    // starting a second fade and a second close.
    if (!bSceneLoadEnded || !bAnimPlayEnd) return false;
    if (closeStarted_) return true;
    closeStarted_ = true;
    if (ui::Image* img = imageLoading.get()) tween::fade(img, 0, kFadeTime);
    engine::Ref<PanelWait> self(this);
    Timer::callLater(kFadeTime, [self] {
        if (PanelWait* p = self.get()) p->close(false);
    }, this);
    return true;
}

void PanelWait::on_click_graphLoading() { engine::Log::info("---> on_click_graphLoading"); }

REGISTER_PANEL(PanelWait);
