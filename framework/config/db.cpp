/*
 * Turns the configuration text into one AllDbType and answers lookups from the global set.
 * AllDbType::parse tries the direct reader first and falls back to parseWithJson, which builds a
 * JSON document, notes its key order and hands both to fromJson; that runs the four readTables
 * functions over the same set. The getters look only at _allDbs, and parsing does not assign it,
 * so the caller has to store the result there before rows can be found.
 */
#include "framework/config/db.h"

#include <atomic>

#include "framework/config/DbRead.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

namespace db {

// Owns the rows that the getters point into. Replacing or resetting it frees the old set, so row
// pointers must not be kept across a reload.
std::unique_ptr<AllDbType> _allDbs;

uint64_t TableSetSerial::next() {
    // Atomic, so sets built on different threads still get different numbers. The first value
    // handed out is 1, which leaves 0 free to mean that no tables are loaded.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

uint64_t loadedTablesSerial() { return _allDbs ? _allDbs->serial.value : 0; }

const std::vector<std::string>& ADV_DB_ADVNAME::all() {
    // Built once on first call. A new name constant has to be added to this list by hand as well,
    // in the same position.
    static const std::vector<std::string> names{
        ad_offline_reward_more, ad_research_step_speed_up, ad_game_speed_up,
        ad_sign_reward, ad_grandfather, ad_item_got_addition,
        ad_main_role_property_carry_super_up, ad_main_role_property_speed_super_up, ad_main_role_time_speed_up,
        ad_sign_advance_reward, ad_main_role_get_skin, ad_sign_force_reward,
        ad_incubate_speed_up, ad_main_role_super_evolution, ad_skin_naike_get,
        ad_research_nengli_lvup, ad_research_nengli_lvup_three, ad_queen_hire_nanny};
    return names;
}

namespace read {

namespace {
std::string shortDump(const Json& v) {
    std::string s = v.dump();
    // Lengths are in bytes: a dump of 60 stays whole, while one of 61 is cut to 57 plus three
    // dots, which makes 60 again.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
}  // namespace

std::string notAnObjectLine(const char* table, const std::string& rowKey) {
    return std::string("[cfg] table ") + table + " row " + rowKey + ": not an object, row left out";
}

// A text "x" in column price of food_db row 3 gives: [cfg] table food_db row 3 column price: wrong
// value type "x", default kept.
std::string wrongValueLine(const char* table, const std::string& rowKey, const std::string& column, const Json& value) {
    return std::string("[cfg] table ") + table + " row " + rowKey + " column " + column + ": wrong value type " +
           shortDump(value) + ", default kept";
}

std::string wrongShapeLine(const char* table, const char* expected) {
    return std::string("[cfg] table ") + table + ": expected " + expected + ", table left out";
}

std::string talkNotAnObjectLine(const char* table, const std::string& talkId) {
    return std::string("[cfg] table ") + table + " talk " + talkId + ": not an object of lines, left out";
}

std::string panelNotAnArrayLine(const char* table, const std::string& panelName) {
    return std::string("[cfg] table ") + table + " panel " + panelName + ": not an array of rows, left out";
}

void logNotAnObject(const char* table, const std::string& rowKey) {
    engine::Log::error(notAnObjectLine(table, rowKey));
}

void logWrongValue(const char* table, const std::string& rowKey, const std::string& column, const Json& value) {
    engine::Log::error(wrongValueLine(table, rowKey, column, value));
}

void wrongShape(const char* table, const char* expected) { engine::Log::error(wrongShapeLine(table, expected)); }

}  // namespace read

using read::Json;

std::unique_ptr<AllDbType> AllDbType::fromJson(const engine::Json& root, const KeyOrder* order) {
    auto all = std::make_unique<AllDbType>();
    // The caller still gets a set with its own serial and every table null, not a null pointer.
    // parseWithJson throws for such a root before it gets here.
    if (!root.is_object()) {
        engine::Log::error("[cfg] the configuration is not a JSON object");
        return all;
    }
    read::readTables1(root, *all, order);
    read::readTables2(root, *all, order);
    read::readTables3(root, *all, order);
    read::readTables4(root, *all, order);
    return all;
}

namespace {

// Builds the document and, in the same pass, records the file's order of row keys (and
// of talk line keys): the JSON object sorts its members.
class OrderedDomSax : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // The true lets the base parser throw on malformed text, which is why parseWithJson need not
    // test the result of sax_parse.
    OrderedDomSax(Json& root, AllDbType::KeyOrder& o) : Base(root, true), order(o) {}

    // The depth changes before the base call, and arrays count as levels too. Rows inside a
    // top-level array therefore have their keys at depth 3, not 2, and are not mistaken for row
    // keys.
    bool start_object(std::size_t n) { return ++depth, Base::start_object(n); }
    bool end_object() { return --depth, Base::end_object(); }
    bool start_array(std::size_t n) { return ++depth, Base::start_array(n); }
    bool end_array() { return --depth, Base::end_array(); }
    bool key(std::string& k) {
        // In {"food_db":{"7":{"price":5}}}, food_db arrives at depth 1, 7 at depth 2 and price at
        // depth 3, so order["food_db"] receives just "7".
        if (depth == 1) {
            table = k;
        } else if (depth == 2) {
            row = k;
            order[table].push_back(k);
        } else if (depth == 3 && table == "grandfather_guide_talk_db") {
            // Only talks have keyed lines at this depth; in other tables these are column names,
            // whose order is not needed.
            order[table + "/" + row].push_back(k);
        }
        // The base gets the key by non-const reference, so the copies above are taken first.
        return Base::key(k);
    }

private:
    AllDbType::KeyOrder& order;
    int depth = 0;
    std::string table, row;
};

}  // namespace

std::unique_ptr<AllDbType> read::parseWithJson(const std::string& text) {
    // Refused beyond the outside-text limits before any parsing, as parseLimitedJson does.
    if (auto why = engine::jsonLimitBreach(text)) throw engine::JsonRefused(*why);
    Json root;
    AllDbType::KeyOrder order;
    OrderedDomSax sax(root, order);
    Json::sax_parse(text, &sax);
    if (!root.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    return AllDbType::fromJson(root, &order);
}

std::unique_ptr<AllDbType> AllDbType::parse(const std::string& text) {
    // The direct reading refuses deeper nesting itself, so the limits' scan of the text is
    // only made for a file it hands back, by parseWithJson.
    const auto& limits = engine::JsonLimits::current();
    // A text over maxBytes skips the direct reader and goes to parseWithJson, whose limit check
    // runs before parsing. A null from parseDirect is no final failure; it means the slower path
    // decides.
    if (text.size() <= limits.maxBytes)
        if (auto all = read::parseDirect(text, limits.maxDepth)) return all;
    return read::parseWithJson(text);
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
// Each table gets a pair, such as get_food_db_map() and get_food_db(key), the second built on the
// first. The pointers lead into the optional inside _allDbs and last no longer than that set.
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
    // Two lookups in a row, each guarded, because the talk may be missing even when the table is
    // there.
    auto* talk = m ? m->get(id) : nullptr;
    return talk ? talk->get(index) : nullptr;
}

const db_d::view_method_call_point_event_db_map* get_view_method_call_point_event_db_map() {
    return _allDbs && _allDbs->view_method_call_point_event_db ? &*_allDbs->view_method_call_point_event_db
                                                               : nullptr;
}

// Finds the panel by name, then the row by its position in that panel's array; the row's own index
// column is not consulted.
const db_d::view_method_call_point_event_db* get_view_method_call_point_event_db(const std::string& panelName,
                                                                                 int index) {
    auto* m = get_view_method_call_point_event_db_map();
    auto* rows = m ? m->get(panelName) : nullptr;
    return rows ? rows->get(index) : nullptr;
}

}  // namespace db
