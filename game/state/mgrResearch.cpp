/*
 * Runs timed research and turns finished entries into effect values. An id enters researchingDict
 * with an absolute completion time, may have that time moved earlier, and leaves when
 * markResearchCompleted puts it into researchedDict. Nothing here completes an entry on its own: a
 * caller asks getAllCompletedResearching for the due ids and passes them on. The layer queries and
 * the effect lookup combine the config table with researchedDict, so they change as soon as an
 * entry is marked.
 */
#include "game/state/mgrResearch.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"

namespace {
constexpr const char* kTable = "research_template_db";
}

const engine::FieldList& mgrResearch::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("researchingDict", &S::researchingDict),
        engine::field("researchedDict", &S::researchedDict),
        engine::field("currResearchLayer", &S::currResearchLayer),
    };
    return f;
}

const mgrResearch::Row* mgrResearch::row(const std::string& researchId) {
    if (!db::get_research_template_db_map()) {
        ManagerLog::missingTable(kTable);
        return nullptr;
    }
    const Row* r = db::get_research_template_db(researchId);
    if (!r) ManagerLog::missingRow(kTable, researchId);
    return r;
}

void mgrResearch::setCurrentResearchLayer(int32_t layer) {
    currSaveInfo.currResearchLayer = layer;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_LAYER_CHANGED);
    saveRecord();
}

void mgrResearch::addResearchById(const std::string& researchId) {
    // Without this check a second call would overwrite the entry and start its time over.
    if (isResearching(researchId)) return;
    const Row* r = row(researchId);
    if (!r) return;
    ResearchInfo info;
    info.researchId = researchId;
    // Widened to 64 bits before multiplying: 30 days are 2,592,000 s, and their 2,592,000,000 ms
    // exceed an int32.
    info.completeTime = Tools::nowMillisecond() + static_cast<int64_t>(r->costTime) * 1000;
    currSaveInfo.researchingDict[researchId] = info;
    saveRecord();
}

void mgrResearch::speedResearchTimeById(const std::string& researchId) {
    auto it = currSaveInfo.researchingDict.find(researchId);
    if (it == currSaveInfo.researchingDict.end()) return;
    const Row* r = row(researchId);
    if (!r) return;
    it->second.completeTime -= static_cast<int64_t>(r->speedTime) * 1000;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_COMPLETE_TIME_CHANGED, researchId);
}

int32_t mgrResearch::getResearchCompleteLeftTime(const std::string& researchId) {
    const ResearchInfo* info = getResearchingInfo(researchId);
    if (!info) return 0;
    const int64_t left = info->completeTime - Tools::nowMillisecond();
    if (left <= 0) return 0;
    // Adding 999 rounds up: 1 ms and 1000 ms both give 1, 1001 ms gives 2. A running entry
    // therefore shows 0 only when its time has come.
    return static_cast<int32_t>(std::min<int64_t>((left + 999) / 1000, INT32_MAX));
}

std::array<int32_t, 2> mgrResearch::getResearchLevelProgress(const std::string& researchId) {
    const Row* r = row(researchId);
    if (!r) return {0, 1};
    // The second number is at least 1, so it can serve as a divisor.
    return {r->typeResearchLevel, std::max(1, r->levelCount)};
}

void mgrResearch::markResearchCompleted(const std::string& researchId) {
    auto& s = currSaveInfo;
    // Done before the check below, so an id that is already researched still leaves the running
    // map, but it sends no event and opens no layer.
    if (s.researchingDict.erase(researchId) > 0) saveRecord();
    if (isResearched(researchId)) return;
    s.researchedDict[researchId] = true;
    const int32_t layer = s.currResearchLayer;
    // Asked after the entry is marked, so that this completion counts. The layer tested is the
    // open one, whichever layer the entry belongs to.
    const bool allDone = isLayerAllResearched(layer);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, researchId);
    // Comes after the item event, so listeners are sent the completion before the layer change.
    if (allDone) setCurrentResearchLayer(layer + 1);
    saveRecord();
}

std::vector<const mgrResearch::Row*> mgrResearch::getResearchDataByLayer(int32_t layerIndex) {
    std::vector<const Row*> out;
    const auto* table = db::get_research_template_db_map();
    if (!table) {
        ManagerLog::missingTable(kTable);
        return out;
    }
    // Groups by type, in the order their first rows stand in the table.
    std::vector<std::vector<const Row*>> groups;
    // Runs parallel to groups: groupTypes[i] is the type of the rows in groups[i].
    std::vector<int32_t> groupTypes;
    for (const auto& [key, r] : *table) {
        if (r.layerIndex != layerIndex) continue;
        auto at = std::find(groupTypes.begin(), groupTypes.end(), r.type);
        if (at == groupTypes.end()) {
            groupTypes.push_back(r.type);
            groups.emplace_back();
            groups.back().push_back(&r);
        } else {
            groups[static_cast<size_t>(at - groupTypes.begin())].push_back(&r);
        }
    }
    out.reserve(groups.size());
    for (auto& g : groups) {
        std::stable_sort(g.begin(), g.end(),
                         [](const Row* a, const Row* b) { return a->typeResearchLevel < b->typeResearchLevel; });
        // Starts from the highest level, which stands if the loop finds nothing open. With levels
        // 1 to 3 and only 1 done the pick is 2; with all done it is 3.
        const Row* pick = g.back();
        for (const Row* r : g) {
            // A row without an id can't be looked up and counts as not done, so its chain stops
            // there.
            if (!r->id || !isResearched(*r->id)) {
                pick = r;
                break;
            }
        }
        out.push_back(pick);
    }
    return out;
}

bool mgrResearch::isResearched(const std::string& researchId) {
    auto it = currSaveInfo.researchedDict.find(researchId);
    return it != currSaveInfo.researchedDict.end() && it->second;
}

bool mgrResearch::isResearching(const std::string& researchId) {
    return currSaveInfo.researchingDict.count(researchId) != 0;
}

const ResearchInfo* mgrResearch::getResearchingInfo(const std::string& researchId) {
    auto it = currSaveInfo.researchingDict.find(researchId);
    return it == currSaveInfo.researchingDict.end() ? nullptr : &it->second;
}

bool mgrResearch::containTimeCompltedResearch() {
    const int64_t now = Tools::nowMillisecond();
    for (const auto& [id, info] : currSaveInfo.researchingDict)
        if (info.completeTime < now) return true;
    return false;
}

std::vector<std::string> mgrResearch::getAllCompletedResearching() {
    std::vector<std::string> out;
    const int64_t now = Tools::nowMillisecond();
    for (const auto& [id, info] : currSaveInfo.researchingDict)
        if (info.completeTime < now) out.push_back(id);
    return out;
}

int32_t mgrResearch::getMaxLayerIndex() {
    const auto* table = db::get_research_template_db_map();
    if (!table || table->empty()) return 0;
    // Starting from the first row and not from 0 keeps the result right even if every layer index
    // is negative.
    int32_t m = table->begin()->second.layerIndex;
    for (const auto& [key, r] : *table) m = std::max(m, r.layerIndex);
    return m;
}

bool mgrResearch::isLayerAllResearched(int32_t layerIndex) {
    if (layerIndex < 0) return true;
    // Checking one row per type is enough, because getResearchDataByLayer returns an unfinished
    // row whenever the type has one in this layer.
    for (const Row* r : getResearchDataByLayer(layerIndex))
        if (!r->id || !isResearched(*r->id)) return false;
    return true;
}

const mgrResearch::Row* mgrResearch::getNextResearchDataByResearchId(const std::string& researchId) {
    const Row* cur = row(researchId);
    if (!cur) return nullptr;
    // row() has returned a row, so the table is known to exist here. Null comes back at the top of
    // a chain or where the next level number is missing.
    for (const auto& [key, r] : *db::get_research_template_db_map()) {
        if (r.layerIndex == cur->layerIndex && r.type == cur->type && r.typeResearchLevel == cur->typeResearchLevel + 1)
            return &r;
    }
    return nullptr;
}

int32_t mgrResearch::getEffectValueByResearchType(int32_t researchType) {
    const auto* table = db::get_research_template_db_map();
    if (!table || currSaveInfo.researchedDict.empty()) return 0;
    const Row* best = nullptr;
    for (const auto& [key, r] : *table) {
        if (r.type != researchType || !isResearched(key)) continue;
        // The highest finished level replaces the lower ones and is not added to them: level 1
        // with 10 and level 2 with 25 give 25.
        if (!best || r.typeResearchLevel > best->typeResearchLevel) best = &r;
    }
    return best ? best->typeValue : 0;
}

float mgrResearch::adaptResearchedValue(int32_t researchType, float originValue) {
    const int32_t e = getEffectValueByResearchType(researchType);
    const float ratio = static_cast<float>(e) / 100.0f;
    // For a base of 200 and e = 25, the adding types give 225, type 8 gives 200 x 0.75 = 150, and
    // the default gives 200 x 1.25 = 250.
    switch (researchType) {
        case 6:
        case 7:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return originValue + static_cast<float>(e);
        case 8:
            return originValue * (1.0f - ratio);
        case 9:
            return Tools::random(100) < e ? originValue * 2.0f : originValue;
        default:
            return originValue * (1.0f + ratio);
    }
}
