#pragma once
// The research dialog ("研究界面"): four tabs, 0 the main ant's skins, 1 the ability levels
// of the four ant role types, 2 the layered research tree, 3 the queen's snail nanny. It
// pauses the game from its load to its disposal, follows the research, level and dress
// events, runs a one-second loop on real time that shows the running research's time left
// and announces each due research once per opening through PanelResearchCompleteDialog
// (whose OK completes it), and grants the results of its four ad points: a skin ticket,
// a research speed-up (research id carried through the video) and one- or three-level
// upgrades (role type carried through the video). Closing it sets item "550" to 1.
//
// Tabs 2 and 3 are locked until mgrGame::isUnlockedResearchTab; tab buttons show "c1" 0
// locked, 1 other, 2 current. The ability tab slides two cards 800 apart in 0.3 s of real
// time and turns a ring of the four role models to face the current one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Timer.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/hud/research/CustomResearchNengLiProperty.h"
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

namespace engine {
class PrefabAsset;
}

class PanelResearchDialog : public OfferDialog {
public:
    static constexpr const char* AD_SKIN = "ad_main_role_get_skin";
    static constexpr const char* AD_SPEED_UP = "ad_research_step_speed_up";
    static constexpr const char* LVUP_EFFECT = "Assets/Art/effect/prefab/943_shengji.prefab";
    static constexpr const char* SKIN_PACKAGE = "Assets/Game/kev/skin/skin";
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float FACING_INTERVAL = 0.016f;

    PanelResearchDialog();
    std::string getSourceName() override { return "ui://research/PanelResearchDialog"; }
    std::string PANEL_NAME() const override { return "研究界面"; }
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;
    void dispose() override;

    // ---- frame ----
    void switchToTab(int32_t tabIndex);
    void refreshBtn();
    void startTimer();
    void stopTimer();
    // One call of the one-second loop.
    void onTimerCall();
    void tryShowCompletedResearchUi();

    // ---- skins ----
    void fillTab1();
    void refreshSkinInfo();
    void showSkinRole();
    // The type-3 skin ids in numeric order.
    static std::vector<std::string> sortedSkinIds();

    // ---- ability ----
    void fillTab2();
    void tryUpgrade(int32_t roleType, bool bAd, bool bThree);
    void moveToNext() { slide(+1); }
    void moveToPre() { slide(-1); }
    void showPropertyRole();
    CustomResearchNengLiProperty* frontCard() const;

    // ---- research and nanny ----
    void fillTab3();
    void adaptCurrLayer();
    void adaptCurrResearch();
    void fillTab4();
    void showNannyRole();

    void on_click_buttonTab1();
    void on_click_buttonTab2();
    void on_click_buttonTab3();
    void on_click_buttonTab4();
    void on_click_buttonSkinAd();
    void on_click_buttonSkinMoney();
    void on_click_buttonPre();
    void on_click_buttonNext();
    void on_click_buttonResearchLvup();
    void on_click_buttonSpeedUpResearch();

    std::vector<int32_t> typeList{1, 2, 3, 4};
    std::map<int32_t, std::vector<int32_t>> roleTypeShowPropertyList{
        {1, {1, 2, 3, 4, 5, 6}}, {2, {1, 2, 3}}, {3, {1, 2, 3, 4}}, {4, {1, 2, 3, 5, 6}}, {6, {1, 2}}};
    std::vector<engine::Ref<CustomResearchNengLiProperty>> itemList;
    int32_t currTypeIndex = 0;
    int32_t currItemIndex = 0;
    float originItemCenterX = 0;
    const int32_t TAB_1_JINGHUA = 0;
    const int32_t TAB_2_NENGLI = 1;
    const int32_t TAB_3_YANJIU = 2;
    const int32_t TAB_4_BAOMU = 3;
    const int32_t TAB_NENGLI_ITEM_HOR_GAP = 800;
    std::string currResearchId;
    int32_t currentTabIndex = -1;
    std::string selectedSkinId;
    std::map<int32_t, std::string> roleType2PathDict{
        {1, "Assets/Game/res/prefab/uiRole/player01.prefab"},
        {2, "Assets/Game/res/prefab/uiRole/assistant_ant2.prefab"},
        {3, "Assets/Game/res/prefab/uiRole/assistant_ant3.prefab"},
        {4, "Assets/Game/res/prefab/uiRole/assistant_ant4.prefab"}};
    std::map<int32_t, engine::Ref<engine::GameObject>> roleObjDict;
    bool bLoadedPropertyRole = false;
    std::vector<engine::Vector3> posList{{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    engine::Ref<engine::GameObject> roleContainerObject;
    engine::Ref<engine::GameObject> skinRoleRootObject;
    engine::Ref<engine::GameObject> currSkinRoleObject;
    ui::ObjectWrapper* currSkinRoleGoWrapper = nullptr;
    std::string lastShowingSkinId;
    engine::Ref<engine::GameObject> nannyRoleRootObject;
    engine::Ref<engine::GameObject> currNannyRoleObject;
    ui::ObjectWrapper* currNannyRoleGoWrapper = nullptr;
    int32_t nannyRoleId = 2311;
    bool bLoadedNannyRole = false;
    bool bMoving = false;
    std::map<std::string, bool> autoTipedResearchDict;
    std::string currTimerUid;

    engine::Ref<ui::Button> buttonTab1;
    engine::Ref<ui::Button> buttonTab2;
    engine::Ref<ui::Button> buttonTab3;
    engine::Ref<ui::Button> buttonTab4;
    engine::Ref<ui::Button> buttonSkinAd;
    engine::Ref<ui::Button> buttonSkinMoney;
    engine::Ref<ui::Button> buttonPre;
    engine::Ref<ui::Button> buttonNext;
    engine::Ref<ui::Button> buttonResearchLvup;
    engine::Ref<ui::Button> buttonSpeedUpResearch;
    engine::Ref<CustomResearchNengLiProperty> currRoleAttr1;
    engine::Ref<CustomResearchNengLiProperty> currRoleAttr2;
    engine::Ref<CustomResearchNannyProperty> customNannyItem;
    engine::Ref<CustomResearchTabResearchListItemInnerItem> customResearchingItem;
    engine::Ref<ui::ProgressBar> progressResearching;
    engine::Ref<ui::Graph> graphSkinHolder;
    engine::Ref<ui::Graph> graphicsTab1Role;
    engine::Ref<ui::Graph> graphicsTab1RoleUpEff;
    engine::Ref<ui::Graph> graphicsNannyRole;
    engine::Ref<ui::Graph> graphicsNannyRoleUpEff;
    engine::Ref<ui::TextField> labelSkinTicketCount;
    engine::Ref<ui::TextField> labelResearchCostTime;
    engine::Ref<ui::TextField> labelCurrResearchDesc;
    engine::Ref<ui::TextField> labelNextResearchDesc;
    engine::Ref<ui::TextField> labelNextResearchDesc0Max;
    engine::Ref<ui::TextField> labelResearchingLeftTime;
    engine::Ref<ui::TextField> labelResearchNameTip;
    engine::Ref<ui::List> listSkin;
    engine::Ref<ui::List> listResearch;
    engine::Ref<ui::Group> groupResearchCostTime;

    EXPORT_NODES(PanelResearchDialog, EXPORT_CLICK(cc, buttonTab1), EXPORT_CLICK(cc, buttonTab2),
                 EXPORT_CLICK(cc, buttonTab3), EXPORT_CLICK(cc, buttonTab4), EXPORT_CLICK(cc, buttonClose),
                 EXPORT_CLICK(cc, buttonSkinAd), EXPORT_CLICK(cc, buttonSkinMoney), EXPORT_CLICK(cc, buttonPre),
                 EXPORT_CLICK(cc, buttonNext), EXPORT_CLICK(cc, buttonResearchLvup),
                 EXPORT_CLICK(cc, buttonSpeedUpResearch), EXPORT_NODE(cc, currRoleAttr1),
                 EXPORT_NODE(cc, currRoleAttr2), EXPORT_NODE(cc, customNannyItem),
                 EXPORT_NODE(cc, customResearchingItem), EXPORT_NODE(cc, progressResearching),
                 EXPORT_NODE(cc, graphSkinHolder), EXPORT_NODE(cc, graphicsTab1Role),
                 EXPORT_NODE(cc, graphicsTab1RoleUpEff), EXPORT_NODE(cc, graphicsNannyRole),
                 EXPORT_NODE(cc, graphicsNannyRoleUpEff), EXPORT_NODE(cc, labelSkinTicketCount),
                 EXPORT_NODE(cc, labelResearchCostTime), EXPORT_NODE(cc, labelCurrResearchDesc),
                 EXPORT_NODE(cc, labelNextResearchDesc), EXPORT_NODE(cc, labelNextResearchDesc0Max),
                 EXPORT_NODE(cc, labelResearchingLeftTime), EXPORT_NODE(cc, labelResearchNameTip),
                 EXPORT_NODE(cc, listSkin), EXPORT_NODE(cc, listResearch), EXPORT_NODE(cc, groupResearchCostTime))

protected:
    bool isOwnOffer(const std::string& advName) const override;
    bool offerShownAtLoad() override { return false; }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    void registerEvents();
    void slide(int32_t dir);
    void onVideoUpgrade(const AdvUserData& data);
    // The root controller of that name (null without one).
    ui::Controller* rootController(const char* name);
    std::vector<std::string> skinIds_;
    TimerPtr facingTimer_;
};
