/*
 * Declares components that share one pattern: a source name, public node references and an export
 * list tying them together. Control enters through the click handlers, which CustomTipBars.cpp
 * defines, mostly by macro. The classes share no state and do not call each other. Since they
 * write nothing to their labels, loaders and progress bars, what those display comes from the
 * package or from code holding the component.
 */
#pragma once
// Small main-screen components that only bind their nodes: tip bars whose button writes a
// log line, progress and loading frames without logic of their own. Each is built where a
// package places its item (the registered ones through the UI class registration).
#include <cstdint>
#include <optional>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "game/state/records/ItemInfo.h"
#include "game/world/places/baseBuildingScript.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

// A bar with a button as its only node; the tap handler does not look at the item.
class CustomAdGrandfatherTipBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomAdGrandfatherTipBar"; }
    // Keeps nothing: currItemInfo stays empty.
    void setItemInfo(const ItemInfo&) {}
    void on_click_buttonEvent();

    // Optional, so "no item" stays distinct from a default ItemInfo.
    std::optional<ItemInfo> currItemInfo;
    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomAdGrandfatherTipBar, EXPORT_CLICK(cc, buttonEvent))
};

// Has a click handler like its neighbours but no entry in the registration list of
// CustomTipBars.cpp, so placing the item in a package does not by itself tie it to this class
// through that list.
class CustomBoxBattleTipBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomBoxBattleTipBar"; }
    void on_click_buttonEvent();

    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomBoxBattleTipBar, EXPORT_NODE(cc, loaderIcon), EXPORT_CLICK(cc, buttonEvent))
};

// The one bar here with a two-step tap: on_click_buttonEvent logs and then calls onClickBar, so
// behaviour for a tap belongs in onClickBar.
class CustomBuildingTipBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomBuildingTipBar"; }
    // Listens to "MSG_PANEL_BUILDING_DIALOG_CLOSED" and does nothing on it.
    void onCreate() override;
    // Leaves scriptBuilding as it is, whatever building is passed.
    void setBuildingId(baseBuildingScript*) {}
    void onClickBar() {}
    void on_click_buttonEvent();

    engine::Ref<baseBuildingScript> scriptBuilding;
    int64_t nextCheckTime = 0;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomBuildingTipBar, EXPORT_NODE(cc, loaderIcon), EXPORT_CLICK(cc, buttonEvent))
};

// A bare set of nodes with no handler and no onCreate of its own. Code that moves the clip or puts
// a doll into the loader has to do so through these public references.
class CustomDollClip : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://catchDollGame/CustomDollClip"; }

    engine::Ref<ui::Image> spriteLine;
    engine::Ref<ui::Image> spriteRightCatch;
    engine::Ref<ui::Image> spriteLeftCatch;
    engine::Ref<ui::Image> spriteClip;
    engine::Ref<ui::Loader> loaderDoll;

    EXPORT_NODES(CustomDollClip, EXPORT_NODE(cc, spriteLine), EXPORT_NODE(cc, spriteRightCatch),
                 EXPORT_NODE(cc, spriteLeftCatch), EXPORT_NODE(cc, spriteClip), EXPORT_NODE(cc, loaderDoll))
};

class CustomFarmDiamondCollectBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomFarmDiamondCollectBar"; }
    // Handler names are on_click_ plus the button member's name, and TIP_BAR_CLICK builds its
    // definitions the same way. Renaming a button therefore means changing the member, the export
    // entry, this declaration and the macro line together.
    void on_click_buttonEvent();

    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomFarmDiamondCollectBar, EXPORT_CLICK(cc, buttonEvent))
};

class CustomFarmPoolWaterBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomFarmPoolWaterBar"; }
    void on_click_buttonEvent();

    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomFarmPoolWaterBar, EXPORT_CLICK(cc, buttonEvent))
};

class CustomManagerEventTipBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomManagerEventTipBar"; }
    void on_click_buttonEvent();

    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomManagerEventTipBar, EXPORT_CLICK(cc, buttonEvent))
};

// Unlike the other components here it comes from the "base" package, and its nodes are exported
// with CC instead of cc; a node added to it should follow the same form.
class CustomManagerHeartBarMain : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://base/CustomManagerHeartBarMain"; }
    void on_click_buttonAdd();

    engine::Ref<ui::Image> nodeIcon;
    engine::Ref<ui::TextField> labelCurrGold;
    engine::Ref<ui::Button> buttonAdd;

    EXPORT_NODES(CustomManagerHeartBarMain, EXPORT_NODE(CC, nodeIcon), EXPORT_NODE(CC, labelCurrGold),
                 EXPORT_CLICK(CC, buttonAdd))
};

// The only component here with two buttons. Each has its own handler and its own TIP_BAR_CLICK
// line, so the log tells which one was tapped.
class CustomTownBuildingProgress : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomTownBuildingProgress"; }
    void on_click_buttonBuildingInfo();
    void on_click_buttonEvent();

    // The time bar and its label are separate nodes, as are the building bar and its count;
    // changing one does not update the other.
    engine::Ref<ui::ProgressBar> progressBuildLeftTime;
    engine::Ref<ui::Button> buttonBuildingInfo;
    engine::Ref<ui::ProgressBar> progressTownBuilding01;
    engine::Ref<ui::TextField> labelCount;
    engine::Ref<ui::Button> buttonEvent;
    engine::Ref<ui::TextField> labelBuildLeftTime;
    engine::Ref<ui::Group> groupBuilding;
    engine::Ref<ui::Group> groupStatusProgress;

    EXPORT_NODES(CustomTownBuildingProgress, EXPORT_NODE(cc, progressBuildLeftTime),
                 EXPORT_CLICK(cc, buttonBuildingInfo), EXPORT_NODE(cc, progressTownBuilding01),
                 EXPORT_NODE(cc, labelCount), EXPORT_CLICK(cc, buttonEvent), EXPORT_NODE(cc, labelBuildLeftTime),
                 EXPORT_NODE(cc, groupBuilding), EXPORT_NODE(cc, groupStatusProgress))
};

// A frame without buttons.
class CustomTownLoading : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomTownLoading"; }

    engine::Ref<ui::Image> imageTop;
    engine::Ref<ui::Image> imageBottom;
    engine::Ref<ui::Image> imageCenter;
    // Exported as a plain node and not with EXPORT_CLICK, so this class has no tap handler for it.
    engine::Ref<ui::Graph> graphEvent;

    EXPORT_NODES(CustomTownLoading, EXPORT_NODE(cc, imageTop), EXPORT_NODE(cc, imageBottom),
                 EXPORT_NODE(cc, imageCenter), EXPORT_NODE(cc, graphEvent))
};
