// The debug menu: its entries in order and what each does, the save deletion's question,
// the information text and its area, and the game's entry point that opens it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DevtoolsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/records/ItemChangeEvent.h"
#include "devtools/DebugMain.h"
#include "framework/config/tez_db.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/save/FileRecord.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/ui/DebugMenuHook.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "sdk/core/MavSDKBridge.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "support/MemoryPlatform.h"
#include "framework/core/StaticFields.h"
#include "game/world/actors/playerScript.h"

namespace colony::test {
namespace {

// The order matters: runEntry uses a label's position here as the index of the menu item to tap,
// and the first test compares the whole list with what the menu shows. A new or moved menu entry
// has to be changed here in the same place.
const std::vector<std::string> kLabels{"音量控制", "删除存档", "关闭调试界面", "下载成功个数", "增加搬运上限100",
                                       "减少搬运上限到0", "主角加速", "清空水晶", "加10黄水晶", "加1W黄水晶",
                                       "加1W蓝水晶", "取消引导", "随机换皮肤", "隐藏主界面按钮", "云存档配置信息",
                                       "云存档使用信息", "云存档统计"};

// A record of every kind the information text lists.
struct InfoRec {
    // The fields are static because staticField takes their addresses. Their names mix upper and
    // lower case, which decides the order expected in the information text.
    static inline int32_t zInt = 7;
    static inline float aFloat = 0.5f;
    static inline bool Bool = false;
    static inline std::string str;
    static inline std::vector<int32_t> list{1, 0, 1};
};

// Fixture with small tables and a helper that runs one menu entry from opening the menu to its
// closing.
class DebugMainWorld : public DevtoolsWorld {
protected:
    void SetUp() override {
        DevtoolsWorld::SetUp();
        // Items 1 and 2 are the two currencies, and the guide rows are the ids the guide test
        // looks up. The dress rows run from 300 to 305, one beyond the drawable range at each end.
        loadTables(R"({
          "item_db": {"1": {"id": "1", "initCount": 10, "type": 1}, "2": {"id": "2", "initCount": 5, "type": 1}},
          "stage_guide_db": {"11": {"id": "11", "pointId": 1}, "12": {"id": "12", "pointId": 2}},
          "guide_db": {"g1": {"id": "g1"}, "g2": {"id": "g2"}},
          "cherry_dress_shape_db": {"300": {"id": "300", "type": 1}, "301": {"id": "301", "type": 1},
                                    "302": {"id": "302", "type": 1}, "303": {"id": "303", "type": 2},
                                    "304": {"id": "304", "type": 2}, "305": {"id": "305", "type": 2}}
        })");
    }
    // Opens the menu and taps its entry with this label.
    void runEntry(const std::string& label) {
        // A failed ASSERT in this helper leaves the helper alone; the calling test goes on with
        // its next statement.
        DebugMain* menu = open<DebugMain>();
        ASSERT_TRUE(menu && menu->btnList);
        auto it = std::find(kLabels.begin(), kLabels.end(), label);
        ASSERT_NE(it, kLabels.end());
        // The index is the label's distance from the start of kLabels, for example 7 for "清空水晶".
        ASSERT_TRUE(tapItem(menu->btnList.get(), static_cast<int>(it - kLabels.begin())));
        // The menu gets two frames to go away before the lookup.
        frames(2);
        EXPECT_EQ(Director::findPanel<DebugMain>(), nullptr) << "an entry closes the menu: " << label;
    }
    int32_t amount(const char* id) { return mItem::Inst->getItemAmount(id); }
};

TEST_F(DebugMainWorld, ListsTheSeventeenEntriesInOrder) {
    DebugMain* menu = open<DebugMain>();
    ASSERT_TRUE(menu->btnList);
    ui::List* list = menu->btnList.get();
    ASSERT_EQ(list->numItems(), 17);
    std::vector<std::string> shown;
    // The labels are read from the created children, so the comparison with kLabels also fails if
    // fewer children than items exist.
    for (int i = 0; i < list->numChildren(); ++i) shown.push_back(list->getChildAt(i)->text());
    EXPECT_EQ(shown, kLabels);
    EXPECT_EQ(menu->panelLayer, PANEL_LAYER::TOP);
    EXPECT_EQ(menu->PANEL_NAME(), "debugbase");
    EXPECT_TRUE(menu->scrollInfo && menu->textScroll && menu->fpsText && menu->btnClose);
}

TEST_F(DebugMainWorld, CurrencyEntriesSetOrAddWithoutFlyingIcons) {
    std::vector<ItemChangeEvent> changes;
    // The event travels as a pointer inside std::any, so the cast gives a pointer to that pointer,
    // or null for another payload type. The event itself is copied, which lets the checks run
    // after the dispatch is over.
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [&](const std::any& d) {
        if (auto* const* e = std::any_cast<ItemChangeEvent*>(&d)) changes.push_back(**e);
    });
    struct Case {
        std::string label;
        const char* item;
        int32_t expected;
    };
    mItem::Inst->setItem("1", 3);
    mItem::Inst->setItem("2", 4);
    // The cases build on each other: item 2 goes from 4 to 14 and then to 10014, while item 1 goes
    // from 3 to 10003.
    for (const Case& c : std::vector<Case>{{"加10黄水晶", "2", 14}, {"加1W黄水晶", "2", 10014}, {"加1W蓝水晶", "1", 10003}}) {
        // Cleared for each case so that the size check counts the events of this entry alone.
        changes.clear();
        runEntry(c.label);
        EXPECT_EQ(amount(c.item), c.expected) << c.label;
        // Has to be an ASSERT, since the next lines read changes[0].
        ASSERT_EQ(changes.size(), 1u) << c.label;
        EXPECT_EQ(changes[0].reason, -1) << c.label;
        EXPECT_FALSE(changes[0].bFlyEff) << c.label;
    }
    // Both currencies are well above zero by now, so this shows that one entry empties the two of
    // them.
    runEntry("清空水晶");
    EXPECT_EQ(amount("1"), 0);
    EXPECT_EQ(amount("2"), 0);
}

TEST_F(DebugMainWorld, CancelGuideMarksEveryGuideAndQueuesTheStageGuideEnd) {
    runEntry("取消引导");
    // Both rows of stage_guide_db must be marked, and below both rows of guide_db, not just a
    // guide that is running.
    EXPECT_TRUE(mgrGame::currSaveInfo.completedStageGuideDict.count("11"));
    EXPECT_TRUE(mgrGame::currSaveInfo.completedStageGuideDict.count("12"));
    EXPECT_TRUE(mgrGuide::currSaveInfo.finishedGuideIds.count("g1"));
    EXPECT_TRUE(mgrGuide::currSaveInfo.finishedGuideIds.count("g2"));
    EXPECT_FALSE(mgrGuide::bStartGuide);
    // Searched for anywhere in the recorded events, so other messages around it do not matter.
    EXPECT_NE(std::find(events.begin(), events.end(), BASE_MSG::MSG_CANCEL_STAGE_GUIDE), events.end());
    EXPECT_EQ(toasts.back(), "取消成功");
}

TEST_F(DebugMainWorld, FlagAndMessageEntries) {
    runEntry("主角加速");
    EXPECT_TRUE(mgrDebug::bSpeedPlayer);
    runEntry("隐藏主界面按钮");
    EXPECT_NE(std::find(events.begin(), events.end(), BASE_MSG::MSG_DEBUG_HIDE_PANELGAME), events.end());
    // Toasts of the entries before are removed; this entry must add none, and its closing of the
    // menu is checked inside runEntry.
    toasts.clear();
    runEntry("关闭调试界面");
    EXPECT_TRUE(toasts.empty());
}

// Each draw owns one dress of 301 to 304; over the seeds every one of them comes up, and
// neither neighbour row (300, 305) ever does.
TEST_F(DebugMainWorld, RandomSkinOwnsOneDressFrom301To304) {
    std::set<int> drawn;
    // Fixed seeds make the draws repeatable, so the check that all four dresses come up cannot
    // fail by chance from run to run.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Without this, dresses from earlier rounds would still count as owned and the size check
        // would fail.
        mgrCherryTree::currSaveInfo.ownedDressType2AllIdsDict.clear();
        engine::Random::seed(seed);
        runEntry("随机换皮肤");
        std::vector<int> owned;
        // Scans one id beyond the range on both sides, so a draw that is off by one is seen as 300
        // or 305 and not as a missing dress.
        for (int id = 300; id <= 305; ++id)
            if (mgrCherryTree::isOwnedDress(std::to_string(id))) owned.push_back(id);
        ASSERT_EQ(owned.size(), 1u) << "seed " << seed;
        EXPECT_GE(owned[0], 301) << "seed " << seed;
        EXPECT_LE(owned[0], 304) << "seed " << seed;
        drawn.insert(owned[0]);
    }
    EXPECT_EQ(drawn, (std::set<int>{301, 302, 303, 304}));
}

TEST_F(DebugMainWorld, CloudToastsInTheirFormats) {
    // The flag is printed as the word True and the switch as a plain number, with "【】" between
    // them.
    db::tez_db::isSupportUserCloudStorage = true;
    db::tez_db::b_custom_use_cloud_storage = 0;
    // Shown unchanged by the usage entry, whatever text it holds.
    mgrDebug::cloundInfoStr = "l=3c=5";
    mgrDebug::saveCloudStorageSuccessCount = 7;
    mgrDebug::saveCloudStorageFaildCount = 2;
    runEntry("云存档配置信息");
    EXPECT_EQ(toasts.back(), "isSupport=True【】b_cu=0");
    runEntry("云存档使用信息");
    EXPECT_EQ(toasts.back(), "l=3c=5");
    runEntry("云存档统计");
    // Success count first, then failure count, with no separator: 7 and 2 give "s=7f=2".
    EXPECT_EQ(toasts.back(), "s=7f=2");
}

TEST_F(DebugMainWorld, CarryLimitEntries) {
    engine::GameObject* ant = host->createObject("ant");
    auto* player = ant->addComponent<playerScript>();
    // Read before any entry runs, so the check holds for whatever limit the player starts with.
    int32_t base = player->getMaxCarryCount();
    for (int i = 0; i < 3; ++i) runEntry("增加搬运上限100");
    EXPECT_EQ(player->getMaxCarryCount(), base + 300);
    // The toast names the added part, 3 × 100 = 300, and not the player's total limit.
    EXPECT_EQ(toasts.back(), "附加上限=300");
    // One tap takes the added part from 300 straight to 0, not down by one step of 100.
    runEntry("减少搬运上限到0");
    EXPECT_EQ(mgrDebug::appendPlayerCarryCount, 0);
    EXPECT_EQ(toasts.back(), "附加上限=0");
}

TEST_F(DebugMainWorld, DownloadCountThenTheSettingsThreeTimesOneAfterTheOther) {
    // The count is the number of keys, so two entries with empty values give 2.
    PreloadAllResource::downloadedResDict["a"] = {};
    PreloadAllResource::downloadedResDict["b"] = {};
    runEntry("下载成功个数");
    EXPECT_EQ(toasts.back(), "数量=2");
    int opened = 0;
    // The entry leads to three settings panels, each appearing after the one before was closed;
    // closing the panel in each round is what lets the next one come.
    for (int round = 0; round < 3; ++round) {
        frames(2);
        auto* setting = Director::findPanel<PanelSetting>();
        ASSERT_NE(setting, nullptr) << "round " << round;
        ++opened;
        EXPECT_EQ(Director::stackOf(setting->panelLayer).size(), 1u) << "one at a time";
        setting->close(true);
        frames(2);
    }
    EXPECT_EQ(opened, 3);
    // Time for a fourth panel to appear, which must not happen.
    frames(2);
    EXPECT_EQ(Director::findPanel<PanelSetting>(), nullptr);
}

TEST_F(DebugMainWorld, VolumeEntryOpensTheSettingsOnce) {
    runEntry("音量控制");
    // One more frame after the two in runEntry for the settings to be there.
    frames(1);
    EXPECT_NE(Director::findPanel<PanelSetting>(), nullptr);
}


TEST_F(DebugMainWorld, DeleteSaveAsksFirstAndOnlyYesDeletes) {
    auto side = std::make_shared<MemoryPlatform>();
    // From here on files and requests go to this in-memory platform, where the test can read them.
    // The record is then reset and initialised again so that it starts from the new platform's
    // empty storage.
    MavSdkMiddleware::setSdkBridge(side);
    FileRecord::reset();
    FileRecord::init(nullptr);
    FileRecord::setData("probe", "kept");
    // The write need not happen inside setData; the test lets 1.5 seconds pass before it looks for
    // the file.
    seconds(1.5f);
    ASSERT_FALSE(side->files.empty()) << "the record was written";

    // "no": nothing changes.
    runEntry("删除存档");
    auto* ask = Director::findPanel<PanelDialog>();
    ASSERT_NE(ask, nullptr);
    auto* ctx = std::any_cast<DialogContext>(&ask->context);
    // The answers are called directly through the dialog's context, without tapping its buttons.
    // That is why the "no" branch closes the dialog itself.
    ASSERT_TRUE(ctx && ctx->onYes);
    if (ctx->onNo) ctx->onNo();
    EXPECT_EQ(FileRecord::getData("probe"), "kept");
    EXPECT_TRUE(side->requests.empty());
    ask->close(true);
    frames(2);

    runEntry("删除存档");
    ask = Director::findPanel<PanelDialog>();
    ASSERT_NE(ask, nullptr);
    // The second dialog is a new panel, so its context has to be fetched again; the earlier
    // pointer belongs to the closed one.
    ctx = std::any_cast<DialogContext>(&ask->context);
    ASSERT_TRUE(ctx && ctx->onYes);
    ctx->onYes();
    EXPECT_EQ(toasts.back(), "删除成功");
    // The "no" branch sent nothing, so the one request here comes from the confirmed deletion.
    ASSERT_EQ(side->requests.size(), 1u) << "the cloud copy is emptied at once";
    auto j = nlohmann::json::parse(side->requests.back());
    EXPECT_EQ(j["cmd"], "/c/setUserCloudStorage");
    EXPECT_EQ(j["data"]["data"], "");
    EXPECT_EQ(j["data"]["immediately"], "1");

    // The next start begins a new game.
    seconds(1.5f);
    // Reset and init on the same platform act as a restart: what is found now is what storage
    // still holds.
    FileRecord::reset();
    FileRecord::init(nullptr);
    EXPECT_TRUE(FileRecord::isNewRecord);
    EXPECT_FALSE(FileRecord::getData("probe").has_value());
}

TEST_F(DebugMainWorld, InfoTextFormatsEveryKindAndSortsOrdinally) {
    // A field whose reader throws: it must be left out of the text and logged with its name and
    // the error, while the other fields are still listed.
    engine::FieldDesc failing{"mid", "int", [](const void*, const engine::FieldContext&) -> engine::Json {
                                  throw std::runtime_error("broken");
                              },
                              {}};
    // Given in another order than the expected one. By character code the capital B of Bool comes
    // before aFloat, followed by list, str and zInt.
    engine::FieldList fields{staticField<int32_t>("zInt", &InfoRec::zInt), staticField<float>("aFloat", &InfoRec::aFloat),
                             staticField<bool>("Bool", &InfoRec::Bool), staticField<std::string>("str", &InfoRec::str),
                             staticField<std::vector<int32_t>>("list", &InfoRec::list), failing};
    DebugMain::BuildInfo info{"P-time", "R-time"};
    // The resource time comes first although BuildInfo holds the project time first. An empty
    // string still gets its line, "str:" with nothing after it.
    EXPECT_EQ(DebugMain::infoText(info, fields),
              "资源编译时间:R-time\n工程编译时间:P-time\nBool:False\naFloat:0.5\nlist:[1,0,1]\nstr:\nzInt:7\n");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "解析mid出错"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "broken"));
}

TEST_F(DebugMainWorld, InfoTextReadsTheBuildInfoAndListsTheRemoteRecord) {
    // Added before the menu opens, because the text is checked right after opening.
    engine::Resources::add(DebugMain::BUILD_INFO,
                           std::make_shared<engine::TextAsset>("build_info",
                                                               R"({"buildProjectTime": "p1", "buildResTime": "r1"})"));
    DebugMain* menu = open<DebugMain>();
    std::string text = menu->textScroll->text();
    // rfind with position 0 can match at the start alone, so this tests that the text begins with
    // the two times.
    EXPECT_EQ(text.rfind("资源编译时间:r1\n工程编译时间:p1\n", 0), 0u) << text;
    // The newlines on both sides make it a match of a whole line, not of the tail of a longer name
    // or value.
    EXPECT_NE(text.find("\nb_click_setting_show_debug:0\n"), std::string::npos);
    EXPECT_NE(text.find("\nisSupportUserCloudStorage:False\n"), std::string::npos);
    // Three names are enough to show the sorting: "ad" before "b_" before "is".
    EXPECT_LT(text.find("\nad_inst_cd:"), text.find("\nb_advanced_setting:"));
    EXPECT_LT(text.find("\nb_advanced_setting:"), text.find("\nisSupportVibrate:"));
}

TEST_F(DebugMainWorld, MissingBuildInfoLeavesTheTimesEmpty) {
    // Points the data path at a folder without resources, so no build information is found there.
    engine::Application::setDataPath(persistentDir + "/no-resources");
    DebugMain::BuildInfo info = DebugMain::readBuildInfo();
    EXPECT_EQ(info.buildProjectTime, "");
    EXPECT_EQ(info.buildResTime, "");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "build_info"));
    // Text that is not JSON must give empty times just as a missing asset does.
    engine::Resources::add(DebugMain::BUILD_INFO, std::make_shared<engine::TextAsset>("build_info", "not json"));
    EXPECT_EQ(DebugMain::readBuildInfo().buildResTime, "");
}

TEST_F(DebugMainWorld, InformationAreaHiddenExactlyUnderTheRemoteSwitch) {
    // The value 2 shows that the switch is compared with 1 and that other nonzero values leave the
    // area visible.
    for (int sw : {1, 0, 2}) {
        db::tez_db::b_click_setting_show_debug = sw;
        DebugMain* menu = open<DebugMain>();
        ASSERT_TRUE(menu->scrollInfo);
        EXPECT_EQ(menu->scrollInfo->visible(), sw != 1) << sw;
        // Closed in each round so that the next value meets a newly opened menu.
        menu->close(true);
        frames(2);
    }
}

TEST_F(DebugMainWorld, EntryPointOpensOneMenuHoweverOftenAsked) {
    EXPECT_TRUE(DebugMenuHook::openDebugMenu());
    frames(2);
    // Asked twice more with the menu already open; the calls still report success but must not add
    // a second menu.
    EXPECT_TRUE(DebugMenuHook::openDebugMenu());
    EXPECT_TRUE(DebugMenuHook::openDebugMenu());
    frames(2);
    int menus = 0;
    // Counted over the whole layer, because findPanel returns a single panel and would not reveal
    // a duplicate.
    for (const auto& p : Director::stackOf(PANEL_LAYER::TOP))
        if (dynamic_cast<DebugMain*>(p.get())) ++menus;
    EXPECT_EQ(menus, 1);
    DebugMain* menu = Director::findPanel<DebugMain>();
    ASSERT_NE(menu, nullptr);
    // With one menu open, one tap on its close button must leave none.
    tapNode(menu->btnClose.get());
    frames(2);
    EXPECT_EQ(Director::findPanel<DebugMain>(), nullptr);
}

}  // namespace
}  // namespace colony::test
