// The direct reading of the configuration: simdjson's document, walked straight into the
// rows through the typed column tables. It gives what the nlohmann/json reading gives (the
// rows, their order and the log lines) and hands a file back where that reading's rules
// for keys written twice would count.
#include <cmath>
#include <limits>
#include <unordered_set>

#include <simdjson.h>

#include "framework/config/DbColumnTable.h"
#include "framework/config/DbRead.h"
#include "platform/engine/Log.h"

namespace db::read {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using columns::Kind;

// The log lines of a reading, written once the reading is known to stand.
using Lines = std::vector<std::string>;

// The hand-back: a key written twice where the order of keys counts.
struct KeyTwice {};

// The array or object of a value known to be one (held by value: a range loop over a
// temporary result would refer into it).
simdjson::dom::array arrayOf(element v) {
    auto r = v.get_array();
    return r.error() ? simdjson::dom::array() : r.value_unsafe();
}
simdjson::dom::object objectOf(element v) {
    auto r = v.get_object();
    return r.error() ? simdjson::dom::object() : r.value_unsafe();
}

// The value as nlohmann/json holds it (a non-negative integer is unsigned there; a key
// written twice keeps its last value), for the log line of a wrong-typed value.
Json toJson(element v) {
    switch (v.type()) {
        case element_type::ARRAY: {
            Json a = Json::array();
            for (element e : arrayOf(v)) a.push_back(toJson(e));
            return a;
        }
        case element_type::OBJECT: {
            Json o = Json::object();
            for (auto field : objectOf(v)) o[std::string(field.key)] = toJson(field.value);
            return o;
        }
        case element_type::INT64: {
            int64_t i = v.get_int64().value_unsafe();
            return i >= 0 ? Json(static_cast<uint64_t>(i)) : Json(i);
        }
        case element_type::UINT64:
            return Json(v.get_uint64().value_unsafe());
        case element_type::DOUBLE:
            return Json(v.get_double().value_unsafe());
        case element_type::STRING:
            return Json(std::string(v.get_string().value_unsafe()));
        case element_type::BOOL:
            return Json(v.get_bool().value_unsafe());
        case element_type::NULL_VALUE:
            break;
    }
    return Json(nullptr);
}

// An int column: integers in range and whole floats in range, as the field lists take them.
bool toInt(element v, int32_t& out) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    switch (v.type()) {
        case element_type::INT64: {
            int64_t i = v.get_int64().value_unsafe();
            if (i < lo || i > hi) return false;
            out = static_cast<int32_t>(i);
            return true;
        }
        case element_type::UINT64:
            return false;  // beyond int64, so beyond int32
        case element_type::DOUBLE: {
            double d = v.get_double().value_unsafe();
            if (std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
            out = static_cast<int32_t>(d);
            return true;
        }
        default:
            return false;
    }
}

bool toFloat(element v, float& out) {
    switch (v.type()) {
        case element_type::INT64:
            out = static_cast<float>(v.get_int64().value_unsafe());
            return true;
        case element_type::UINT64:
            out = static_cast<float>(v.get_uint64().value_unsafe());
            return true;
        case element_type::DOUBLE:
            out = static_cast<float>(v.get_double().value_unsafe());
            return true;
        default:
            return false;
    }
}

template <class T, class One>
bool toList(element v, std::optional<std::vector<T>>& out, One one) {
    if (!v.is_array()) return false;
    auto a = arrayOf(v);
    std::vector<T> list;
    list.reserve(a.size());
    for (element e : a) {
        T x{};
        if (!one(e, x)) return false;
        list.push_back(std::move(x));
    }
    out = std::move(list);
    return true;
}

bool toText(element e, std::string& out) {
    if (!e.is_string()) return false;
    out = e.get_string().value_unsafe();
    return true;
}

// Sets the column from the value; false, leaving it as it was, when the value does not fit.
// A null resets the text and list columns and leaves the others as they are.
bool setColumn(Kind kind, void* member, element v) {
    if (v.is_null()) {
        if (kind == Kind::Text) static_cast<db_d::Text*>(member)->reset();
        if (kind == Kind::IntList) static_cast<db_d::IntList*>(member)->reset();
        if (kind == Kind::TextList) static_cast<db_d::TextList*>(member)->reset();
        return true;
    }
    switch (kind) {
        case Kind::Bool:
            if (!v.is_bool()) return false;
            *static_cast<bool*>(member) = v.get_bool().value_unsafe();
            return true;
        case Kind::Int:
            return toInt(v, *static_cast<int32_t*>(member));
        case Kind::Float:
            return toFloat(v, *static_cast<float*>(member));
        case Kind::Text:
            if (!v.is_string()) return false;
            static_cast<db_d::Text*>(member)->emplace(v.get_string().value_unsafe());
            return true;
        case Kind::IntList:
            return toList(v, *static_cast<db_d::IntList*>(member), toInt);
        case Kind::TextList:
            return toList(v, *static_cast<db_d::TextList*>(member), toText);
    }
    return false;
}

// The column of a name in Row's list: the expected next column first, then an open-addressed
// table of the names; Cols::size when the row class has no such column.
template <class Row>
class ColumnLookup {
public:
    using Cols = columns::Of<Row>;
    static_assert(Cols::size < 64);

    static size_t find(std::string_view name, size_t next) {
        if (next < Cols::size && Cols::list[next].name == name) return next;
        static const ColumnLookup lookup;
        for (size_t h = hash(name) & kMask;; h = (h + 1) & kMask) {
            const uint8_t at = lookup.slots_[h];
            if (at == 0) return Cols::size;
            if (Cols::list[at - 1].name == name) return at - 1;
        }
    }

private:
    static constexpr size_t kMask = 127;

    ColumnLookup() {
        for (size_t i = 0; i < Cols::size; ++i) {
            size_t h = hash(Cols::list[i].name) & kMask;
            while (slots_[h]) h = (h + 1) & kMask;
            slots_[h] = static_cast<uint8_t>(i + 1);
        }
    }
    static size_t hash(std::string_view s) {
        size_t h = s.size();
        for (unsigned char c : s) h = h * 31 + c;
        return h;
    }

    uint8_t slots_[kMask + 1] = {};  // column index + 1; 0 is free
};

// One row from its object; false (logged) when the value is not an object. The columns are
// set in field-list order, each from the last value the row gives it.
template <class Row>
bool readRow(element v, const char* table, const std::string& rowKey, Row& row, Lines& lines) {
    if (!v.is_object()) {
        lines.push_back(notAnObjectLine(table, rowKey));
        return false;
    }
    using Cols = columns::Of<Row>;
    element given[Cols::size];
    uint64_t seen = 0;
    size_t next = 0;
    for (auto field : objectOf(v)) {
        size_t i = ColumnLookup<Row>::find(field.key, next);
        if (i == Cols::size) continue;
        given[i] = field.value;
        seen |= uint64_t(1) << i;
        next = i + 1;
    }
    for (size_t i = 0; seen; ++i, seen >>= 1) {
        if (!(seen & 1)) continue;
        const auto& c = Cols::list[i];
        if (!setColumn(c.kind, c.member(&row), given[i]))
            lines.push_back(wrongValueLine(table, rowKey, std::string(c.name), toJson(given[i])));
    }
    return true;
}

// Calls fn(key, value) for every member in the file's order; fn answers whether it kept the
// member. KeyTwice for a key written twice: a kept key is found by `kept(key)`, the others
// are remembered here (they are few).
template <class Kept, class Fn>
void forEachKeyOnce(element obj, Kept&& kept, Fn&& fn) {
    std::unordered_set<std::string_view> left;
    for (auto field : objectOf(obj)) {
        if (fn(field.key, field.value)) {
            if (!left.empty() && left.count(field.key)) throw KeyTwice{};
        } else if (kept(field.key) || !left.insert(field.key).second) {
            throw KeyTwice{};
        }
    }
}

template <class Map>
auto keptIn(const Map& map) {
    return [&map](std::string_view key) { return map.contains(std::string(key)); };
}

template <class Row>
void readMap(element table, const char* name, std::optional<db_d::MapBase<std::string, Row>>& out, Lines& lines) {
    if (!table.is_object()) return lines.push_back(wrongShapeLine(name, "an object of rows"));
    out.emplace();
    auto& rows = *out;
    rows.reserve(objectOf(table).size());
    forEachKeyOnce(table, keptIn(rows), [&](std::string_view key, element value) {
        std::string k(key);
        Row row;
        if (!readRow(value, name, k, row, lines)) return false;
        if (!rows.add(k, std::move(row))) throw KeyTwice{};
        return true;
    });
}

template <class Row, class Arr>
void readRowsOf(element list, const char* name, const std::string& prefix, Arr& rows, Lines& lines) {
    size_t i = 0;
    for (element r : arrayOf(list)) {
        Row row;
        // A malformed entry keeps its position with default columns, so indexes stay right.
        readRow(r, name, prefix + std::to_string(i++), row, lines);
        rows.add(std::move(row));
    }
}

void readArr(element table, std::optional<db_d::item_add_sub_statis_db_arr>& out, Lines& lines) {
    const char* name = "item_add_sub_statis_db";
    if (!table.is_array()) return lines.push_back(wrongShapeLine(name, "an array of rows"));
    out.emplace();
    readRowsOf<db_d::item_add_sub_statis_db>(table, name, "", *out, lines);
}

void readTalks(element table, std::optional<db_d::grandfather_guide_talk_db_map>& out, Lines& lines) {
    const char* name = "grandfather_guide_talk_db";
    if (!table.is_object()) return lines.push_back(wrongShapeLine(name, "an object of talks"));
    out.emplace();
    auto& talks = *out;
    forEachKeyOnce(table, keptIn(talks), [&](std::string_view key, element talk) {
        std::string talkId(key);
        if (!talk.is_object()) {
            lines.push_back(talkNotAnObjectLine(name, talkId));
            return false;
        }
        db_d::grandfather_guide_talk_db_id_map talkLines;
        forEachKeyOnce(talk, keptIn(talkLines), [&](std::string_view index, element line) {
            std::string i(index);
            db_d::grandfather_guide_talk_db row;
            if (!readRow(line, name, talkId + "/" + i, row, lines)) return false;
            if (!talkLines.add(i, std::move(row))) throw KeyTwice{};
            return true;
        });
        if (!talks.add(talkId, std::move(talkLines))) throw KeyTwice{};
        return true;
    });
}

void readPanelEvents(element table, std::optional<db_d::view_method_call_point_event_db_map>& out, Lines& lines) {
    const char* name = "view_method_call_point_event_db";
    if (!table.is_object()) return lines.push_back(wrongShapeLine(name, "an object of panel lists"));
    out.emplace();
    auto& panels = *out;
    forEachKeyOnce(table, keptIn(panels), [&](std::string_view key, element panel) {
        std::string panelName(key);
        if (!panel.is_array()) {
            lines.push_back(panelNotAnArrayLine(name, panelName));
            return false;
        }
        db_d::view_method_call_point_event_db_panelName_arr rows;
        readRowsOf<db_d::view_method_call_point_event_db>(panel, name, panelName + "/", rows, lines);
        if (!panels.add(panelName, std::move(rows))) throw KeyTwice{};
        return true;
    });
}

// The table keys of the file format, in reading order.
enum Table : int {
#define DB_TABLE_ID(t) t##_id,
    DB_MAP_TABLES(DB_TABLE_ID) sub_tez_id, item_add_sub_statis_db_id, grandfather_guide_talk_db_id,
    view_method_call_point_event_db_id, table_count
#undef DB_TABLE_ID
};
static_assert(table_count == AllDbType::kTableCount);

int tableOf(std::string_view key) {
    static const std::unordered_map<std::string_view, int> ids = [] {
        std::unordered_map<std::string_view, int> m;
#define DB_TABLE_NAME(t) m.emplace(#t, t##_id);
        DB_MAP_TABLES(DB_TABLE_NAME)
        DB_TABLE_NAME(sub_tez)
        DB_TABLE_NAME(item_add_sub_statis_db)
        DB_TABLE_NAME(grandfather_guide_talk_db)
        DB_TABLE_NAME(view_method_call_point_event_db)
#undef DB_TABLE_NAME
        return m;
    }();
    auto it = ids.find(key);
    return it == ids.end() ? -1 : it->second;
}

}  // namespace

std::unique_ptr<AllDbType> parseDirect(const std::string& text, size_t maxDepth) {
    // The byte-order mark nlohmann/json skips at the start; simdjson does not.
    std::string_view body(text);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    simdjson::dom::parser parser;
    element root;
    // simdjson refuses nesting deeper than its maximum, as the limits' check does.
    if (parser.allocate(body.size(), maxDepth) != simdjson::SUCCESS ||
        parser.parse(body.data(), body.size(), true).get(root) != simdjson::SUCCESS || !root.is_object())
        return nullptr;

    element found[table_count];
    bool present[table_count] = {};
    for (auto field : objectOf(root)) {
        int t = tableOf(field.key);
        if (t < 0) continue;
        if (present[t]) return nullptr;  // a table written twice
        present[t] = true;
        found[t] = field.value;
    }

    auto all = std::make_unique<AllDbType>();
    Lines lines;
    try {
#define DB_READ_MAP(t) \
    if (present[t##_id]) readMap(found[t##_id], #t, all->t, lines);
        DB_MAP_TABLES(DB_READ_MAP)
        DB_READ_MAP(sub_tez)
#undef DB_READ_MAP
        if (present[item_add_sub_statis_db_id])
            readArr(found[item_add_sub_statis_db_id], all->item_add_sub_statis_db, lines);
        if (present[grandfather_guide_talk_db_id])
            readTalks(found[grandfather_guide_talk_db_id], all->grandfather_guide_talk_db, lines);
        if (present[view_method_call_point_event_db_id])
            readPanelEvents(found[view_method_call_point_event_db_id], all->view_method_call_point_event_db, lines);
    } catch (const KeyTwice&) {
        return nullptr;
    }
    for (auto& line : lines) engine::Log::error(line);
    return all;
}

}  // namespace db::read
