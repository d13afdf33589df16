/*
 * Sets up the world the HUD tests run in. HudWorld puts the tables, screen size, UI packages,
 * widget classes, Director and stage template in place, in that order, so that everything a panel
 * needs exists before one is opened. HudOpenWorld builds on it and opens the HUD, keeping the
 * panel in `hud` for the tests. Packages come from the content files on disk, while the tables are
 * the small set written out here.
 */
#include "HudWorld.h"

#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/Files.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/UI.h"

namespace colony::test {

namespace {

// Must equal the prefab path in row 1 of stage_db below, since the cached template is found by
// this key.
constexpr const char* kStageKey = "Assets/Game/res/stage/stage_test.prefab";

// The tests rely on these numbers, such as the build costs 300, 0 and 120 and the quest reward of
// 100. In the raw string, \\n is a JSON escape for a backslash followed by n, so the tip holds
// those two characters and no line break.
const char* kTables = R"({
  "stage_db": {"1": {"id": "1", "pointId": 11, "prefab": "Assets/Game/res/stage/stage_test.prefab"}},
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1, "name": "钻石", "icon": "ui://main/diamond"},
    "2": {"id": "2", "initCount": 100, "type": 1, "name": "金币", "icon": "ui://main/coin"},
    "511": {"id": "511", "initCount": 1, "type": 5},
    "512": {"id": "512", "initCount": 1, "type": 5}
  },
  "building_db": {
    "8001": {"id": "8001", "unlockGuideTip": "孵化室\\n已解锁", "buildCostTime": 300},
    "8002": {"id": "8002", "unlockGuideTip": "", "buildCostTime": 0},
    "8003": {"id": "8003", "unlockGuideTip": "", "buildCostTime": 120}
  },
  "stage_guide_db": {
    "200": {"id": "200", "bMainGuide": true, "autoStartUiGuideIdOnLoad": "1", "wordTipStr": "捡起土块"},
    "205": {"id": "205", "bMainGuide": true, "autoStartUiGuideIdOnLoad": "", "wordTipStr": "挖开", "bDisableShopWordTip": true}
  },
  "guide_db": {"1": {"id": "1", "nextId": "", "bindNodeName": "PanelGame.buttonStartGame"}},
  "quest_template_db": {
    "1": {"id": "1", "type": 1, "showName": "消灭甲虫", "typeValue": 5, "rewardItemId": 2, "rewardItemCount": 100},
    "2": {"id": "2", "type": 1, "showName": "再消灭甲虫", "typeValue": 5, "rewardItemId": 1, "rewardItemCount": 5}
  },
  "food_db": {"7001": {"id": "7001", "icon": "ui://main/food7001"}},
  "role_db": {"1000": {"id": "1000", "roleType": 1, "propertyRatio": 1, "headIcon": "ui://main/head1000"}},
  "catch_doll_db": {"3": {"id": "3", "icon": "ui://main/doll3"}}
})";

}  // namespace

void HudWorld::SetUp() {
    StageWorld::SetUp();
    withTables(kTables);
    engine::Screen::setSize(720, 1280);
    ui::Root::inst().applyScreenSize();
    ui::Packages::addPackage(R"({"name":"load","items":[{"name":"PanelWait","width":720,"height":1280}]})", "test",
                             nullptr);
    addContentPackage("main");
    addContentPackage("channel");
    // A component gets its class when it is built, so registration has to come before anything is
    // opened.
    RegisterKez::registerClass();
    Director::init();
    cacheTemplate(kStageKey, stageTemplate({0, 0, -1.13f}));
}

void HudWorld::addContentPackage(const std::string& name) {
    // The name occurs twice in the key: "main" gives Assets/Game/kev/main/main, read from that
    // path plus _kez.bytes.
    const std::string key = "Assets/Game/kev/" + name + "/" + name;
    auto text = engine::Files::readText(sourceDir() + "/content/" + key + "_kez.bytes");
    ASSERT_TRUE(text) << key;
    ASSERT_NE(ui::Packages::addPackage(*text, key, nullptr), nullptr) << key;
}

PanelGame* HudWorld::openHud() {
    PanelGame* p = Director::openPanelByWait<PanelGame>();
    frames(1);
    return p;
}

ui::Node* HudWorld::buildNode(const std::string& url) {
    ui::Node* n = ui::ObjectFactory::newObject(url);
    // A URL that builds nothing returns null and adds nothing to the root; build<T>() then returns
    // null as well.
    if (n) ui::Root::inst().addChild(n);
    return n;
}

void HudOpenWorld::SetUp() {
    HudWorld::SetUp();
    engine::Time::setTimeScale(1);
    hud = openHud();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `hud`
    // without checking it.
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->isLoaded());
}

}  // namespace colony::test
