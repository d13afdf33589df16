#pragma once
// The research tree: running entries (with their completion stamp in wall-clock
// milliseconds), completed entries and the open layer. Entries come in chains by type,
// one row per level; a layer shows per type the chain's first row not yet done (its last
// row once all are done). Completing every shown row of the open layer opens the next.
//
// An entry runs from addResearchById until markResearchCompleted, also after its stamp
// has passed (the research dialog collects due entries and completes them). Other code
// applies a type's effect to its base values through adaptResearchedValue.
//
// Events, all queued: "MSG_RESEARCH_ITEM_COMPLETED" (id text), "MSG_RESEARCH_LAYER_CHANGED"
// (no payload), "MSG_RESEARCH_COMPLETE_TIME_CHANGED" (id text).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "game/state/ManagerBase.h"
#include "game/state/records/StateRecords.h"

class mgrResearch : public ManagerBase<mgrResearch> {
public:
    static constexpr const char* RECORD_KEY = "mgrResearch";

    struct SaveInfo {
        std::map<std::string, ResearchInfo> researchingDict;
        std::map<std::string, bool> researchedDict;
        int32_t currResearchLayer = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    using Row = db_d::research_template_db;

    static int32_t getCurrentResearchLayer() { return currSaveInfo.currResearchLayer; }
    // Sets the layer, queues "MSG_RESEARCH_LAYER_CHANGED", saves.
    static void setCurrentResearchLayer(int32_t layer);

    // Starts an entry: completes costTime seconds from now. Nothing when it is already
    // running or has no row.
    static void addResearchById(const std::string& researchId);
    // Moves a running entry's completion speedTime seconds earlier (possibly into the
    // past), saves and queues "MSG_RESEARCH_COMPLETE_TIME_CHANGED".
    static void speedResearchTimeById(const std::string& researchId);
    // Whole seconds left, rounded up; 0 when not running or already due.
    static int32_t getResearchCompleteLeftTime(const std::string& researchId);
    // {typeResearchLevel, max(1, levelCount)}; {0, 1} without a row.
    static std::array<int32_t, 2> getResearchLevelProgress(const std::string& researchId);
    // Leaves the running map (saving) and, when not done yet, marks it done, queues
    // "MSG_RESEARCH_ITEM_COMPLETED" and opens the next layer once the open one is done.
    static void markResearchCompleted(const std::string& researchId);
    // The front rows of a layer, one per type in the order the types first appear in the
    // table; empty when the layer has no rows.
    static std::vector<const Row*> getResearchDataByLayer(int32_t layerIndex);
    static bool isResearched(const std::string& researchId);
    static bool isResearching(const std::string& researchId);
    static const ResearchInfo* getResearchingInfo(const std::string& researchId);
    // Whether some running entry is due.
    static bool containTimeCompltedResearch();
    // The running entries that are due, in the running map's order.
    static std::vector<std::string> getAllCompletedResearching();
    static int32_t getMaxLayerIndex();
    // True for a negative layer and for a layer without rows.
    static bool isLayerAllResearched(int32_t layerIndex);
    // The first row of the same layer and type one level higher.
    static const Row* getNextResearchDataByResearchId(const std::string& researchId);
    // typeValue of the highest done level of the type, over all layers; 0 when none.
    static int32_t getEffectValueByResearchType(int32_t researchType);
    // The type's effect applied to a base value (single precision): most types raise it
    // by e percent, 6, 7 and 11 to 15 add e, 8 lowers it by e percent, 9 doubles it with a
    // chance of e percent.
    static float adaptResearchedValue(int32_t researchType, float originValue);

    // Start-up: the loaded record is saved back at once.
    static void afterLoadRecord() { saveRecord(); }

private:
    static const Row* row(const std::string& researchId);
};

inline mgrResearch::SaveInfo mgrResearch::currSaveInfo;
