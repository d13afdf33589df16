/*
 * Keeps the ad rules and the lifetime counts in static maps that the other advertisement code
 * consults. awake registers the reply handlers, creates the type rules and loads the saved counts;
 * hotfixTez then combines the adv_db rows with the lists in db::tez_db into ratios and point
 * rules. checkCount compares a saved count with the maximum from those rules, and addCount raises
 * the count and writes it out at once. awake must come before hotfixTez, because it replaces the
 * type rules and would discard the interstitial cool-down.
 */
#include "game/channel/mgrAdv.h"

#include <set>

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/save/RecordPart.h"
#include "game/channel/SdkBridge.h"
#include "game/state/ManagerBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"

namespace {

const bool kReset = engine::StaticReset::add("mgrAdv", [] { mgrAdv::reset(); });

const char* const kTypes[] = {AdvType::video, AdvType::interstitial, AdvType::banner,
                              AdvType::url,   AdvType::embedded,     AdvType::custom};

bool nonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

// The integer-list field of db::tez_db under name; nothing for another kind of field or
// an unknown name.
std::optional<std::vector<int32_t>> tezIntList(const std::string& name) {
    const engine::FieldDesc* f = db::tez_db::fieldList().find(name);
    if (!f || f->typeName != "int[]") return std::nullopt;
    // The null object is enough because the db::tez_db fields are static.
    return f->get(nullptr, {}).get<std::vector<int32_t>>();
}

using ListMap = std::map<std::string, std::vector<int32_t>>;

void readLists(const std::set<std::string>& names, ListMap& into) {
    for (const auto& name : names) {
        // The try is inside the loop so that one unreadable list is logged and the rest are still
        // read. A name that fails or is not an integer list leaves its entry in into as it was.
        try {
            if (auto list = tezIntList(name)) into[name] = std::move(*list);
        } catch (const std::exception& e) {
            engine::Log::error("error tezKey:" + name);
            engine::Log::error(engine::cutForLog(e.what()));
        }
    }
}

// A missing key, an unknown list and an index out of range all give 0. With the list {30, 60},
// index 1 gives 60 and index 2 gives 0.
int32_t listAt(const ListMap& lists, const std::optional<std::string>& key, int32_t index) {
    if (!key) return 0;
    auto it = lists.find(*key);
    if (it == lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return 0;
    return it->second[static_cast<size_t>(index)];
}

}  // namespace

void mgrAdv::awake() {
    SdkBridge::registerCmd<SdkStruct::R_openAdvResult>("/c/openAdvResult", &mgrAdv::onAdvShowResult_V6);
    SdkBridge::registerCmd<SdkStruct::R_openNativeAdvResult>("/c/openNativeAdvResult", &mgrAdv::openNativeAdvResult);
    SdkBridge::registerCmd<SdkStruct::R_clickNativeAdvResult>("/c/clickNativeAdvResult",
                                                              &mgrAdv::clickNativeAdvResult_V6);
    SdkBridge::registerCmd<SdkStruct::R_clickAdvResult>("/c/clickAdvResult", &mgrAdv::clickAdvResult_V6);
    for (const char* type : kTypes) advCnf[type] = ADV_INFO{};
    loadRecord();
}

void mgrAdv::start() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, this,
                                      [this](const std::any& p) { onMsgViewManagerViewOpen(p); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, this,
                                      [this](const std::any& p) { onMsgViewManagerViewClose(p); });
}

void mgrAdv::loadRecord() {
    auto text = FileRecord::getData(KEY_ADV_DATA);
    if (!text || text->empty()) return;
    try {
        advData = RecordJson::read<std::map<std::string, int32_t>>(*text);
    } catch (const std::exception& e) {
        // The lifetime counts would silently restart; keep the text for a later look.
        RecordPart::keepDamaged(std::string("mgrAdv: \"") + KEY_ADV_DATA + "\" does not parse: ", KEY_ADV_DATA, *text, e.what());
        advData.clear();
    }
}

void mgrAdv::hotfixTez() {
    engine::Log::info("---> hotfixTez");
    // Many rows can share one list, so sets make sure each name is read once per kind.
    std::set<std::string> ratioKeys, cdKeys, countKeys;
    const auto* rows = db::get_adv_db_map();
    if (rows) {
        for (const auto& [key, row] : *rows) {
            if (nonEmpty(row.tezKey)) ratioKeys.insert(*row.tezKey);
            if (nonEmpty(row.tezCdKey)) cdKeys.insert(*row.tezCdKey);
            if (nonEmpty(row.tezCountKey)) countKeys.insert(*row.tezCountKey);
        }
    }
    // TEZ_RATIOS is not cleared first, so a ratio list that cannot be read this time keeps its
    // earlier values. The cool-down and count lists start empty and fall back to 0 instead.
    readLists(ratioKeys, TEZ_RATIOS);
    ListMap cds, counts;
    readLists(cdKeys, cds);
    readLists(countKeys, counts);

    engine::Log::info("---> hotfixAdvPointCnf");
    std::map<std::string, ADV_INFO> points;
    if (rows) {
        for (const auto& [key, row] : *rows) {
            // A new ADV_INFO has nextTime 0, which is what ends a running point cool-down.
            ADV_INFO info;
            info.deltaTime = static_cast<float>(listAt(cds, row.tezCdKey, row.tezCdIndex));
            info.maxCount = listAt(counts, row.tezCountKey, row.tezCountIndex);
            points[key] = info;
        }
    }
    // Replacing the whole map also drops points whose rows are gone; without a row table it
    // becomes empty.
    advPointCnf = std::move(points);

    // Only deltaTime is changed for the types, so a type's nextTime survives a hot fix, unlike
    // that of a point.
    advCnf[AdvType::video].deltaTime = 0;
    advCnf[AdvType::interstitial].deltaTime = db::tez_db::ad_inst_cd;
    advCnf[AdvType::banner].deltaTime = 0;
    advCnf[AdvType::custom].deltaTime = 0;
}

bool mgrAdv::hasAdv(const std::string& advName) { return getAdvDb(advName) != nullptr; }

const db_d::adv_db* mgrAdv::getAdvDb(const std::string& advName) { return db::get_adv_db(advName); }

int32_t mgrAdv::getTezRatByKey(const std::string& key, int32_t idx, int32_t defaultRate) {
    auto it = TEZ_RATIOS.find(key);
    if (it == TEZ_RATIOS.end() || idx < 0 || static_cast<size_t>(idx) >= it->second.size()) return defaultRate;
    return it->second[static_cast<size_t>(idx)];
}

int32_t mgrAdv::getMaxCount(const std::string& advName) {
    const auto* row = getAdvDb(advName);
    if (!row) return 0;
    // A point without a count key is not counted by addCount, so its saved count does not grow
    // towards this limit.
    if (!nonEmpty(row->tezCountKey)) return UNLIMITED_COUNT;
    auto it = advPointCnf.find(advName);
    // Before the first hot fix no point has a rule, so a counted point gets 0 and checkCount
    // refuses it.
    if (it == advPointCnf.end()) return 0;
    return it->second.maxCount == 0 ? UNLIMITED_COUNT : it->second.maxCount;
}

bool mgrAdv::checkCount(const std::string& advName) {
    auto it = advData.find(advName);
    int32_t count = it == advData.end() ? 0 : it->second;
    // The comparison is strict: with a maximum of 3, counts 0 to 2 pass and 3 is refused.
    return count < getMaxCount(advName);
}

void mgrAdv::addCount(const std::string& advName) {
    const auto* row = getAdvDb(advName);
    if (!row || !nonEmpty(row->tezCountKey)) return;
    ++advData[advName];
    saveRecord();
}

void mgrAdv::saveRecord() {
    // Starting from an explicit object makes an empty map save as {} rather than null.
    engine::Json j = engine::Json::object();
    for (const auto& [name, count] : advData) j[name] = count;
    FileRecord::setData(KEY_ADV_DATA, SdkStruct::dumpJson(j));
}

// Clears the counts in memory only; the saved text stays, and the next awake loads it again.
void mgrAdv::reset() {
    bSoundPaused = false;
    advData.clear();
    advCnf.clear();
    advPointCnf.clear();
    TEZ_RATIOS.clear();
    openingPanelInfo.clear();
    currCustomAdOwnerViewName.reset();
    dispatched.clear();
}
