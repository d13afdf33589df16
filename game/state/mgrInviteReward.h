#pragma once
// The number of players the player invited successfully, as the channel reports it, and
// the invitation rewards (invite_reward_db rows) collected.
//
// Handlers end with the component (isListenerValid is whether it still exists).
#include <cstdint>
#include <map>
#include <string>

#include "game/state/ManagerBase.h"

namespace SdkStruct {
struct R_QueryShareResult;
}

class mgrInviteReward : public ManagerBase<mgrInviteReward> {
public:
    static constexpr const char* RECORD_KEY = "mgrInviteReward";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        int32_t invitedSucCount = 0;
        std::map<std::string, bool> rewardDict;  // invite_reward_db id -> collected
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    bool isListenerValid() override { return alive(); }

    static int32_t getInvitedSucCount() { return currSaveInfo.invitedSucCount; }
    static void addInvitedSucCount(int32_t delta);
    static bool isReceivedReward(const std::string& inviteId);
    // Grants the row's reward once, when at least its inviteCount players were invited:
    // records it, saves, queues "MSG_RECEIVE_INVITE_REWARD_SUC". False when already
    // collected, not yet earned or without a row.
    static bool receiveReward(const std::string& inviteId);

    // A share-count reply: the count is replaced by `result` when the reply succeeded
    // (code 1) with a result above 0.
    static void onMsgSdkQueryShareResult(const SdkStruct::R_QueryShareResult& r);

protected:
    void onManagerStart() override;
};

inline mgrInviteReward::SaveInfo mgrInviteReward::currSaveInfo;
