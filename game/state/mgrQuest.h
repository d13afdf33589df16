#pragma once
// The main quest line: one current quest at a time, in id order from quest_template_db
// (consecutive ids from 1; the line ends at the first missing id). A quest's goal is
// enemies killed (type 1), a level count reached (type 2) or rewarded videos watched
// (type 3). Progress comes from the events; collecting grants the reward and moves on.
// After the last quest the line stays on it, rewarded.
//
// Handlers end with the component (isListenerValid is whether it still exists).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/state/ManagerBase.h"

namespace db_d {
struct quest_template_db;
}

class mgrQuest : public ManagerBase<mgrQuest> {
public:
    static constexpr const char* RECORD_KEY = "mgrQuest";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        int32_t questId = 0;  // below 1 reads as 1
        int32_t questTypeValue = 0;
        int32_t status = 0;  // QUEST_STATUS
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    bool isListenerValid() override { return alive(); }

    static int32_t getCurrQuestId();
    // rewarded when collected; arrived once the progress reaches the goal; else unarrived
    // (also without a row).
    static int32_t getCurrQuestStatus();
    // "progress/goal"; the progress shows the goal once the quest is no longer unarrived.
    static std::string getCurrQuestProgress();
    // Collects an arrived quest: {rewardItemId, rewardItemCount}; null otherwise.
    static std::optional<std::array<int32_t, 2>> receiveQuest();

    // The current quest's row; null (logged once) when the table has none.
    static const db_d::quest_template_db* currQuestRow();

protected:
    void onManagerStart() override;

private:
    // Shared tail of the progress handlers.
    static void afterProgress(const db_d::quest_template_db& row);
    void onMsgRoleTypeDead(const std::any& data);
    void onMsgLevelChanged();
    void onMsgAdvShowSuc();
};

inline mgrQuest::SaveInfo mgrQuest::currSaveInfo;
