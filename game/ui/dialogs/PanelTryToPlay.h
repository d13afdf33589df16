#pragma once
// The rewarded game-jump list of the channel ("有奖互推"): asks for the "reward" list when
// it opens and fills its cells from the first list of that type that holds entries (lists
// of other types are ignored). After the platform granted a try-to-play reward it asks
// again and the next "reward" list replaces the cells. A tap on a cell jumps to that game
// and closes the panel.
#include <optional>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/SdkStructResults.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"

class PanelTryToPlay : public PanelBase {
public:
    PanelTryToPlay() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://channel/PanelTryToPlay"; }
    std::string PANEL_NAME() const override { return "有奖互推"; }
    void onLoaded() override;

    void onOpenJumpResult(const SdkStruct::R_openJumpGame& data);
    void onJumpGameReward();
    // The tap on the cell of that entry.
    void onClickItem(int32_t dataIndex);

    void on_click_button_close();

    std::string JUMP_TYPE = "reward";
    std::optional<std::vector<SdkStruct::JumpInfoData>> datas;
    engine::Ref<ui::List> list;
    engine::Ref<ui::Button> button_close;

    EXPORT_NODES(PanelTryToPlay, EXPORT_NODE(cc, list), EXPORT_CLICK(cc, button_close))

private:
    void fillList(std::vector<SdkStruct::JumpInfoData> entries);

    bool clickHooked_ = false;
    // A reward was granted since the last fill: the next list replaces the cells.
    bool acceptNextList_ = false;
};
