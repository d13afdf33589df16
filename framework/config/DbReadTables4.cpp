/*
 * Reads the tables of DB_MAP_TABLES_4 plus four named by hand, three of which are not flat maps
 * and need the local readers here. Those readers share one order of steps: an absent table stays
 * null without a log line, a wrong shape is logged and stays null, and only then is the optional
 * filled. Rejected lines are dropped from talks, but rejected rows stay in arrays, where position
 * is the key.
 */
#include "framework/config/DbRead.h"
#include "platform/engine/Log.h"

namespace db::read {
namespace {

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
        // Added whatever readRow answered: if the second of three entries is malformed, the third
        // is still found at index 2.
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
        // The recorded order can name an id twice when the file writes it twice, so the second
        // visit is skipped.
        if (talks.contains(talkId)) return;
        if (!talk.is_object()) {
            engine::Log::error(talkNotAnObjectLine(table, talkId));
            return;
        }
        db_d::grandfather_guide_talk_db_id_map lines;
        // This order key must equal the one OrderedDomSax::key builds: talk 3 uses
        // "grandfather_guide_talk_db/3".
        forEachMember(talk, order, std::string(table) + "/" + talkId, [&](const std::string& index, const Json& line) {
            if (lines.contains(index)) return;
            db_d::grandfather_guide_talk_db row;
            if (readRow(line, table, talkId + "/" + index, row)) lines.add(index, std::move(row));
        });
        // A talk whose lines were all rejected is still added, with an empty map.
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
            engine::Log::error(panelNotAnArrayLine(table, panelName));
            return;
        }
        db_d::view_method_call_point_event_db_panelName_arr rows;
        size_t i = 0;
        for (auto& r : panel) {
            db_d::view_method_call_point_event_db row;
            // The result is not tested, so a rejected row keeps its place in the panel's list.
            readRow(r, table, panelName + "/" + std::to_string(i++), row);
            rows.add(std::move(row));
        }
        panels.add(panelName, std::move(rows));
    });
}

}  // namespace

void readTables4(const Json& root, AllDbType& all, const KeyOrder* order) {
#define DB_READ_MAP(t) readMap(root, #t, all.t, order);
    DB_MAP_TABLES_4(DB_READ_MAP)
#undef DB_READ_MAP
    readMap(root, "sub_tez", all.sub_tez, order);
    readArr(root, "item_add_sub_statis_db", all.item_add_sub_statis_db);
    readTalks(root, all.grandfather_guide_talk_db, order);
    readPanelEvents(root, all.view_method_call_point_event_db, order);
}

}  // namespace db::read
