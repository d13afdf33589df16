#pragma once
// Small components with one narrow job each: the line tab, the music slider, the raid
// cursor bar, the sign-in reward cell and the experience reward cell.
#include <cstdint>
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

// A line tab ("ui://manager/CustomLineTab"): shows its line number; a tap queues
// "MSG_MANAGER_TAB_CLICK" with the number as text.
class CustomLineTab : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://manager/CustomLineTab"; }
    void setLineNo(int32_t lineNo);
    void on_click_buttonEvent();

    int32_t currLineNo = 0;
    engine::Ref<ui::TextField> labelLineNoNormal;
    engine::Ref<ui::TextField> labelLineNoSelect;
    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomLineTab, EXPORT_NODE(cc, labelLineNoNormal), EXPORT_NODE(cc, labelLineNoSelect),
                 EXPORT_CLICK(cc, buttonEvent))
};

// The music slider of the settings ("ui://setting/CustomMusicSlider"): its block sits at
// the right end of the bar; touches on it are captured and change nothing.
class CustomMusicSlider : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://setting/CustomMusicSlider"; }
    void onCreate() override;

    engine::Vector2 currBlockPos{0, 0};
    engine::Ref<ui::ProgressBar> progressBarSliderMusicBg;
    engine::Ref<ui::ProgressBar> progressBarSliderMusicFill;
    engine::Ref<ui::Loader> imageSliderBlock;

    EXPORT_NODES(CustomMusicSlider, EXPORT_NODE(cc, progressBarSliderMusicBg),
                 EXPORT_NODE(cc, progressBarSliderMusicFill), EXPORT_NODE(cc, imageSliderBlock))
};

// The raid bar ("ui://main/CustomRaidBar"): its cursor swings between its start and x 0
// (1 s a pass, sine in-out, 1000 passes); stop() freezes it and tells its zone.
class CustomRaidBar : public CustomComponent {
public:
    static constexpr float ZONE_BOUNDS[] = {55, 125, 195, 265, 335};
    static constexpr int32_t LAST_ZONE = 4;

    std::string getSourceName() override { return "ui://main/CustomRaidBar"; }
    void onCreate() override;
    // Kills the swing; the index of the first zone bound above the cursor's x, 4 when none is.
    int32_t stop();
    bool isStoped() const { return tween && !tween->isActive(); }

    tween::TweenPtr tween;
    engine::Ref<ui::Image> spriteCuser;

    EXPORT_NODES(CustomRaidBar, EXPORT_NODE(cc, spriteCuser))
};

// A sign-in reward cell ("ui://sign/CustomRewardIem") with its controllers "ad" and "state".
class CustomRewardIem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://sign/CustomRewardIem"; }
    // The count is not shown.
    void setItem(int32_t itemId, int32_t count, const std::string& itemShowIcon, const std::string& itemShowName,
                 bool bAd, int32_t signStatus);
    // The "state" page of a sign status.
    static int32_t statePage(bool bAd, int32_t signStatus);

    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelName;

    EXPORT_NODES(CustomRewardIem, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, labelName))
};

// An experience reward cell ("ui://experience/CustomExperienceRewardItem").
class CustomExperienceRewardItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://experience/CustomExperienceRewardItem"; }
    void setData(const std::string& rewardItemId, int32_t count);

    std::string rewardItemId;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelCount;

    EXPORT_NODES(CustomExperienceRewardItem, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, labelCount))
};
