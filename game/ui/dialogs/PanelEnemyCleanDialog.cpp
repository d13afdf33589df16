/*
 * Plays the celebration as a chain of delayed steps, onLoaded(), showLevel(), pulseLevel() and
 * finish(), each started by a timer or by the end of a tween. Where a step finds its node missing
 * at the start, it waits as long as the animation would have taken, so the completion message
 * still goes out.
 */
#include "game/ui/dialogs/PanelEnemyCleanDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "platform/engine/Ref.h"
#include "platform/tween/NodeTweens.h"

void PanelEnemyCleanDialog::onLoaded() {
    mgrSound::playSoundById("10303");
    addEffect(RIBBON, graphEffect.get(), RIBBON_TIME, 100);
    Timer::callLater(RIBBON_TIME, [this] { showLevel(); }, this);
}

void PanelEnemyCleanDialog::showLevel() {
    // The timers are given the panel as their owner but the tween is not, so its callback checks
    // through this Ref that the panel still exists.
    engine::Ref<PanelEnemyCleanDialog> self(this);
    if (ui::Component* lv = componentLv.get()) {
        lv->setVisible(true);
        lv->setScale(5, 5);
        tween::scale(lv, 1.0f, 0.3f)->onComplete([self] {
            if (PanelEnemyCleanDialog* p = self.get())
                Timer::callLater(0.3f, [p] { p->pulseLevel(); }, p);
        });
    } else {
        // Equals the 0.3 s tween plus the 0.3 s wait of the other branch.
        Timer::callLater(0.6f, [this] { pulseLevel(); }, this);
    }
    // At level 5 the badge first reads 4; pulseLevel() then changes it to 5.
    if (ui::TextField* l = labelLevelCount.get()) l->setText(std::to_string(mgrGame::getQuestCheckLevelId() - 1));
}

void PanelEnemyCleanDialog::pulseLevel() {
    ui::TextField* l = labelLevelCount.get();
    if (!l) {
        // Stands for the two 0.2 s tweens and the 1 s wait below.
        Timer::callLater(1.4f, [this] { finish(); }, this);
        return;
    }
    l->setText(std::to_string(mgrGame::getQuestCheckLevelId()));
    engine::Ref<PanelEnemyCleanDialog> self(this);
    tween::scale(l, 2.0f, 0.2f)->onComplete([self] {
        PanelEnemyCleanDialog* p = self.get();
        ui::TextField* label = p ? p->labelLevelCount.get() : nullptr;
        if (!label) return;
        tween::scale(label, 1.0f, 0.2f)->onComplete([self] {
            if (PanelEnemyCleanDialog* q = self.get()) Timer::callLater(1.0f, [q] { q->finish(); }, q);
        });
    });
}

void PanelEnemyCleanDialog::finish() {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    close(false);
}

REGISTER_PANEL(PanelEnemyCleanDialog);
