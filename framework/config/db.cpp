#include "framework/config/db.h"

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

namespace db {

std::unique_ptr<AllDbType> _allDbs;

const std::vector<std::string>& ADV_DB_ADVNAME::all() {
    static const std::vector<std::string> names{
        ad_offline_reward_more, ad_research_step_speed_up, ad_game_speed_up,
        ad_sign_reward, ad_grandfather, ad_item_got_addition,
        ad_main_role_property_carry_super_up, ad_main_role_property_speed_super_up, ad_main_role_time_speed_up,
        ad_sign_advance_reward, ad_main_role_get_skin, ad_sign_force_reward,
        ad_incubate_speed_up, ad_main_role_super_evolution, ad_skin_naike_get,
        ad_research_nengli_lvup, ad_research_nengli_lvup_three, ad_queen_hire_nanny};
    return names;
}

namespace {

using engine::Json;

std::string shortDump(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// One row from its JSON object; false (logged) when the value is not an object.
template <class Row>
bool readRow(const Json& j, const char* table, const std::string& rowKey, Row& row) {
    if (!j.is_object()) {
        engine::Log::error(std::string("[cfg] table ") + table + " row " + rowKey + ": not an object, row left out");
        return false;
    }
    Row::fieldList().fromJson(&row, j, {}, [&](const std::string& column, const Json& value) {
        engine::Log::error(std::string("[cfg] table ") + table + " row " + rowKey + " column " + column +
                           ": wrong value type " + shortDump(value) + ", default kept");
    });
    return true;
}

void wrongShape(const char* table, const char* expected) {
    engine::Log::error(std::string("[cfg] table ") + table + ": expected " + expected + ", table left out");
}

using KeyOrder = AllDbType::KeyOrder;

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

template <class Row>
void readArr(const Json& root, const char* table, std::optional<db_d::ArrBase<Row>>& out) {
    auto it = root.find(table);
    if (it == root.end()) return;
    if (!it->is_array()) return wrongShape(table, "an array of rows");
    out.emplace();
    size_t i = 0;
    for (auto& r : *it) {
        Row row;
        // A malformed entry keeps its position with default columns, so indexes stay right.
        readRow(r, table, std::to_string(i++), row);
        out->add(std::move(row));
    }
}

void readTalks(const Json& root, std::optional<db_d::grandfather_guide_talk_db_map>& out, const KeyOrder* order) {
    const char* table = "grandfather_guide_talk_db";
    auto it = root.find(table);
    if (it == root.end()) return;
    if (!it->is_object()) return wrongShape(table, "an object of talks");
    out.emplace();
    auto& talks = *out;
    forEachMember(*it, order, table, [&](const std::string& talkId, const Json& talk) {
        if (talks.contains(talkId)) return;
        if (!talk.is_object()) {
            engine::Log::error(std::string("[cfg] table ") + table + " talk " + talkId +
                               ": not an object of lines, left out");
            return;
        }
        db_d::grandfather_guide_talk_db_id_map lines;
        forEachMember(talk, order, std::string(table) + "/" + talkId, [&](const std::string& index, const Json& line) {
            if (lines.contains(index)) return;
            db_d::grandfather_guide_talk_db row;
            if (readRow(line, table, talkId + "/" + index, row)) lines.add(index, std::move(row));
        });
        talks.add(talkId, std::move(lines));
    });
}

void readPanelEvents(const Json& root, std::optional<db_d::view_method_call_point_event_db_map>& out,
                     const KeyOrder* order) {
    const char* table = "view_method_call_point_event_db";
    auto it = root.find(table);
    if (it == root.end()) return;
    if (!it->is_object()) return wrongShape(table, "an object of panel lists");
    out.emplace();
    auto& panels = *out;
    forEachMember(*it, order, table, [&](const std::string& panelName, const Json& panel) {
        if (panels.contains(panelName)) return;
        if (!panel.is_array()) {
            engine::Log::error(std::string("[cfg] table ") + table + " panel " + panelName +
                               ": not an array of rows, left out");
            return;
        }
        db_d::view_method_call_point_event_db_panelName_arr rows;
        size_t i = 0;
        for (auto& r : panel) {
            db_d::view_method_call_point_event_db row;
            readRow(r, table, panelName + "/" + std::to_string(i++), row);
            rows.add(std::move(row));
        }
        panels.add(panelName, std::move(rows));
    });
}

}  // namespace

// The 41 map tables, in the file's order.
#define DB_MAP_TABLES(X)                                                                                \
    X(adv_banner_int_db) X(adv_db) X(ad_banner_int_ui_db) X(auto_increase_db) X(building_db)            \
    X(building_level_db) X(catch_doll_db) X(cherry_dress_shape_db) X(diamond_tree_db)                   \
    X(exchange_manager_shop_db) X(food_db) X(guide_db) X(hub_func_open_db) X(invite_reward_db)          \
    X(item_box_db) X(item_db) X(jump_point_event_db) X(line_car_carry_db) X(lottery_db)                 \
    X(main_role_property_level_db) X(pay_db) X(quest_template_db) X(quest_type_db)                      \
    X(research_template_db) X(research_type_db) X(role_db) X(role_talk_db) X(role_type_level_db)        \
    X(scene_rep_unlock_map_db) X(shop_db) X(sign_db) X(sound_db) X(stage_db) X(stage_guide_db)          \
    X(stage_level_db) X(switch_db) X(timber_score_exchange_db) X(town_building_db)                      \
    X(ui_statis_button_db) X(ui_statis_duration_db)

std::unique_ptr<AllDbType> AllDbType::fromJson(const engine::Json& root, const KeyOrder* order) {
    auto all = std::make_unique<AllDbType>();
    if (!root.is_object()) {
        engine::Log::error("[cfg] the configuration is not a JSON object");
        return all;
    }
#define DB_READ_MAP(t) readMap(root, #t, all->t, order);
    DB_MAP_TABLES(DB_READ_MAP)
#undef DB_READ_MAP
    readMap(root, "sub_tez", all->sub_tez, order);
    readArr(root, "item_add_sub_statis_db", all->item_add_sub_statis_db);
    readTalks(root, all->grandfather_guide_talk_db, order);
    readPanelEvents(root, all->view_method_call_point_event_db, order);
    return all;
}

namespace {

// Records the file's order of row keys (and of talk line keys) without building values:
// the JSON object sorts its members.
struct KeyOrderSax {
    explicit KeyOrderSax(AllDbType::KeyOrder& o) : order(o) {}
    AllDbType::KeyOrder& order;
    int depth = 0;
    std::string table, row;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return ++depth, true; }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return ++depth, true; }
    bool end_array() { return --depth, true; }
    bool key(std::string& k) {
        if (depth == 1) {
            table = k;
        } else if (depth == 2) {
            row = k;
            order[table].push_back(k);
        } else if (depth == 3 && table == "grandfather_guide_talk_db") {
            order[table + "/" + row].push_back(k);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

std::unique_ptr<AllDbType> AllDbType::parse(const std::string& text) {
    Json root = engine::parseLimitedJson<Json>(text);
    if (!root.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    KeyOrder order;
    KeyOrderSax sax(order);
    Json::sax_parse(text, &sax);
    return fromJson(root, &order);
}

// ---- getters ----

#define DB_GETTERS(t)                                                       \
    const db_d::t##_map* get_##t##_map() {                                  \
        return _allDbs && _allDbs->t ? &*_allDbs->t : nullptr;              \
    }                                                                       \
    const db_d::t* get_##t(const std::string& key) {                        \
        auto* m = get_##t##_map();                                          \
        return m ? m->get(key) : nullptr;                                   \
    }
DB_MAP_TABLES(DB_GETTERS)
DB_GETTERS(sub_tez)
#undef DB_GETTERS
#undef DB_MAP_TABLES

const db_d::item_add_sub_statis_db_arr* get_item_add_sub_statis_db_arr() {
    return _allDbs && _allDbs->item_add_sub_statis_db ? &*_allDbs->item_add_sub_statis_db : nullptr;
}

const db_d::item_add_sub_statis_db* get_item_add_sub_statis_db(int index) {
    auto* a = get_item_add_sub_statis_db_arr();
    return a ? a->get(index) : nullptr;
}

const db_d::grandfather_guide_talk_db_map* get_grandfather_guide_talk_db_map() {
    return _allDbs && _allDbs->grandfather_guide_talk_db ? &*_allDbs->grandfather_guide_talk_db : nullptr;
}

const db_d::grandfather_guide_talk_db* get_grandfather_guide_talk_db(const std::string& id, const std::string& index) {
    auto* m = get_grandfather_guide_talk_db_map();
    auto* talk = m ? m->get(id) : nullptr;
    return talk ? talk->get(index) : nullptr;
}

const db_d::view_method_call_point_event_db_map* get_view_method_call_point_event_db_map() {
    return _allDbs && _allDbs->view_method_call_point_event_db ? &*_allDbs->view_method_call_point_event_db
                                                               : nullptr;
}

const db_d::view_method_call_point_event_db* get_view_method_call_point_event_db(const std::string& panelName,
                                                                                 int index) {
    auto* m = get_view_method_call_point_event_db_map();
    auto* rows = m ? m->get(panelName) : nullptr;
    return rows ? rows->get(index) : nullptr;
}

}  // namespace db
