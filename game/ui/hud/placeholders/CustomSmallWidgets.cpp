/*
 * Implements five independent widgets that share only the item icon lookup. The tab and the two
 * reward cells are filled by their callers through setters, while the slider and the raid bar set
 * themselves up in onCreate. The raid bar's swing then runs until stop() reads off the result.
 */
#include "game/ui/hud/placeholders/CustomSmallWidgets.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/constants/SIGN_STATUS_TYPE.h"
#include "platform/engine/Log.h"
#include "platform/tween/NodeTweens.h"

REGISTER_KEZ_CLASS(CustomMusicSlider);

namespace {
// An unknown item or one without an icon gives an empty string, which callers pass on to the
// loader.
std::string itemIcon(const std::string& itemId) {
    const auto* row = db::get_item_db(itemId);
    return row && row->icon ? *row->icon : std::string();
}
}  // namespace

// ---- line tab ----

void CustomLineTab::setLineNo(int32_t lineNo) {
    // Kept because the tap handler sends this number, not the label's text; before the first call
    // a tap sends "0".
    currLineNo = lineNo;
    const std::string text = std::to_string(lineNo);
    if (labelLineNoNormal) labelLineNoNormal->setText(text);
    if (labelLineNoSelect) labelLineNoSelect->setText(text);
}

void CustomLineTab::on_click_buttonEvent() {
    engine::Log::info("---> on_click_buttonEvent");
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MANAGER_TAB_CLICK, std::to_string(currLineNo));
}

// ---- music slider ----

void CustomMusicSlider::onCreate() {
    ui::Loader* block = imageSliderBlock.get();
    if (!block) return;
    engine::Ref<CustomMusicSlider> self(this);
    // The touch position is taken into the slider's space and used no further.
    auto toLocal = [self](ui::EventContext& c) {
        if (CustomMusicSlider* s = self.get()) (void)s->globalToLocal(c.inputEvent.position());
    };
    block->on(ui::EventType::TouchBegin, [toLocal](ui::EventContext& c) {
        // Capturing the touch keeps its moves coming to the block after the finger has slid off
        // it.
        c.captureTouch();
        toLocal(c);
    });
    block->on(ui::EventType::TouchMove, toLocal);
    block->on(ui::EventType::TouchEnd, [](ui::EventContext&) {});
    // A bar 300 wide in a slider 40 high puts the block at (300, 20); without the bar x is 0.
    currBlockPos = {progressBarSliderMusicBg ? progressBarSliderMusicBg->width() : 0, height() * 0.5f};
    block->setPosition(currBlockPos.x, currBlockPos.y);
}

// ---- raid bar ----

void CustomRaidBar::onCreate() {
    ui::Image* cursor = spriteCuser.get();
    if (!cursor) return;
    tween = tween::moveX(cursor, 0, 1.0f);
    // Yoyo runs every second pass backwards, so the cursor returns smoothly instead of jumping to
    // its start. 1000 passes of 1 s last about 1000 s.
    tween->setEase(tween::Ease::InOutSine).setLoops(1000, tween::LoopType::Yoyo);
}

int32_t CustomRaidBar::stop() {
    // Killed before x is read, so the zone returned belongs to the place where the cursor stays.
    if (tween) tween->kill();
    const float x = spriteCuser ? spriteCuser->x() : 0;
    for (int32_t i = 0; i < LAST_ZONE + 1; ++i)
        if (ZONE_BOUNDS[i] > x) return i;
    return LAST_ZONE;
}

// ---- sign-in reward cell ----

int32_t CustomRewardIem::statePage(bool bAd, int32_t signStatus) {
    // Ad cells know two special statuses, and any other falls back to page 0.
    if (bAd) {
        if (signStatus == SIGN_STATUS_TYPE::adCanReward) return 1;
        if (signStatus == SIGN_STATUS_TYPE::allRewarded) return 2;
        return 0;
    }
    if (signStatus == SIGN_STATUS_TYPE::normalCanReward) return 1;
    // Relies on the numeric order of the statuses: those up to weidao give page 0 and the
    // remaining ones page 2. normalCanReward has to be tested first, or it would be caught by one
    // of these two.
    if (signStatus <= SIGN_STATUS_TYPE::weidao) return 0;
    return 2;
}

void CustomRewardIem::setItem(int32_t itemId, int32_t, const std::string& itemShowIcon,
                              const std::string& itemShowName, bool bAd, int32_t signStatus) {
    const std::string key = std::to_string(itemId);
    // The caller's icon and name take precedence; item_db is asked only for the one left empty.
    if (loaderIcon) loaderIcon->setUrl(itemShowIcon.empty() ? itemIcon(key) : itemShowIcon);
    if (labelName) {
        std::string name = itemShowName;
        if (name.empty())
            if (const auto* row = db::get_item_db(key)) name = row->name.value_or("");
        // Set even when no name was found, so a reused cell does not keep the name of its former
        // item.
        labelName->setText(name);
    }
    if (ui::Controller* ad = getController("ad")) ad->setSelectedIndex(bAd ? 1 : 0);
    if (ui::Controller* state = getController("state")) state->setSelectedIndex(statePage(bAd, signStatus));
}

// ---- experience reward cell ----

void CustomExperienceRewardItem::setData(const std::string& id, int32_t count) {
    rewardItemId = id;
    if (labelCount) labelCount->setText(std::to_string(count));
    if (loaderIcon) loaderIcon->setUrl(itemIcon(id));
}
