// Loading the configuration file: the demo configuration in full, the derived rows, and
// the answers for a second, a missing and a malformed load.
#include <gtest/gtest.h>

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Loads configuration files through CfgLoader and checks the tables that db then offers. A test
// may first switch the content folder; init() then starts the load and runs the frames in which
// the posted text arrives, the tables are filled, the callbacks are answered and CFG_LOAD_FINISH
// is sent. Callback results and notices are recorded separately, because they differ: a later init
// is answered again but sends no new notice. The tests cover the demo content, repeated calls,
// files that can't be loaded, and rows derived from other tables.
struct CfgLoad : World {
    // Counts CFG_LOAD_FINISH notices, which come after failed loads too, so the count alone says
    // nothing about success.
    int finished = 0;
    // Filled only by the init() helper below; tests that call CfgLoader::init directly bring their
    // own callback.
    std::vector<bool> answers;

    void SetUp() override {
        World::SetUp();
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::CFG_LOAD_FINISH, [this] { ++finished; });
        // Stands in for the resource loader: the file under the content folder, a frame later.
        CfgLoader::textSource = [](const std::string& key, std::function<void(std::shared_ptr<engine::TextAsset>)> done) {
            // The path is put together when the loader asks for the text, so a test must change
            // the data path before it starts the load.
            auto text = engine::Files::readText(engine::Application::dataPath() + "/" + key);
            // Text and callback are captured by value because this function has returned by the
            // time the posted job runs. Posting also keeps the load open for a while, which the
            // test of shared calls depends on. A file that can't be read reaches the loader as a
            // null asset.
            engine::MainThread::post([text, done] {
                done(text ? std::make_shared<engine::TextAsset>("allCfgDb", *text) : nullptr);
            });
        };
    }
    // The frames let the posted text arrive, so callers can check the results as soon as this
    // returns.
    void init() {
        CfgLoader::init([this](bool ok) { answers.push_back(ok); });
        frames(2);
    }
    // A configuration file of our own under a fresh content folder.
    void useConfig(const std::string& text) {
        // Replaces the whole content folder for the test, so the loader sees only the tables
        // written in the text, none of the demo rows. Call it before init().
        std::string dir = persistentDir + "/content";
        engine::Application::setDataPath(dir);
        ASSERT_TRUE(engine::Files::writeAtomic(dir + "/" + CfgLoader::CFG_PATH, text));
    }
};

TEST_F(CfgLoad, DemoConfigurationGivesEveryTable) {
    init();
    ASSERT_EQ(answers, std::vector<bool>{true}) << log->dump();
    EXPECT_TRUE(CfgLoader::loaded);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(log->contains(engine::LogLevel::Error, "[cfg]")) << log->dump();
    EXPECT_FALSE(log->contains(engine::LogLevel::Warning, "[cfg]")) << log->dump();
    EXPECT_TRUE(log->contains("decode cfg cost time:"));
    EXPECT_TRUE(log->contains("init cfg cost time:"));

    // Reading the tables through this pointer needs a load that succeeded, which is why the answer
    // is asserted first.
    const auto& all = *db::_allDbs;
    const bool present[] = {
        all.adv_banner_int_db.has_value(), all.adv_db.has_value(), all.ad_banner_int_ui_db.has_value(),
        all.auto_increase_db.has_value(), all.building_db.has_value(), all.building_level_db.has_value(),
        all.catch_doll_db.has_value(), all.cherry_dress_shape_db.has_value(), all.diamond_tree_db.has_value(),
        all.exchange_manager_shop_db.has_value(), all.food_db.has_value(), all.grandfather_guide_talk_db.has_value(),
        all.guide_db.has_value(), all.hub_func_open_db.has_value(), all.invite_reward_db.has_value(),
        all.item_add_sub_statis_db.has_value(), all.item_box_db.has_value(), all.item_db.has_value(),
        all.jump_point_event_db.has_value(), all.line_car_carry_db.has_value(), all.lottery_db.has_value(),
        all.main_role_property_level_db.has_value(), all.pay_db.has_value(), all.quest_template_db.has_value(),
        all.quest_type_db.has_value(), all.research_template_db.has_value(), all.research_type_db.has_value(),
        all.role_db.has_value(), all.role_talk_db.has_value(), all.role_type_level_db.has_value(),
        all.scene_rep_unlock_map_db.has_value(), all.shop_db.has_value(), all.sign_db.has_value(),
        all.sound_db.has_value(), all.stage_db.has_value(), all.stage_guide_db.has_value(),
        all.stage_level_db.has_value(), all.sub_tez.has_value(), all.switch_db.has_value(),
        all.timber_score_exchange_db.has_value(), all.town_building_db.has_value(),
        all.ui_statis_button_db.has_value(), all.ui_statis_duration_db.has_value(),
        all.view_method_call_point_event_db.has_value()};
    // Keeps the list above as long as the table count: a table counted in kTableCount but not
    // listed here stops the build.
    static_assert(std::size(present) == db::AllDbType::kTableCount);
    // The number in a failure is the position in the list, counted from 0: "table #3" is
    // auto_increase_db and "table #12" is guide_db.
    for (size_t i = 0; i < std::size(present); ++i) EXPECT_TRUE(present[i]) << "table #" << i;
}

TEST_F(CfgLoad, BuildingsAndSkinsBecomeItems) {
    init();
    ASSERT_TRUE(CfgLoader::loaded);
    // An item derived from a building carries nothing but its id: the count is 0, the texts are
    // empty and desc is absent, which is not the same as an empty text.
    for (const char* id : {"8001", "8002", "8007", "8008", "8009", "9999"}) {
        const auto* item = db::get_item_db(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->id, id);
        EXPECT_EQ(item->initCount, 0);
        EXPECT_EQ(item->name, "");
        EXPECT_EQ(item->icon, "");
        EXPECT_EQ(item->iconHd, "");
        EXPECT_FALSE(item->desc.has_value());
    }
    // A skin passes on its name and icon, so these are compared with the skin's own row; iconHd
    // stays empty.
    for (const char* id : {"305", "601"}) {
        const auto* skin = db::get_cherry_dress_shape_db(id);
        const auto* item = db::get_item_db(id);
        ASSERT_NE(skin, nullptr) << id;
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->name, skin->name);
        EXPECT_EQ(item->icon, skin->icon);
        EXPECT_EQ(item->iconHd, "");
        EXPECT_EQ(item->initCount, 0);
    }
}

TEST_F(CfgLoad, EveryBannerRowHasAnAdvertisementPoint) {
    init();
    // The map getter gives null when nothing was loaded, so this must stop the test before the
    // loop dereferences it.
    ASSERT_NE(db::get_adv_banner_int_db_map(), nullptr);
    for (const auto& [name, banner] : *db::get_adv_banner_int_db_map()) {
        const auto* adv = db::get_adv_db(name);
        ASSERT_NE(adv, nullptr) << name;
        EXPECT_FALSE(adv->bGridAd);
        EXPECT_EQ(adv->advName, banner.advName);
        EXPECT_EQ(adv->advType, banner.advType);
        EXPECT_EQ(adv->tezKey, banner.tezKey);
        EXPECT_EQ(adv->tezIndex, banner.tezIndex);
        EXPECT_EQ(adv->rewardAmount, banner.rewardAmount);
        EXPECT_EQ(adv->pauseSound, banner.pauseSound);
        EXPECT_EQ(adv->desc, banner.desc);
    }
    // The names in this list need a row as well, whether it stands in the file or comes from a
    // banner.
    for (const auto& name : db::ADV_DB_ADVNAME::all()) EXPECT_NE(db::get_adv_db(name), nullptr) << name;
    EXPECT_NE(db::get_adv_db("insert_PanelFindMeDouyin"), nullptr);
}

TEST_F(CfgLoad, DemoConfigurationHoldsTheIdsTheGameNames) {
    init();
    for (const char* id : {"1", "2", "3", "4", "5", "510", "511", "512", "550", "551", "552", "553", "554", "601"})
        EXPECT_NE(db::get_item_db(id), nullptr) << "item " << id;
    for (const char* id : {"7001", "7002", "7003"}) EXPECT_NE(db::get_food_db(id), nullptr) << id;
    for (const char* id : {"1", "2311"}) EXPECT_NE(db::get_role_db(id), nullptr) << id;
    for (const char* id : {"1", "10210", "10201", "10207", "10059", "10222", "10224", "10227", "10228", "10229",
                           "10230", "10231", "10232", "10233", "10301", "10302", "10303", "10305", "10306",
                           "10307", "10308", "10047", "10051"})
        EXPECT_NE(db::get_sound_db(id), nullptr) << "sound " << id;
    for (const char* id : {"3", "511", "512"}) EXPECT_NE(db::get_auto_increase_db(id), nullptr) << id;
    for (const char* id : {"1", "2"}) EXPECT_NE(db::get_diamond_tree_db(id), nullptr) << id;
    EXPECT_EQ(db::get_sign_db_map()->size(), 7u);
    // Asserted, not just expected, because the chain walked below starts at this row.
    ASSERT_NE(db::get_stage_guide_db("200"), nullptr);
    EXPECT_NE(db::get_scene_rep_unlock_map_db("0"), nullptr);
    EXPECT_NE(db::get_stage_db("1"), nullptr);
    EXPECT_NE(db::get_stage_level_db("0"), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db_arr()->size(), 7u);
    // This getter takes a position, not an id: with 7 rows the valid ones are 0 to 6, and those
    // outside, below or above, give null.
    EXPECT_EQ(db::get_item_add_sub_statis_db(-1), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db(9), nullptr);

    // Every stage guide reached through nextId has a row, and the chain ends.
    int steps = 0;
    // A missing or empty nextId ends the walk; a chain of three rows stops with steps at 3. The
    // bound is for loops: 200 to 201 and back to 200 would run on until steps is 100 and fail the
    // check after it.
    for (std::string id = "200"; !id.empty() && steps < 100; ++steps) {
        const auto* g = db::get_stage_guide_db(id);
        ASSERT_NE(g, nullptr) << id;
        id = g->nextId.value_or("");
    }
    EXPECT_LT(steps, 100);
    // Every role type in use has its level-0 row, and the queen's levels start at 0.
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        bool found = false;
        // Searches the rows by their fields instead of building a key. For type 3, a row with
        // roleType 3 and level 2 doesn't count; one with level 0 does.
        for (const auto& [k, r] : *db::get_role_type_level_db_map()) found |= r.roleType == type && r.level == 0;
        EXPECT_TRUE(found) << "role type " << type;
    }
    for (int property : {1, 2}) {
        bool found = false;
        for (const auto& [k, r] : *db::get_main_role_property_level_db_map())
            found |= r.propertyType == property && r.level == 0;
        EXPECT_TRUE(found) << "property " << property;
    }
}

TEST_F(CfgLoad, SecondInitAnswersAtOnceWithoutASecondNotice) {
    init();
    ASSERT_EQ(finished, 1);
    bool called = false;
    // The callback sets a local, checked before a frame has run, so an answer that was merely
    // posted would fail. The frames afterwards give a wrong second notice time to show up.
    CfgLoader::init([&](bool ok) { called = ok; });
    EXPECT_TRUE(called) << "answered before init returns";
    frames(2);
    EXPECT_EQ(finished, 1);
}

// Both calls are made before a frame runs, so the second meets a load still under way. Each true
// answer adds 1, giving 2 for two callers, while the single notice shows that one load served
// both.
TEST_F(CfgLoad, CallsDuringALoadShareIt) {
    int calls = 0;
    CfgLoader::init([&](bool ok) { calls += ok; });
    CfgLoader::init([&](bool ok) { calls += ok; });
    frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(finished, 1);
}

// Listeners are told even when there is no file, so whoever waits for the notice isn't left
// hanging but has to look at loaded. Both kinds of getter, whole map and single row, then answer
// null.
TEST_F(CfgLoad, MissingFileAnswersFalseAndStillNotifies) {
    engine::Application::setDataPath(persistentDir + "/no-content");
    init();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(CfgLoader::loaded);
    EXPECT_EQ(db::get_role_db_map(), nullptr);
    EXPECT_EQ(db::get_item_db("1"), nullptr);
}

TEST_F(CfgLoad, MalformedFileIsLoggedWithTheReadersMessageAndAnswersFalse) {
    // The text breaks off inside the first role row. That row must not turn up afterwards: a file
    // that can't be parsed to its end yields none of its rows.
    useConfig(R"({"role_db": {"1": {"id": "1",)");
    init();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(CfgLoader::loaded);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "parse error")) << log->dump();
    EXPECT_EQ(db::get_role_db("1"), nullptr);
}

// Building 8001 already has an item, so that one keeps its name and its count of 4, while 8002 has
// none and gets a derived row. Banner "a" has rate 50, but the advertisement row of the same name
// keeps its 7. Each row kept this way is reported as a warning.
TEST_F(CfgLoad, DerivedRowsNeverReplaceRowsOfTheFile) {
    useConfig(R"({"item_db": {"8001": {"id": "8001", "name": "kept", "initCount": 4}},
                  "building_db": {"8001": {"id": "8001"}, "8002": {"id": "8002"}},
                  "adv_banner_int_db": {"a": {"advName": "a", "defaultRate": 50}},
                  "adv_db": {"a": {"advName": "a", "defaultRate": 7, "bGridAd": true}}})");
    init();
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(db::get_item_db("8001")->name, "kept");
    EXPECT_EQ(db::get_item_db("8001")->initCount, 4);
    EXPECT_NE(db::get_item_db("8002"), nullptr);
    EXPECT_EQ(db::get_adv_db("a")->defaultRate, 7);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "item_db row 8001"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "adv_db row a"));
}

}  // namespace
