#pragma once
// The marks of one sign-in calendar day.
#include <cstdint>

#include "platform/engine/Fields.h"

struct RecordSignInfo {
    int32_t day = 0;              // written as 0; never read
    bool bRewarded = false;       // the day's reward was taken (on its day or in advance)
    bool bAdAdvanceSign = false;  // on this day the next day's reward was taken in advance
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("day", &RecordSignInfo::day),
                                         engine::field("bRewarded", &RecordSignInfo::bRewarded),
                                         engine::field("bAdAdvanceSign", &RecordSignInfo::bAdAdvanceSign)};
        return f;
    }
};
