#pragma once
// The table readers shared by the configuration's reading units (internal to
// framework/config): each unit reads a part of the tables so that no unit compiles every
// row type's reader.
#include <optional>
#include <string>
#include <vector>

#include "framework/config/db.h"

namespace db::read {

using engine::Json;
using KeyOrder = AllDbType::KeyOrder;

// The reading's log lines (all errors), shared by the two readers.
std::string notAnObjectLine(const char* table, const std::string& rowKey);
std::string wrongValueLine(const char* table, const std::string& rowKey, const std::string& column, const Json& value);
std::string wrongShapeLine(const char* table, const char* expected);
std::string talkNotAnObjectLine(const char* table, const std::string& talkId);
std::string panelNotAnArrayLine(const char* table, const std::string& panelName);

void logNotAnObject(const char* table, const std::string& rowKey);
void logWrongValue(const char* table, const std::string& rowKey, const std::string& column, const Json& value);
void wrongShape(const char* table, const char* expected);

// One row from its JSON object; false (logged) when the value is not an object.
template <class Row>
bool readRow(const Json& j, const char* table, const std::string& rowKey, Row& row) {
    if (!j.is_object()) {
        logNotAnObject(table, rowKey);
        return false;
    }
    Row::fieldList().fromJson(&row, j, {}, [&](const std::string& column, const Json& value) {
        logWrongValue(table, rowKey, column, value);
    });
    return true;
}

// Calls fn(key, value) for every member of obj, in the recorded order when there is one.
template <class Fn>
void forEachMember(const Json& obj, const KeyOrder* order, const std::string& path, Fn&& fn) {
    const std::vector<std::string>* keys = nullptr;
    if (order) {
        auto it = order->find(path);
        if (it != order->end() && it->second.size() >= obj.size()) keys = &it->second;
    }
    if (!keys) {
        for (auto m = obj.begin(); m != obj.end(); ++m) fn(m.key(), m.value());
        return;
    }
    for (const auto& k : *keys) {
        auto m = obj.find(k);
        if (m != obj.end()) fn(k, *m);
    }
}

template <class Row>
void readMap(const Json& root, const char* table, std::optional<db_d::MapBase<std::string, Row>>& out,
             const KeyOrder* order) {
    auto it = root.find(table);
    if (it == root.end()) return;
    if (!it->is_object()) return wrongShape(table, "an object of rows");
    out.emplace();
    auto& rows = *out;
    forEachMember(*it, order, table, [&](const std::string& key, const Json& value) {
        if (rows.contains(key)) return;  // a key written twice: the reader kept its last value
        Row row;
        if (readRow(value, table, key, row)) rows.add(key, std::move(row));
    });
}

// The 40 tables of rows by key, in the file's order, in the four parts read by the four
// units (sub_tez, keyed the same way, follows them in the last).
#define DB_MAP_TABLES_1(X)                                                                     \
    X(adv_banner_int_db) X(adv_db) X(ad_banner_int_ui_db) X(auto_increase_db) X(building_db)   \
    X(building_level_db) X(catch_doll_db) X(cherry_dress_shape_db) X(diamond_tree_db)          \
    X(exchange_manager_shop_db)
#define DB_MAP_TABLES_2(X)                                                                     \
    X(food_db) X(guide_db) X(hub_func_open_db) X(invite_reward_db) X(item_box_db) X(item_db)   \
    X(jump_point_event_db) X(line_car_carry_db) X(lottery_db) X(main_role_property_level_db)
#define DB_MAP_TABLES_3(X)                                                                     \
    X(pay_db) X(quest_template_db) X(quest_type_db) X(research_template_db) X(research_type_db) \
    X(role_db) X(role_talk_db) X(role_type_level_db) X(scene_rep_unlock_map_db) X(shop_db)
#define DB_MAP_TABLES_4(X)                                                                     \
    X(sign_db) X(sound_db) X(stage_db) X(stage_guide_db) X(stage_level_db) X(switch_db)        \
    X(timber_score_exchange_db) X(town_building_db) X(ui_statis_button_db) X(ui_statis_duration_db)
#define DB_MAP_TABLES(X) DB_MAP_TABLES_1(X) DB_MAP_TABLES_2(X) DB_MAP_TABLES_3(X) DB_MAP_TABLES_4(X)

// The four groups of tables, read in this order; the last also reads the tables of other shapes.
void readTables1(const Json& root, AllDbType& all, const KeyOrder* order);
void readTables2(const Json& root, AllDbType& all, const KeyOrder* order);
void readTables3(const Json& root, AllDbType& all, const KeyOrder* order);
void readTables4(const Json& root, AllDbType& all, const KeyOrder* order);

// The reading through nlohmann/json: the document in one pass that also records the file's
// row order, then fromJson. Throws the reader's error for text it rejects. It reads every
// file, also those the direct reader hands back.
std::unique_ptr<AllDbType> parseWithJson(const std::string& text);

// The direct reading (simdjson), straight into the rows with the same results and log
// lines as parseWithJson; null, with nothing logged, for a file it leaves to parseWithJson:
// text it rejects (also nesting deeper than maxDepth, so that what it reads is within the
// limits' nesting), a root that is not an object, and a key written twice where the file's
// order of keys counts (tables, rows, talks, lines, panels). The caller checks the size.
std::unique_ptr<AllDbType> parseDirect(const std::string& text, size_t maxDepth);

}  // namespace db::read
