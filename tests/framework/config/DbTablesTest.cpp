// Table rows from JSON: defaults, null against empty text, wrong-typed values, the three
// container shapes, and getters that never crash.
#include <set>

#include <gtest/gtest.h>

#include "framework/config/db.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Fixture for reading table rows through the global getters. load parses the text into a JSON
// object first and hands that to fromJson with no key order, replacing whatever db::_allDbs held.
// Row order in the text is therefore lost on this path, and a test that checks order has to call
// AllDbType::parse instead.
struct DbTables : World {
    void load(const char* text) { db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(text)); }
};

// The first five checks run before load, so they need db::_allDbs to be empty when the test
// starts.
TEST_F(DbTables, GettersAnswerNullBeforeLoadingAndForAbsentTablesAndKeys) {
    EXPECT_EQ(db::get_role_db_map(), nullptr);
    EXPECT_EQ(db::get_role_db("1"), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db(0), nullptr);
    EXPECT_EQ(db::get_grandfather_guide_talk_db("1", "0"), nullptr);
    EXPECT_EQ(db::get_view_method_call_point_event_db("PanelGame", 0), nullptr);

    // Two of the tables are present but empty, so their lookups below fail at the outer key rather
    // than at a table that was left out.
    load(R"({"role_db": {"1": {"id": "1"}}, "grandfather_guide_talk_db": {}, "view_method_call_point_event_db": {}})");
    ASSERT_NE(db::get_role_db_map(), nullptr);
    EXPECT_EQ(db::get_role_db("2"), nullptr);
    EXPECT_EQ(db::get_building_db_map(), nullptr) << "a table the file leaves out stays null";
    EXPECT_EQ(db::get_building_db("8001"), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db_arr(), nullptr);
    EXPECT_EQ(db::get_grandfather_guide_talk_db("9", "0"), nullptr) << "absent talk id";
    EXPECT_EQ(db::get_view_method_call_point_event_db("Nope", 0), nullptr) << "absent panel";
}

// Row 8001 mixes present, empty and absent columns, while 8002 has none at all. An optional column
// must tell "written as empty" from "not written", whereas plain numbers and flags fall back to 0
// and false either way.
TEST_F(DbTables, MissingMembersKeepDefaultsAndTextKeepsNullApartFromEmpty) {
    // unknownColumn matches no field of the row, and it must not keep the other columns from being
    // read.
    load(R"({"building_db": {
        "8001": {"id": "8001", "prefab": "", "costMoney": 3, "incubateAntTimeArr": [], "goldOutputItemArr": [2, 1],
                 "bArrowGuide": true, "unknownColumn": 5},
        "8002": {}}})");
    const auto* b = db::get_building_db("8001");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, "8001");
    // The ASSERT stops the test before the next line dereferences an optional that holds nothing.
    ASSERT_TRUE(b->prefab.has_value());
    EXPECT_EQ(*b->prefab, "") << "an empty text stays empty, not null";
    EXPECT_FALSE(b->nameIcon.has_value()) << "an absent text is null";
    EXPECT_EQ(b->costMoney, 3);
    EXPECT_EQ(b->buildingType, 0);
    EXPECT_TRUE(b->bArrowGuide);
    ASSERT_TRUE(b->incubateAntTimeArr.has_value());
    EXPECT_TRUE(b->incubateAntTimeArr->empty()) << "[] gives an empty list, not null";
    EXPECT_EQ(b->goldOutputItemArr, (std::vector<int32_t>{2, 1}));
    EXPECT_FALSE(b->preUnlockBuildingIdArr.has_value()) << "an absent list is null";

    // An empty object still makes a row, so the getter answers with a row of defaults and not with
    // null.
    const auto* empty = db::get_building_db("8002");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->id.has_value());
    EXPECT_EQ(empty->costMoney, 0);
    EXPECT_FALSE(empty->bArrowGuide);
}

// One row holds both good and bad columns, which shows that a bad value costs only its own column.
// An int column takes 4.0 because it is whole, but refuses 2.5 and the text "5"; nothing is
// rounded or converted from text.
TEST_F(DbTables, WrongTypedValuesKeepTheDefaultAndAreLoggedWithTableRowAndColumn) {
    load(R"({"role_db": {"3001": {"id": "3001", "roleType": "5", "propertyRatio": 1.5, "name": 7,
                                  "deadFoodCount": 2.5, "sortId": 4.0}}})");
    const auto* r = db::get_role_db("3001");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->roleType, 0);
    EXPECT_FALSE(r->name.has_value());
    EXPECT_EQ(r->deadFoodCount, 0) << "a fraction does not fit an int column";
    EXPECT_EQ(r->sortId, 4) << "a whole float fits";
    EXPECT_FLOAT_EQ(r->propertyRatio, 1.5f);
    // The log is matched on table, row key and column together. A count of exactly 1 also catches
    // a column that is reported twice, and the 0 for propertyRatio catches a report for a value
    // that fits.
    EXPECT_EQ(log->count("table role_db row 3001 column roleType"), 1) << log->dump();
    EXPECT_EQ(log->count("table role_db row 3001 column name"), 1);
    EXPECT_EQ(log->count("table role_db row 3001 column deadFoodCount"), 1);
    EXPECT_EQ(log->count("column propertyRatio"), 0);
}

// The effect of a wrong shape depends on the level. An array in place of keyed rows leaves the
// whole table null, and a keyed row that is no object is dropped alone.
TEST_F(DbTables, WrongShapesAreLoggedAndLeftOut) {
    load(R"({"food_db": [1, 2], "sound_db": {"1": "not a row", "2": {"id": "2"}}, "item_add_sub_statis_db": [{"index": 0}, 5]})");
    EXPECT_EQ(db::get_food_db_map(), nullptr);
    EXPECT_TRUE(log->contains("table food_db"));
    EXPECT_EQ(db::get_sound_db("1"), nullptr);
    EXPECT_NE(db::get_sound_db("2"), nullptr);
    ASSERT_NE(db::get_item_add_sub_statis_db_arr(), nullptr);
    // Rows of this table are found by index, so dropping an entry would shift the ones after it.
    // The 5 at index 1 still counts, which gives a size of 2.
    EXPECT_EQ(db::get_item_add_sub_statis_db_arr()->size(), 2u) << "a bad entry keeps its position";
}

// With two rows the valid indexes are 0 and 1, so -1 and 2 sit just outside each end.
TEST_F(DbTables, ArrayTableAnswersNullOutsideItsRange) {
    load(R"({"item_add_sub_statis_db": [{"index": 0, "desc": "a", "bAddItem": true}, {"index": 1, "bAddItem": false}]})");
    struct Case { int index; bool present; };
    for (Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}, Case{9, false}}) {
        EXPECT_EQ(db::get_item_add_sub_statis_db(c.index) != nullptr, c.present) << c.index;
    }
    EXPECT_TRUE(db::get_item_add_sub_statis_db(0)->bAddItem);
    EXPECT_FALSE(db::get_item_add_sub_statis_db(1)->desc.has_value());
}

// The two nested tables differ in their inner key: talk lines are looked up by text, panel rows by
// their place in the array. An inner key or position that does not exist must give null even
// though the outer key is found.
TEST_F(DbTables, TwoLevelTablesFindRowsByTextIndexAndByPosition) {
    load(R"({"grandfather_guide_talk_db": {"1": {"1": {"id": "1", "index": "1", "word": "second"},
                                                 "0": {"id": "1", "index": "0", "word": "first"}}},
             "view_method_call_point_event_db": {"PanelGame": [{"methodName": "a"}, {"methodName": "b"}]}})");
    const auto* line = db::get_grandfather_guide_talk_db("1", "0");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->word, "first") << "line index is the text key, not the position";
    EXPECT_EQ(db::get_grandfather_guide_talk_db("1", "2"), nullptr);

    ASSERT_NE(db::get_view_method_call_point_event_db("PanelGame", 1), nullptr);
    EXPECT_EQ(db::get_view_method_call_point_event_db("PanelGame", 1)->methodName, "b");
    EXPECT_EQ(db::get_view_method_call_point_event_db("PanelGame", 2), nullptr);
    EXPECT_EQ(db::get_view_method_call_point_event_db("PanelGame", -1), nullptr);
}

// Uses parse because it keeps the file's order. Sorted as text the sign_db keys would come out as
// 1, 10, 3, and sorted as numbers as 1, 3, 10; the expected 3, 10, 1 matches neither, so sorting
// of either sort is noticed. The talk lines check the same for the inner level.
TEST_F(DbTables, ParsedTablesKeepTheOrderOfTheFile) {
    db::_allDbs = db::AllDbType::parse(R"({"sign_db": {"3": {"id": "3"}, "10": {"id": "10"}, "1": {"id": "1"}},
        "grandfather_guide_talk_db": {"7": {"2": {"word": "c"}, "0": {"word": "a"}, "1": {"word": "b"}}},
        "stage_db": {"b": {}, "a": {}}})");
    std::vector<std::string> keys;
    for (const auto& [k, row] : *db::get_sign_db_map()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"3", "10", "1"}));
    std::vector<std::string> words;
    for (const auto& [k, line] : *db::get_grandfather_guide_talk_db_map()->get("7")) words.push_back(*line.word);
    EXPECT_EQ(words, (std::vector<std::string>{"c", "a", "b"}));
    keys.clear();
    for (const auto& [k, row] : *db::get_stage_db_map()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
}

// The first text is cut off and the second is valid JSON with an array as its root; both must
// throw rather than yield empty tables.
TEST_F(DbTables, ParseRejectsTextThatIsNotAJsonObject) {
    EXPECT_THROW(db::AllDbType::parse("{\"role_db\": "), std::exception);
    EXPECT_THROW(db::AllDbType::parse("[1, 2]"), std::exception);
}

TEST_F(DbTables, EveryRowClassListsEveryColumnOnce) {
    // Column counts of the file format; a missing or doubled field breaks reading by name.
    struct Count { const engine::FieldList& list; size_t columns; };
    // These counts have to change together with the row classes when a column is added or removed.
    const Count counts[] = {
        {db_d::adv_banner_int_db::fieldList(), 15}, {db_d::adv_db::fieldList(), 16},
        {db_d::building_db::fieldList(), 21}, {db_d::cherry_dress_shape_db::fieldList(), 24},
        {db_d::guide_db::fieldList(), 24}, {db_d::item_db::fieldList(), 14},
        {db_d::pay_db::fieldList(), 21}, {db_d::role_type_level_db::fieldList(), 13},
        {db_d::stage_guide_db::fieldList(), 29}, {db_d::town_building_db::fieldList(), 20},
    };
    // The size alone would miss one column listed twice in place of another. With 21 entries and
    // one name doubled, the set holds 20 names and the second check fails.
    for (const auto& c : counts) {
        EXPECT_EQ(c.list.size(), c.columns);
        std::set<std::string> names;
        for (const auto& f : c.list) names.insert(f.name);
        EXPECT_EQ(names.size(), c.list.size());
    }
    // Columns are matched by their exact name, so these unusual spellings must stay as they are;
    // tidying one up would stop its column from being found.
    EXPECT_NE(db_d::role_type_level_db::fieldList().find("propertyEnery"), nullptr);
    EXPECT_NE(db_d::auto_increase_db::fieldList().find("bDisableGreaterThenMax"), nullptr);
    EXPECT_NE(db_d::stage_guide_db::fieldList().find("queneNeedArrivedLevel"), nullptr);
    EXPECT_NE(db_d::stage_guide_db::fieldList().find("completeDropedFoodIdCount"), nullptr);
}

}  // namespace
