/*
 * Builds a small game world in a fixed order and gives the tests the means to drive it. A test
 * opens the dialog with open(), calls its click handlers directly, and moves frames or the wall
 * clock by hand. Video results are sent as events by succeed(), without a video playing. Outcomes
 * are read from controller pages through page(), from item amounts and from the toasts collected
 * by a listener. The prices and times in the tables are what the numbers expected by the tests are
 * worked out from, so a changed row changes them too.
 */
#pragma once
// Fixture of the research dialog's tests and of its cells' (tests/game/ui/hud/research):
// the managers the dialog reads on small research, level and skin tables, its packages,
// the role and skin models in the resource cache, and the toasts it shows.
#include "game/ui/UiGameWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/mItem.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/GamePause.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelResearchCompleteDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/dialogs/PanelSkinGet.h"
#include "game/ui/hud/research/CustomResearchSkinListItem.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/ui/Controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace colony::test {

// Role types 1-4 and 6 with levels 0-2 (type 3 up to 3); move speed of type 1 1.5 -> 1.75,
// carry count 3 -> 4. Research layer 0: type 1 (five levels, 0 and 1 in this layer), type
// 2 (one level); layer 1: types 3 (two levels) and 4; layer 2: type 5. Skins 101, 99, 305 (type 3)
// and 601 (type 4).
inline const char* const kResearchTables = R"({
  "role_type_level_db": {
    "1000": {"id": "1000", "roleType": 1, "level": 0, "propertyCarryCount": 3, "propertyMoveSpeed": 1.5, "propertyHp": 100, "upgradeCost": 0},
    "1001": {"id": "1001", "roleType": 1, "level": 1, "propertyCarryCount": 4, "propertyMoveSpeed": 1.75, "propertyHp": 110, "upgradeCost": 100},
    "1002": {"id": "1002", "roleType": 1, "level": 2, "propertyCarryCount": 5, "propertyMoveSpeed": 2.0, "propertyHp": 120, "upgradeCost": 300},
    "2000": {"id": "2000", "roleType": 2, "level": 0, "upgradeCost": 0},
    "2001": {"id": "2001", "roleType": 2, "level": 1, "upgradeCost": 80},
    "3000": {"id": "3000", "roleType": 3, "level": 0, "upgradeCost": 0},
    "3001": {"id": "3001", "roleType": 3, "level": 1, "upgradeCost": 80},
    "3002": {"id": "3002", "roleType": 3, "level": 2, "upgradeCost": 200},
    "3003": {"id": "3003", "roleType": 3, "level": 3, "upgradeCost": 400},
    "4000": {"id": "4000", "roleType": 4, "level": 0, "upgradeCost": 0},
    "4001": {"id": "4001", "roleType": 4, "level": 1, "upgradeCost": 120},
    "6000": {"id": "6000", "roleType": 6, "level": 0, "propertyCarryCount": 4, "propertyMoveSpeed": 1.5, "upgradeCost": 0},
    "6001": {"id": "6001", "roleType": 6, "level": 1, "propertyCarryCount": 5, "propertyMoveSpeed": 1.5, "upgradeCost": 150}
  },
  "research_template_db": {
    "a0": {"id": "a0", "layerIndex": 0, "type": 1, "typeResearchLevel": 0, "levelCount": 5, "showName": "虫肉", "showDesc": "a0 desc", "cost": 5, "costTime": 60, "speedTime": 60},
    "a1": {"id": "a1", "layerIndex": 0, "type": 1, "typeResearchLevel": 1, "levelCount": 5, "showName": "虫肉", "showDesc": "a1 desc", "cost": 5, "costTime": 60, "speedTime": 60},
    "b0": {"id": "b0", "layerIndex": 0, "type": 2, "typeResearchLevel": 4, "levelCount": 5, "showName": "挖掘", "showDesc": "b0 desc", "cost": 20, "costTime": 90, "speedTime": 90},
    "c0": {"id": "c0", "layerIndex": 1, "type": 3, "typeResearchLevel": 2, "levelCount": 5, "showName": "金币", "showDesc": "c0 desc", "cost": 5, "costTime": 60, "speedTime": 60},
    "c1": {"id": "c1", "layerIndex": 1, "type": 3, "typeResearchLevel": 3, "levelCount": 5, "showName": "金币", "showDesc": "c1 desc", "cost": 5, "costTime": 60, "speedTime": 60},
    "d0": {"id": "d0", "layerIndex": 1, "type": 4, "typeResearchLevel": 0, "levelCount": 0, "showName": "生命", "showDesc": "d0 desc", "cost": 5, "costTime": 60, "speedTime": 60},
    "e0": {"id": "e0", "layerIndex": 2, "type": 5, "typeResearchLevel": 0, "levelCount": 1, "showName": "搬运", "showDesc": "e0 desc", "cost": 5, "costTime": 60, "speedTime": 60}
  },
  "research_type_db": {
    "1": {"id": "1", "icon": "ui://research/type_1"}, "2": {"id": "2", "icon": "ui://research/type_2"},
    "3": {"id": "3", "icon": "ui://research/type_3"}, "4": {"id": "4", "icon": "ui://research/type_4"},
    "5": {"id": "5", "icon": "ui://research/type_5"}
  },
  "cherry_dress_shape_db": {
    "101": {"id": "101", "type": 3, "quality": 2, "getRoute": 1, "adCount": 3, "carryCountAdd": 2, "speedRatioAdd": 5, "icon": "ui://skin/icon_101", "prefabUI": "Assets/Game/res/prefab/dress/t_101_ui.prefab"},
    "99": {"id": "99", "type": 3, "quality": 1, "bDefaultOwn": true, "getRoute": 0, "adCount": 0, "icon": "ui://skin/icon_99", "prefabUI": "Assets/Game/res/prefab/dress/t_99_ui.prefab"},
    "305": {"id": "305", "type": 3, "quality": 3, "getRoute": 2, "adCount": 2, "carryCountAdd": 1, "icon": "ui://skin/icon_305", "prefabUI": "Assets/Game/res/prefab/dress/t_305_ui.prefab"},
    "601": {"id": "601", "type": 4, "quality": 1, "adCount": 1}
  },
  "role_db": {"2311": {"id": "2311", "roleType": 6, "prefab": "Assets/Game/res/prefab/role/t_snail.prefab"}}
})";

// The models of the ability tab's ring. They are cached in SetUp so that all four exist soon after
// the tab opens, without a download.
inline const char* const kResearchRolePaths[] = {"Assets/Game/res/prefab/uiRole/player01.prefab",
                            "Assets/Game/res/prefab/uiRole/assistant_ant2.prefab",
                            "Assets/Game/res/prefab/uiRole/assistant_ant3.prefab",
                            "Assets/Game/res/prefab/uiRole/assistant_ant4.prefab"};

class ResearchDialogs : public UiGameWorld {
protected:
    // The order matters. The tables and their patches come before the managers, so that these
    // start on the final rows, and one frame passes before any interface work so that the new
    // components can start.
    void SetUp() override {
        UiGameWorld::SetUp();
        withTables(kResearchTables);
        // Called through the virtual method, so a derived fixture changes rows after the base
        // tables are in place and before the first manager is added.
        editTables();
        engine::GameObject* m = mainObject();
        m->addComponent<mItem>();
        m->addComponent<mAutoIncreaseItem>();
        m->addComponent<mgrGame>();
        m->addComponent<mgrResearch>();
        m->addComponent<mgrMainRole>();
        m->addComponent<mgrCherryTree>();
        m->addComponent<mgrBoxItem>();
        frames(1);
        // Done before any panel is opened, so that the panels and cells created from the packages
        // come out as the classes the tests cast to.
        RegisterKez::registerClass();
        for (const char* p : {"research", "itemGot", "supoort"}) addContentPackage(p);
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& e) {
            // The pointer form of any_cast gives null for any other type, so an event without a
            // string is skipped and does not throw.
            if (const auto* s = std::any_cast<std::string>(&e)) toasts.push_back(*s);
        });
        for (const char* p : kResearchRolePaths) cachePrefab(p);
        // Every model path named in the tables is cached here, along with the upgrade effect. A
        // path left out would go to the download queue, as the bad rows test wants for its own.
        for (const char* p : {"Assets/Game/res/prefab/dress/t_101_ui.prefab", "Assets/Game/res/prefab/dress/t_99_ui.prefab",
                              "Assets/Game/res/prefab/dress/t_305_ui.prefab", "Assets/Game/res/prefab/role/t_snail.prefab",
                              PanelResearchDialog::LVUP_EFFECT})
            cachePrefab(p);
    }
    // Changes to the tables before the managers start (patchTables).
    virtual void editTables() {}
    // Brings an angle into the range from 0 up to 360, so that turns can be compared whichever way
    // they were counted. For -90 the inner fmod keeps -90, adding 360 gives 270, and the outer one
    // leaves 270; for 450 it goes 90, 450, 90.
    static float degrees(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }
    static void cachePrefab(const std::string& path) {
        // The braces count: the innermost pair with the one around it makes a single object, and
        // the next one makes the array that holds it. With one pair fewer, components would be an
        // object and not a list.
        nlohmann::json tmpl = {{"name", "model"}, {"components", {{{"type", "Animator"}}}}};
        // The key is built by the loader's own function, so that a later load of the same path
        // finds this entry.
        ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] =
            ResObject{"test", std::make_shared<engine::PrefabAsset>(path, tmpl), 1};
    }
    engine::Ref<PanelResearchDialog> open() {
        engine::Ref<PanelResearchDialog> p(Director::openPanel<PanelResearchDialog>());
        // The wait ends when the dialog has loaded, when it is gone, or when the limit runs out.
        // The result may therefore be empty or not loaded, so callers check it before use.
        host->runUntil([&p] { return !p || p->isLoaded(); }, 120);
        frames(2);
        return p;
    }
    // A closed panel lives on for kCloseTime. Only after this wait does a Ref to it read empty and
    // the pause it held count as released.
    void pastClose() { seconds(PanelBase::kCloseTime + 0.1f); }
    // Stands in for a watched video by sending the success event at once, so its handlers have run
    // on return. Leaving out param sends no value, which is not the same as an empty string.
    static void succeed(const char* advName, std::optional<std::string> param = std::nullopt) {
        AdvUserData d;
        d.advName = std::string(advName);
        d.param = std::move(param);
        MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, d);
    }
    static int page(ui::Component* c, const char* controller) {
        // A missing component or controller gives -1, which is no valid page. The comparison then
        // fails with a readable number where a null pointer would crash the test.
        ui::Controller* ctl = c ? c->getController(controller) : nullptr;
        return ctl ? ctl->selectedIndex() : -1;
    }
    static std::vector<int> tabPages(PanelResearchDialog* p) {
        return {page(p->buttonTab1.get(), "c1"), page(p->buttonTab2.get(), "c1"), page(p->buttonTab3.get(), "c1"),
                page(p->buttonTab4.get(), "c1")};
    }
    static void unlockResearchTab() {
        // The toast on this tab asks for level 10, and a stored 9 meets it because levels count
        // from 0. Type 6 is left alone, since the nanny tab has its own lock.
        for (int t : {1, 2, 3, 4}) mgrMainRole::currSaveInfo.roleType2LevelDict[std::to_string(t)] = 9;
    }
    // Collects the reward popup the queue opens next (ratio 1).
    template <class P>
    bool collect() {
        engine::Ref<P> got;
        host->runUntil([&got] { return bool(got = engine::Ref<P>(Director::findPanel<P>())); }, 120);
        // False means that no such popup opened within the limit, so tests assert the result
        // before they read the reward.
        if (!got) return false;
        frames(2);
        // Decided at compile time, because the branch not taken is dropped from the template. With
        // a plain if, a panel type without a reward button would not compile.
        if constexpr (std::is_same_v<P, PanelItemGet>)
            got->on_click_buttonReward();
        else
            Director::closePanel(got.get());
        pastClose();
        return true;
    }
    static CustomResearchSkinListItem* skinCell(PanelResearchDialog* p, int i) {
        // Null if the child is of another class, which the callers that assert on the cell rely
        // on.
        return dynamic_cast<CustomResearchSkinListItem*>(p->listSkin->getChildAt(i));
    }
    // Texts in the order shown. They pile up over the whole test unless it clears them, so back()
    // is the latest toast.
    std::vector<std::string> toasts;
};

// ---- frame ----

}  // namespace colony::test
