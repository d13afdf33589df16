/*
 * Keeps the count of successful invitations and pays out the rewards that depend on it. The count
 * comes from share-result events, which onManagerStart routes to onMsgSdkQueryShareResult, or from
 * addInvitedSucCount. receiveReward compares it with the row's inviteCount and notes the collected
 * id in rewardDict, which isReceivedReward reads. Collecting does not use up invitations.
 */
#include "game/state/mgrInviteReward.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/R_QueryShareResult.h"
#include "game/state/mItem.h"

const engine::FieldList& mgrInviteReward::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("invitedSucCount", &S::invitedSucCount),
        engine::field("rewardDict", &S::rewardDict),
    };
    return f;
}

void mgrInviteReward::onManagerStart() {
    // The payload may hold the struct itself or a pointer to it; a null pointer ends in the error
    // branch like a foreign type.
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, this, [](const std::any& data) {
        if (const auto* r = MavEventDispatcher::payloadAs<SdkStruct::R_QueryShareResult>(data))
            onMsgSdkQueryShareResult(*r);
        else if (const auto* p = MavEventDispatcher::payloadAs<const SdkStruct::R_QueryShareResult*>(data); p && *p)
            onMsgSdkQueryShareResult(**p);
        else
            engine::Log::error("mgrInviteReward.onMsgSdkQueryShareResult: payload is no share result");
    });
}

void mgrInviteReward::addInvitedSucCount(int32_t delta) {
    currSaveInfo.invitedSucCount += delta;
    saveRecord();
}

bool mgrInviteReward::isReceivedReward(const std::string& inviteId) {
    auto it = currSaveInfo.rewardDict.find(inviteId);
    // The entry must also be true; a stored false still counts as not collected.
    return it != currSaveInfo.rewardDict.end() && it->second;
}

bool mgrInviteReward::receiveReward(const std::string& inviteId) {
    if (isReceivedReward(inviteId)) return false;
    const auto* row = db::get_invite_reward_db_map() ? db::get_invite_reward_db(inviteId) : nullptr;
    if (!row) {
        ManagerLog::missingRow("invite_reward_db", inviteId);
        return false;
    }
    // With inviteCount 3, a count of 2 is refused and 3 is enough.
    if (currSaveInfo.invitedSucCount < row->inviteCount) return false;
    if (mItem::Inst)
        mItem::Inst->addItem(row->rewardItemId.value_or(""), row->rewardCount, -1, 0, false);
    else
        engine::Log::error("mgrInviteReward.receiveReward: no inventory");
    currSaveInfo.rewardDict[inviteId] = true;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC);
    return true;
}

void mgrInviteReward::onMsgSdkQueryShareResult(const SdkStruct::R_QueryShareResult& r) {
    engine::Log::info("mgrInviteReward.onMsgSdkQueryShareResult==result=" + std::to_string(r.result));
    // A reply of 0 leaves the stored count alone instead of wiping it.
    if (r.code != 1 || r.result <= 0) return;
    // Assigned, not added, so the same reply arriving twice changes nothing.
    currSaveInfo.invitedSucCount = r.result;
    engine::Log::info("mgrInviteReward.onMsgSdkQueryShareResult==result1=" + std::to_string(r.result));
    saveRecord();
}
