#pragma once
// The grandfather's chests ("爷爷视频广告宝箱界面"): three chests, one opened for free; its
// content is drawn at random and added to the inventory at once. Page "c1": 0 none open,
// 1 one, 2 more. Nothing in the game opens it; its video button only logs its tap.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/state/records/ItemInfo.h"
#include "platform/ui/Button.h"

class PanelAdGrandfatherChestDialog : public PanelBase {
public:
    static constexpr int32_t DIAMOND_CHANCE = 39;  // a first chest's r at most this: diamonds
    static constexpr int32_t REDRAW_CHANCE = 10;   // a later chest's r at most this: drawn as a first
    static constexpr int32_t LATER_DIAMOND_CHANCE = 50;
    static constexpr int32_t MIN_TIMES = 5;
    static constexpr int32_t MAX_TIMES = 15;

    PanelAdGrandfatherChestDialog();
    std::string getSourceName() override { return "ui://speedall/PanelAdGrandfatherChestDialog"; }
    std::string PANEL_NAME() const override { return "爷爷视频广告宝箱界面"; }

    // Draws chest idx's content (1 to 3), adds it to the inventory and shows it.
    void openChest(int32_t idx, bool bAd);
    void refreshUi();

    void on_click_buttonChest1();
    void on_click_buttonChest2();
    void on_click_buttonChest3();
    void on_click_buttonAd();
    void on_click_buttonClose();

    std::vector<int32_t> openedChestIdxList;
    std::vector<ui::Button*> chestBtnList;
    std::map<std::string, ItemInfo> rewardDict;
    engine::Ref<ui::Button> buttonChest1;
    engine::Ref<ui::Button> buttonChest2;
    engine::Ref<ui::Button> buttonChest3;
    engine::Ref<ScaleButton> buttonAd;
    engine::Ref<ui::Button> buttonClose;

    EXPORT_NODES(PanelAdGrandfatherChestDialog, EXPORT_CLICK(cc, buttonChest1), EXPORT_CLICK(cc, buttonChest2),
                 EXPORT_CLICK(cc, buttonChest3), EXPORT_CLICK(cc, buttonAd), EXPORT_CLICK(cc, buttonClose))

private:
    // A first chest's content: diamonds for r <= 39, else coins (basic coins x 5..15).
    static ItemInfo drawFirst();
    static ItemInfo diamonds();
    static ItemInfo coins();
    void onChestTapped(int32_t idx);
};
