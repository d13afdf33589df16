/*
 * Pairs the members of four small records with text keys, so that code holding a field list can
 * walk a record without naming its members. Each list is a function-local static, built on the
 * first call and then shared by reference.
 */
#include "game/state/records/StateRecords.h"

const engine::FieldList& ResearchInfo::fieldList() {
    // A member added to the struct stays out of the list until it gets an entry here.
    static const engine::FieldList f{engine::field("researchId", &ResearchInfo::researchId),
                                     engine::field("completeTime", &ResearchInfo::completeTime)};
    return f;
}

const engine::FieldList& OfflineRewardInfo::fieldList() {
    static const engine::FieldList f{engine::field("rewardCount", &OfflineRewardInfo::rewardCount),
                                     engine::field("rewardMinute", &OfflineRewardInfo::rewardMinute)};
    return f;
}

const engine::FieldList& RecordBuildingInfo::fieldList() {
    // The key texts repeat the members' spelling, "droped" included; correcting one changes the
    // name the field is listed under.
    static const engine::FieldList f{
        engine::field("dropedEggIndexDict", &RecordBuildingInfo::dropedEggIndexDict),
        engine::field("unlockedAntIndexDict", &RecordBuildingInfo::unlockedAntIndexDict),
        engine::field("buildingIndexCompleteTimeDict", &RecordBuildingInfo::buildingIndexCompleteTimeDict)};
    return f;
}

const engine::FieldList& RecordDiamondTreeInfo::fieldList() {
    static const engine::FieldList f{engine::field("downItemId", &RecordDiamondTreeInfo::downItemId),
                                     engine::field("currDiamondCount", &RecordDiamondTreeInfo::currDiamondCount),
                                     engine::field("maxDiamondCount", &RecordDiamondTreeInfo::maxDiamondCount),
                                     engine::field("goldTreeIndex", &RecordDiamondTreeInfo::goldTreeIndex),
                                     engine::field("lastGenDiamondTime", &RecordDiamondTreeInfo::lastGenDiamondTime)};
    return f;
}
