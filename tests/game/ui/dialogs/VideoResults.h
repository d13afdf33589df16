#pragma once
// Video results that must leave an offer dialog as it was: the ad-point manager's failure
// event, and a video the player skipped (the channel's result with code 0, taken by the
// ad-point manager, which then sends the failure itself). And what a grant would change:
// the save record, without its change counter.
#include <string>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/SdkStructResults.h"
#include "game/channel/mgrAdv.h"

namespace colony::test::video {

inline AdvUserData userData(const std::string& advName, const std::string& param) {
    AdvUserData d;
    d.advName = advName;
    if (!param.empty()) d.param = param;
    return d;
}

inline void fail(const std::string& advName, const std::string& param = {}) {
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, userData(advName, param));
}

// Needs an adv_db row of the point.
inline void skip(const std::string& advName, const std::string& param = {}) {
    SdkStruct::R_openAdvResult r;
    r.code = 0;
    r.userData = userData(advName, param).toJsonText();
    r.msg = std::string("skipped");
    mgrAdv::onAdvShowResult_V6(r);
}

// adv_db rows of video points, as a JSON table.
inline std::string videoRows(std::initializer_list<const char*> names) {
    std::string rows;
    for (const char* n : names)
        rows += std::string(rows.empty() ? "" : ",") + "\"" + n + "\": {\"advName\": \"" + n +
                "\", \"advType\": \"video\", \"defaultRate\": 100}";
    return "{\"adv_db\": {" + rows + "}}";
}

inline std::string savedState() {
    if (!FileRecord::record) return "no record";
    std::string out;
    for (const auto& [k, v] : *FileRecord::record)
        if (k != FileRecord::RECORD_AGE_KEY) out += k + "=" + v + "\n";
    return out;
}

}  // namespace colony::test::video
