#pragma once
// The cross-promotion icon ("ui://channel/ViewJumpGameSingle"): asks the channel for the
// "single" list of other games, shows the first game's icon, wobbles it, asks again at
// the end of every 4.1 s cycle (1.5 s still, 0.6 s wobble, 2 s still) and opens the
// first game when tapped. Any "single" list answers every icon; an empty or missing list
// hides it. The panel base puts one into a panel's "comJumpSingle" child (PanelHooks).
#include <optional>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "game/channel/SdkStructResults.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Loader.h"

class ViewJumpGameSingle : public ViewBase {
public:
    static constexpr float STILL_BEFORE = 1.5f;
    static constexpr float STILL_AFTER = 2.0f;
    static constexpr float WOBBLE_DEGREES = 5.0f;

    ViewJumpGameSingle() : JUMP_TYPE("single") {}

    std::string getSourceName() override { return "ui://channel/ViewJumpGameSingle"; }
    void onCreate() override;
    void dispose() override;
    void fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& list);

    std::string JUMP_TYPE;
    std::optional<std::vector<SdkStruct::JumpInfoData>> datas;
    tween::SequencePtr rotationTween;
    engine::Ref<ui::Loader> loaderIcon;

    EXPORT_NODES(ViewJumpGameSingle, EXPORT_NODE(CC, loaderIcon))

private:
    void onTapIcon();
};
