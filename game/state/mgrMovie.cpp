/*
 * Names the saved fields of the movie record and corrects its stage after loading.
 */
#include "game/state/mgrMovie.h"

#include <algorithm>

const engine::FieldList& mgrMovie::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("stageId", &S::stageId),
        engine::field("unlockedStageIdDict", &S::unlockedStageIdDict),
    };
    return f;
}

void mgrMovie::afterLoadRecord() {
    // The default 0 becomes 1; a stored 5 stays 5.
    currSaveInfo.stageId = std::max(1, currSaveInfo.stageId);
    saveRecord();
}
