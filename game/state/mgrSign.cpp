/*
 * Keeps the sign-in record and decides which day is open. getCurrSignDay derives that day from the
 * last normal sign, and sign() either takes it or, as an advance sign, takes the day after it. An
 * advance sign marks the following day as rewarded, which is what later makes getCurrSignDay skip
 * it. The reward is returned to the caller and not added to an inventory here.
 */
#include "game/state/mgrSign.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/channel/GameStatistics.h"

namespace {

// Looks up without inserting, so asking about a day leaves no empty entry in the saved record.
const RecordSignInfo* dayInfo(int32_t day) {
    const auto& m = mgrSign::currSaveInfo.signData;
    auto it = m.find(std::to_string(day));
    return it == m.end() ? nullptr : &it->second;
}

const db_d::sign_db* signRow(int32_t day) {
    const auto* row = db::get_sign_db(std::to_string(day));
    if (!row) ManagerLog::missingRow("sign_db", std::to_string(day));
    return row;
}

}  // namespace

const engine::FieldList& mgrSign::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("signedDay", &S::signedDay),
        engine::field("signedTime", &S::signedTime),
        engine::field("signData", &S::signData),
    };
    return f;
}

int32_t mgrSign::getCurrSignDay() {
    const auto& s = currSaveInfo;
    if (Tools::isOneDay(Tools::nowSecond(), s.signedTime)) return s.signedDay;
    // With signedDay 3 from an earlier date the open day is 4, or 5 if day 4 was already taken in
    // advance. Missed dates do not move it on.
    return isRewardedDay(s.signedDay + 1) ? s.signedDay + 2 : s.signedDay + 1;
}

bool mgrSign::isRewardedDay(int32_t signDay) {
    const auto* d = dayInfo(signDay);
    return d && d->bRewarded;
}

bool mgrSign::isAdvanceRewarded(int32_t signDay) {
    const auto* d = dayInfo(signDay);
    return d && d->bAdAdvanceSign;
}

std::optional<std::vector<ItemInfo>> mgrSign::sign(bool bAdvanceSign) {
    const auto* table = db::get_sign_db_map();
    if (!table) {
        ManagerLog::missingTable("sign_db");
        return std::nullopt;
    }
    const int32_t d = getCurrSignDay();
    if (d > static_cast<int32_t>(table->size())) return std::nullopt;
    // The two kinds are barred by separate flags of the same day, so one normal and one advance
    // sign can both succeed.
    if (bAdvanceSign ? isAdvanceRewarded(d) : isRewardedDay(d)) return std::nullopt;
    // An advance sign on the last day has no next day to take.
    const auto* row = signRow(bAdvanceSign ? d + 1 : d);
    // Checked before signData is touched, because operator[] below creates entries.
    if (!row) return std::nullopt;

    auto& s = currSaveInfo;
    RecordSignInfo& today = s.signData[std::to_string(d)];
    if (bAdvanceSign) {
        // signedDay and signedTime stay unchanged, so the normal sign of day d remains open if it
        // was not taken yet.
        s.signData[std::to_string(d + 1)].bRewarded = true;
        today.bAdAdvanceSign = true;
    } else {
        today.bRewarded = true;
        // With these two set, getCurrSignDay returns d for the rest of the date and a second
        // normal sign is refused.
        s.signedDay = d;
        s.signedTime = Tools::nowSecond();
    }
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_SIGN_SUCESS);
    if (!bAdvanceSign) GameStatistics::statisCommonEvent(row->pointId.value_or(""), "0", "0");

    ItemInfo line;
    line.itemId = row->rewardItemId.value_or("");
    line.count = row->rewardCount;
    return std::vector<ItemInfo>{line};
}

bool mgrSign::containNormalSign() {
    const int32_t d = getCurrSignDay();
    return d <= CALENDAR_DAYS && !isRewardedDay(d);
}
