// The one-pass load against the two-pass reading it replaced (document, then a second
// pass for the file's row order): on the demo configuration and on a generated 5 MB one,
// every table, every row, every column and the order of the rows come out the same, and so
// do the log lines of a file with wrong shapes and values.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/config/DbRead.h"
#include "platform/engine/OutsideText.h"
#include "support/World.h"

using colony::test::World;
using engine::Json;

namespace {

// The earlier second pass: the file's order of row keys and of talk line keys.
struct KeyOrderSax {
    explicit KeyOrderSax(db::AllDbType::KeyOrder& o) : order(o) {}
    db::AllDbType::KeyOrder& order;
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

std::unique_ptr<db::AllDbType> twoPass(const std::string& text) {
    Json root = engine::parseLimitedJson<Json>(text);
    if (!root.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    db::AllDbType::KeyOrder order;
    KeyOrderSax sax(order);
    Json::sax_parse(text, &sax);
    return db::AllDbType::fromJson(root, &order);
}

// Every table as one document: rows in their order, each with every column.
template <class Map>
Json rowsOf(const Map& m) {
    Json out = Json::array();
    for (const auto& [key, row] : m) out.push_back({key, row.fieldList().toJson(&row)});
    return out;
}

Json dumpAll(const db::AllDbType& all) {
    Json out = Json::object();
#define DUMP_MAP(t) out[#t] = all.t ? rowsOf(*all.t) : Json();
    DB_MAP_TABLES(DUMP_MAP)
#undef DUMP_MAP
    out["sub_tez"] = all.sub_tez ? rowsOf(*all.sub_tez) : Json();
    if (all.item_add_sub_statis_db) {
        Json rows = Json::array();
        for (const auto& row : *all.item_add_sub_statis_db) rows.push_back(row.fieldList().toJson(&row));
        out["item_add_sub_statis_db"] = rows;
    }
    if (all.grandfather_guide_talk_db) {
        Json talks = Json::array();
        for (const auto& [id, lines] : *all.grandfather_guide_talk_db) talks.push_back({id, rowsOf(lines)});
        out["grandfather_guide_talk_db"] = talks;
    }
    if (all.view_method_call_point_event_db) {
        Json panels = Json::array();
        for (const auto& [name, rows] : *all.view_method_call_point_event_db) {
            Json list = Json::array();
            for (const auto& row : rows) list.push_back(row.fieldList().toJson(&row));
            panels.push_back({name, list});
        }
        out["view_method_call_point_event_db"] = panels;
    }
    return out;
}

// Rows written in an order the JSON object does not keep (keys descending), in several
// tables, up to about `bytes`.
std::string generated(size_t bytes) {
    std::string text = "{";
    auto table = [&](const char* name, auto rowOf, int count) {
        if (text.size() > 1) text += ",";
        text += std::string("\"") + name + "\":{";
        for (int i = count; i-- > 0;) {
            text += "\"" + std::to_string(100000 + i) + "\":" + rowOf(i).dump();
            if (i) text += ",";
        }
        text += "}";
    };
    const int n = static_cast<int>(bytes / 520);
    table("building_db", [](int i) {
        return Json{{"id", std::to_string(100000 + i)}, {"buildingType", 24}, {"preUnlockBuildingIdArr", {8001, i}},
                    {"incubateAntTimeArr", {60, 120}}, {"costMoney", i % 7 ? Json(30) : Json("x")},
                    {"unlockGuideTip", "挖开房间"}, {"bArrowGuide", true}};
    }, n);
    table("role_db", [](int i) {
        return Json{{"id", std::to_string(100000 + i)}, {"roleType", 5}, {"name", "甲虫"}, {"propertyRatio", 1.5 + i}};
    }, n);
    table("stage_guide_db", [](int i) {
        return Json{{"id", std::to_string(100000 + i)}, {"nextId", std::to_string(100001 + i)},
                    {"completeDropedFoodIdCount", {7001, 3}}, {"wordTipStr", "搬运土块"}};
    }, n);
    table("research_template_db", [](int i) {
        return Json{{"id", std::to_string(100000 + i)}, {"layerIndex", i % 3}, {"type", 1 + i % 17}, {"cost", 5}};
    }, n);
    text += R"(,"grandfather_guide_talk_db":{"9":{"2":{"id":"b"},"1":{"id":"a"},"10":{"id":"c"}},"3":{"0":{}}})";
    text += R"(,"item_add_sub_statis_db":[{"reason":"a"},3,{"reason":"b"}])";
    text += R"(,"view_method_call_point_event_db":{"z":[{}],"a":[{},{}]},"shop_db":[1],"item_db":{"2":{"id":"2"},"1":5}})";
    return text;
}

void expectSameLoad(engine::LogCapture& log, const std::string& text) {
    log.clear();
    auto before = twoPass(text);
    const std::string beforeLogs = log.dump();
    log.clear();
    auto after = db::AllDbType::parse(text);
    EXPECT_EQ(log.dump(), beforeLogs);
    const Json a = dumpAll(*before), b = dumpAll(*after);
    ASSERT_EQ(a.size(), b.size());
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto other = b.find(it.key());
        ASSERT_NE(other, b.end()) << it.key();
        EXPECT_EQ(it.value(), *other) << it.key();
    }
}

}  // namespace

TEST_F(World, OnePassLoadReadsTheDemoConfigurationAsBefore) {
    std::ifstream in(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    expectSameLoad(*log, ss.str());
}

TEST_F(World, OnePassLoadReadsAGeneratedLargeConfigurationAsBefore) {
    const std::string text = generated(5u << 20);
    ASSERT_GT(text.size(), 4u << 20);
    expectSameLoad(*log, text);
    EXPECT_TRUE(log->contains("wrong value type"));  // the wrong-typed column is logged
}

TEST_F(World, OnePassLoadRejectsWhatTheReaderRejects) {
    for (const char* bad : {"", "{", "[1,2]", "{\"a\":1} x", "{\"a\":}"}) {
        std::string before, after;
        try {
            twoPass(bad);
        } catch (const std::exception& e) {
            before = e.what();
        }
        try {
            db::AllDbType::parse(bad);
        } catch (const std::exception& e) {
            after = e.what();
        }
        EXPECT_EQ(after, before) << bad;
    }
}

// ---- the direct reading (simdjson) against the reading through nlohmann/json ----

#include "framework/config/CfgLoader.h"
#include "framework/config/DbColumnTable.h"

namespace {

using db::columns::Kind;

// Values a column of each kind takes, written as a file may hold them: odd forms that fit.
const std::vector<std::string>& fitting(Kind kind) {
    static const std::vector<std::string> b{"true", "false", "null"};
    static const std::vector<std::string> i{"0", "-1", "2147483647", "-2147483648", "1.0", "-0", "-0.0", "1e3",
                                            "4.0e0", "12345", "null"};
    static const std::vector<std::string> f{"1.5", "-0", "-0.0", "0.1", "1e-400", "-1e-400", "3.4028234e38",
                                            "16777217", "9007199254740993", "1152921573326323713", "18446744073709551615",
                                            "-9223372036854775808", "2", "1E-2", "null"};
    static const std::vector<std::string> t{R"("")", R"("挖开房间")", R"("q \" b \\ s \/ \b\f\n\r\t")",
                                            R"("\u00e9\u4e2d\ud83d\ude00")", R"("nul \u0000 end")", R"("plain")",
                                            "null"};
    static const std::vector<std::string> il{"[]", "[1,2,3]", "[-5,2147483647,1.0,-0]", "null"};
    static const std::vector<std::string> tl{"[]", R"(["a","\u00e9",""])", "null"};
    switch (kind) {
        case Kind::Bool: return b;
        case Kind::Int: return i;
        case Kind::Float: return f;
        case Kind::Text: return t;
        case Kind::IntList: return il;
        case Kind::TextList: return tl;
    }
    return b;
}

// Values of every kind and some of none, for the rows that get wrong-typed columns.
const std::vector<std::string>& anyValues() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v{"2147483648", "-2147483649", "2.5", "9223372036854775807", "9223372036854775808",
                                   "[1,2.5]", R"([1,"a"])", "[null]", R"(["a",1])", "[[1]]", "{}",
                                   R"({"a":1,"a":[2,{"b":null}]})", "\"" + std::string(80, 'x') + "\"",
                                   R"("长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长")"};
        for (Kind k : {Kind::Bool, Kind::Int, Kind::Float, Kind::Text, Kind::IntList, Kind::TextList})
            for (const auto& s : fitting(k)) v.push_back(s);
        return v;
    }();
    return all;
}

// Row `i` of Row as file text: fitting values, every fifth row values of any kind, every
// seventh an unknown column and a column written twice (the last value counts), every
// eleventh no object at all.
template <class Row>
std::string rowText(int i) {
    if (i % 11 == 10) return i % 2 ? "5" : R"(["row"])";
    using Cols = db::columns::Of<Row>;
    std::string s = "{";
    if (i % 7 == 3) s += R"("zzz":{"x":1},")" + std::string(Cols::list[0].name) + R"(":[true],)";
    for (size_t c = 0; c < Cols::size; ++c) {
        const auto& pool = i % 5 == 0 ? anyValues() : fitting(Cols::list[c].kind);
        if (c) s += ",";
        s += "\"" + std::string(Cols::list[c].name) + "\":" + pool[(static_cast<size_t>(i) + c * 13) % pool.size()];
    }
    return s + "}";
}

// Row keys in descending order (an order the JSON object does not keep), with an escaped,
// a non-ASCII and a NUL-holding key among them.
std::string keyText(int i) {
    switch (i % 50) {
        case 7: return R"("k\u00e9)" + std::to_string(i) + "\"";
        case 8: return "\"甲" + std::to_string(i) + "\"";
        case 9: return R"("n\u0000)" + std::to_string(i) + "\"";
        default: return "\"" + std::to_string(900000 - i) + "\"";
    }
}

template <class Row>
std::string mapText(int rows) {
    std::string s = "{";
    for (int i = 0; i < rows; ++i) s += (i ? "," : "") + keyText(i) + ":" + rowText<Row>(i);
    return s + "}";
}

template <class Row>
std::string listText(int rows) {
    std::string s = "[";
    for (int i = 0; i < rows; ++i) s += (i ? "," : "") + rowText<Row>(i);
    return s + "]";
}

// Every table of the file format with every column kind, `rows` rows each; talks and panel
// lists of varied shapes.
std::string everyTable(int rows) {
    std::string s = "{";
#define DB_TABLE_TEXT(t) s += "\"" #t "\":" + mapText<db_d::t>(rows) + ",";
    DB_MAP_TABLES(DB_TABLE_TEXT)
    DB_TABLE_TEXT(sub_tez)
#undef DB_TABLE_TEXT
    s += R"("item_add_sub_statis_db":)" + listText<db_d::item_add_sub_statis_db>(rows);
    s += R"(,"unknown_table":{"1":{"id":"1"}},"grandfather_guide_talk_db":{)";
    for (int t = 0; t < rows / 10 + 2; ++t) {
        s += (t ? "," : "") + keyText(t) + ":";
        s += t % 9 == 4 ? "[1]" : mapText<db_d::grandfather_guide_talk_db>(t % 13);
    }
    s += R"(},"view_method_call_point_event_db":{)";
    for (int p = 0; p < rows / 10 + 2; ++p) {
        s += (p ? "," : "") + keyText(p) + ":";
        s += p % 9 == 4 ? R"({"0":{}})" : listText<db_d::view_method_call_point_event_db>(p % 13);
    }
    return s + "}}";
}

// The same tables, rows, row order and log lines from both readings; `direct` when the
// direct reading must read the file itself rather than hand it back.
void expectSameReading(engine::LogCapture& log, const std::string& text, bool direct) {
    log.clear();
    auto before = db::read::parseWithJson(text);
    const auto beforeLines = log.lines();
    log.clear();
    auto direct1 = db::read::parseDirect(text, engine::JsonLimits::current().maxDepth);
    EXPECT_EQ(direct1 != nullptr, direct) << text.substr(0, 200);
    if (!direct1) {
        EXPECT_TRUE(log.lines().empty()) << "a hand-back logs nothing: " << log.dump();
        log.clear();
    }
    auto after = direct1 ? std::move(direct1) : db::AllDbType::parse(text);
    const auto& afterLines = log.lines();
    ASSERT_EQ(afterLines.size(), beforeLines.size()) << log.dump();
    for (size_t i = 0; i < afterLines.size(); ++i) {
        EXPECT_EQ(afterLines[i].level, beforeLines[i].level) << i;
        ASSERT_EQ(afterLines[i].text, beforeLines[i].text) << i;
    }
    const Json a = dumpAll(*before), b = dumpAll(*after);
    ASSERT_EQ(a.size(), b.size());
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto other = b.find(it.key());
        ASSERT_NE(other, b.end()) << it.key();
        // Compared as text, so that -0.0 and 0.0 are told apart.
        EXPECT_EQ(it.value().dump(), other->dump()) << it.key();
    }
}

}  // namespace

TEST_F(World, DirectReadingReadsTheDemoConfigurationAsTheJsonReading) {
    std::ifstream in(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    expectSameReading(*log, ss.str(), true);
}

TEST_F(World, DirectReadingReadsAGeneratedLargeFileOfEveryColumnKindAsTheJsonReading) {
    const std::string text = everyTable(560);
    ASSERT_GT(text.size(), 4u << 20);
    ASSERT_LT(text.size(), 8u << 20);
    expectSameReading(*log, text, true);
    EXPECT_TRUE(log->contains("wrong value type"));
    EXPECT_TRUE(log->contains("not an object, row left out"));
    EXPECT_TRUE(log->contains("not an object of lines"));
    EXPECT_TRUE(log->contains("not an array of rows"));
    // The earlier test's file too (wrong shapes of whole tables).
    expectSameReading(*log, generated(1u << 20), true);
}

TEST_F(World, DirectReadingKeepsTheJsonReadingsResultsForOddShapesAndHandsBackKeysWrittenTwice) {
    struct Case {
        const char* text;
        bool direct;
    };
    const Case cases[] = {
        {"{}", true},
        {R"({"food_db":[1],"sound_db":5,"item_add_sub_statis_db":{"a":1},"grandfather_guide_talk_db":[],)"
         R"("view_method_call_point_event_db":"x","sub_tez":null})", true},
        {R"({"role_db":{"1":{"id":"1","roleType":"5","roleType":6,"name":7,"name":null}}})", true},
        {R"({"role_db":{"1":{"id":"a"},"1":{"id":"b"}}})", false},
        {R"({"role_db":{"1":5,"2":{},"1":{"id":"b","roleType":"x"}}})", false},
        {R"({"role_db":{"2":{"id":"x"}},"food_db":{},"role_db":{"1":{"id":"y"},"2":{"id":"z"}}})", false},
        {R"({"grandfather_guide_talk_db":{"9":{"1":{"id":"a"}},"9":{"0":{"id":"b"},"1":{"id":"c"}}}})", false},
        {R"({"grandfather_guide_talk_db":{"9":{"2":{"id":"a"},"1":{},"2":{"id":"b"}}}})", false},
        {R"({"view_method_call_point_event_db":{"p":[{}],"p":[{"index":"x"}]}})", false},
        {R"({"unknown":1,"unknown":2,"role_db":{"1":{}}})", true},
        {"\xEF\xBB\xBF{\"role_db\":{\"1\":{\"id\":\"bom\"}}}", true},
        // Beyond 64 bits: nlohmann/json reads a float, simdjson refuses, so the file goes back.
        {R"({"role_db":{"1":{"roleType":18446744073709551616,"propertyRatio":-99999999999999999999}}})", false},
        {R"({"role_db":{"1":{"propertyRatio":1e-999,"roleType":-0.0,"sortId":2147483647.0}}})", true},
    };
    // nlohmann/json ends the text at a NUL byte; simdjson refuses what follows it.
    const std::string nul = std::string(R"({"role_db":{"1":{"id":"a"}}})") + '\0' + "junk";
    expectSameReading(*log, nul, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectSameReading(*log, c.text, c.direct);
    }
    // Nesting right at the limit (the root, the table and the row are three) is read directly.
    const size_t most = engine::JsonLimits::current().maxDepth - 3;
    expectSameReading(*log, R"({"role_db":{"1":{"x":)" + std::string(most, '[') + std::string(most, ']') + "}}}",
                      true);
}

TEST_F(World, DirectReadingRejectsWithTheJsonReadersMessage) {
    // One level past the nesting limit (the root and the table are two).
    const size_t over = engine::JsonLimits::current().maxDepth - 1;
    const std::string deep = std::string(over, '[') + std::string(over, ']');
    for (std::string bad : {std::string(""), std::string("[1,2]"), std::string("{\"a\":1} x"),
                            std::string("{\"a\":\"\\ud800\"}"), std::string("{\"a\":\"\\udc00\\ud800\"}"),
                            std::string("{\"a\":\"\xed\xa0\x80\"}"), std::string("{\"a\":\"\xff\"}"),
                            std::string("{\"a\":1e400}"), std::string("{\"a\":-1E999}"),
                            std::string("{\"a\":01}"), std::string("{\"a\":\"\t\"}"), std::string("{\"a\":\"x\0y\"}", 11),
                            std::string("{\"role_db\":{\"1\":") + deep + "}}", std::string("\xEF\xBB\xBF"),
                            std::string("{\"a\":[1,]}"), std::string("{\"a\":tru}")}) {
        SCOPED_TRACE(bad);
        std::string before, after;
        try {
            db::read::parseWithJson(bad);
        } catch (const std::exception& e) {
            before = e.what();
        }
        EXPECT_EQ(db::read::parseDirect(bad, engine::JsonLimits::current().maxDepth), nullptr);
        try {
            db::AllDbType::parse(bad);
        } catch (const std::exception& e) {
            after = e.what();
        }
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(after, before);
    }
}

TEST_F(World, DerivedPlacementsAreTheColumnsOfTheirBannerRows) {
    db::_allDbs = db::AllDbType::parse(everyTable(60));
    db::_allDbs->adv_db.reset();  // every banner row gets its placement
    // The placements the derivation adds, made here through the field lists.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& [key, row] : *db::_allDbs->adv_banner_int_db) {
        db_d::adv_db placement;
        for (const auto& f : db_d::adv_db::fieldList())
            if (const auto* s = db_d::adv_banner_int_db::fieldList().find(f.name)) f.set(&placement, s->get(&row, {}), {});
        placement.bGridAd = false;
        expected.emplace_back(key, db_d::adv_db::fieldList().toJson(&placement).dump());
    }
    ASSERT_GT(expected.size(), 50u);
    CfgLoader::processCfg();
    ASSERT_EQ(db::get_adv_db_map()->size(), expected.size());
    auto it = db::get_adv_db_map()->begin();
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(it->first, key);
        EXPECT_EQ(db_d::adv_db::fieldList().toJson(&it->second).dump(), text) << key;
        ++it;
    }
}
