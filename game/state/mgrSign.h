#pragma once
// The daily sign-in calendar. On each new local day the next calendar day (a sign_db row,
// from 1) can be claimed once; after a rewarded video the following day's reward can be
// taken in advance, and the calendar then skips that day. The calendar does not restart:
// once the due day passes the last row, sign() answers null for good.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/state/ManagerBase.h"
#include "game/state/records/ItemInfo.h"
#include "game/state/records/RecordSignInfo.h"

class mgrSign : public ManagerBase<mgrSign> {
public:
    static constexpr const char* RECORD_KEY = "mgrSign";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        int32_t signedDay = 0;   // day claimed by the last normal sign
        int64_t signedTime = 0;  // second of the last normal sign
        std::map<std::string, RecordSignInfo> signData;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    static std::map<std::string, RecordSignInfo>& getSignData() { return currSaveInfo.signData; }
    // The day due now: signedDay while the last normal sign was today; else the next day,
    // or the one after it when the next day was taken in advance.
    static int32_t getCurrSignDay();
    static bool isRewardedDay(int32_t signDay);
    static bool isAdvanceRewarded(int32_t signDay);
    // Claims the due day (normal) or the day after it (advance): a list of one reward line
    // for the caller to grant; null, with no change and no event, when the day is beyond
    // the calendar, already taken, or its reward row is missing.
    static std::optional<std::vector<ItemInfo>> sign(bool bAdvanceSign);
    // The due day is within the first 7 and not yet rewarded.
    static bool containNormalSign();

    static constexpr int32_t CALENDAR_DAYS = 7;
};

inline mgrSign::SaveInfo mgrSign::currSaveInfo;
