/*
 * Keeps the quest strip in step with mgrQuest. Two quest events and a one-second loop all lead to
 * adaptQuest(), which reads the current quest afresh and rewrites the texts, the icon, the
 * controller page and the effects, so it can run at any time without knowing what changed. The
 * receive button only passes the request on to mgrQuest.
 */
#include "game/ui/hud/CustomOnceQuest.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/constants/QUEST_STATUS.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrEffect.h"
#include "game/state/mgrQuest.h"
#include "game/ui/hud/HudSupport.h"

REGISTER_KEZ_CLASS(CustomOnceQuest);

void CustomOnceQuest::onCreate() {
    HudLog::missingNodes(*this, "CustomOnceQuest");
    stateCtrl = getController("c1");
    if (!stateCtrl) HudLog::errorOnce("CustomOnceQuest/c1", "CustomOnceQuest: the package item has no controller c1");
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_QUEST_STATUS_CHANGED, this, [this] { adaptQuest(); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_QUEST_PROGRESS_CHANGED, this, [this] { adaptQuest(); });
    engine::Ref<CustomOnceQuest> self(this);
    // The loop reaches the strip through a checked reference, so a tick that finds it gone does
    // nothing.
    adaptTimer = Timer::callLoop(
        ADAPT_INTERVAL,
        [self] {
            if (CustomOnceQuest* q = self.get()) q->adaptQuest();
        },
        this);
}

void CustomOnceQuest::adaptQuest() {
    const std::string questKey = std::to_string(mgrQuest::getCurrQuestId());
    if (const auto* row = db::get_quest_template_db(questKey)) {
        if (labelQuestName) labelQuestName->setText(row->showName.value_or(""));
        if (loaderRewardIcon) {
            const auto* item = db::get_item_db(std::to_string(row->rewardItemId));
            loaderRewardIcon->setUrl(item && item->icon ? *item->icon : std::string());
        }
        if (labelRewardCount) labelRewardCount->setText(std::to_string(row->rewardItemCount));
    } else {
        // Without a table row the old name and reward stay on show, while progress and status
        // below are still updated.
        ManagerLog::missingRow("quest_template_db", questKey);
    }
    if (labelProgress) labelProgress->setText(Format::format("【{0}】", mgrQuest::getCurrQuestProgress()));
    const int32_t status = mgrQuest::getCurrQuestStatus();
    // The status number is used directly as the page index, so the status values and the order of
    // the pages must change together.
    if (stateCtrl) stateCtrl->setSelectedIndex(status);
    if (status == QUEST_STATUS::arrived) {
        mgrEffect::rotateKevNode(imageIcon.get(), false);
        mgrEffect::shineKevNodeAlpha(imageLight.get());
    } else {
        mgrEffect::stopRotateKevNode(imageIcon.get());
        mgrEffect::stopShineKevNodeAlpha(imageLight.get());
    }
}

void CustomOnceQuest::on_click_buttonReceive() {
    engine::Log::info("---> on_click_buttonReceive");
    // Nothing is redrawn here; the strip follows at the next quest event or loop tick.
    mgrQuest::receiveQuest();
}

// The timer stops first, since another adaptQuest() could start the effects again after they are
// stopped here.
void CustomOnceQuest::dispose() {
    if (adaptTimer) adaptTimer->stop();
    adaptTimer.reset();
    mgrEffect::stopRotateKevNode(imageIcon.get());
    mgrEffect::stopShineKevNodeAlpha(imageLight.get());
    CustomComponent::dispose();
}
