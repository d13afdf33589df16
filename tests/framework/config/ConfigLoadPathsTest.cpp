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
