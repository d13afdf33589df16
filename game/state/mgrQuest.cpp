/*
 * Tracks one quest from progress to reward. The event handlers share a pattern: they leave unless
 * the stored status is unarrived and the row has their type, update questTypeValue, then hand over
 * to afterProgress, which queues the events and saves. receiveQuest pays an arrived quest and sets
 * up the next id. Types 1 and 3 count events, while type 2 copies a value from mgrGame and can
 * therefore be read afresh at start.
 */
#include "game/state/mgrQuest.h"

#include <vector>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/GameStatistics.h"
#include "game/state/constants/QUEST_STATUS.h"
#include "game/state/constants/QUEST_TYPE.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"

namespace {

// Quiet lookup without a log entry. receiveQuest probes the id after the current one with it, and
// a missing row there is the normal end of the line.
const db_d::quest_template_db* questRow(int32_t id) {
    if (!db::get_quest_template_db_map()) return nullptr;
    return db::get_quest_template_db(std::to_string(id));
}

}  // namespace

const engine::FieldList& mgrQuest::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("questId", &S::questId),
        engine::field("questTypeValue", &S::questTypeValue),
        engine::field("status", &S::status),
    };
    return f;
}

const db_d::quest_template_db* mgrQuest::currQuestRow() {
    if (!db::get_quest_template_db_map()) {
        ManagerLog::missingTable("quest_template_db");
        return nullptr;
    }
    const int32_t id = getCurrQuestId();
    const auto* row = questRow(id);
    if (!row) ManagerLog::missingRow("quest_template_db", std::to_string(id));
    return row;
}

void mgrQuest::onManagerStart() {
    auto& s = currSaveInfo;
    // A type 2 goal may have been reached without this record noticing, so its value is read again
    // here. Types 1 and 3 have no such source and keep their saved count. A record with questId
    // still 0 is left as it is.
    if (s.questId >= 1 && s.status == QUEST_STATUS::unarrived) {
        const auto* row = questRow(s.questId);
        if (row && row->type == QUEST_TYPE::type_2) {
            s.questTypeValue = mgrGame::getQuestCheckLevelId();
            s.status = s.questTypeValue >= row->typeValue ? QUEST_STATUS::arrived : QUEST_STATUS::unarrived;
        }
    }
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, this,
                                      [this](const std::any& d) { onMsgRoleTypeDead(d); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED, this, [this] { onMsgLevelChanged(); });
    // Shares the handler of the event above; running it for both does no harm, because the value
    // is assigned and not added.
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED, this,
                                      [this] { onMsgLevelChanged(); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this] { onMsgAdvShowSuc(); });
}

int32_t mgrQuest::getCurrQuestId() { return std::max(currSaveInfo.questId, 1); }

int32_t mgrQuest::getCurrQuestStatus() {
    // Tested first because a collected quest usually still has its progress at the goal and would
    // otherwise read as arrived again, which would let receiveQuest pay twice.
    if (currSaveInfo.status == QUEST_STATUS::rewarded) return QUEST_STATUS::rewarded;
    const auto* row = currQuestRow();
    // Worked out from the progress and not from the stored status, so it follows the typeValue now
    // in the table.
    if (row && currSaveInfo.questTypeValue >= row->typeValue) return QUEST_STATUS::arrived;
    return QUEST_STATUS::unarrived;
}

std::string mgrQuest::getCurrQuestProgress() {
    const auto* row = currQuestRow();
    const int32_t goal = row ? row->typeValue : 0;
    // Hides overshoot: a type 2 quest with goal 5 and value 7 shows "5/5" once it has arrived.
    // Without a row the goal is 0.
    const int32_t progress = currSaveInfo.status != QUEST_STATUS::unarrived ? goal : currSaveInfo.questTypeValue;
    return Format::format("{0}/{1}", progress, goal);
}

void mgrQuest::afterProgress(const db_d::quest_template_db& row) {
    auto& s = currSaveInfo;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUEST_PROGRESS_CHANGED);
    // The handlers return early once the status is no longer unarrived, so they bring a quest
    // through this branch a single time. The progress event is queued ahead of the status event.
    if (s.questTypeValue >= row.typeValue) {
        s.status = QUEST_STATUS::arrived;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUEST_STATUS_CHANGED);
    }
    saveRecord();
}

void mgrQuest::onMsgRoleTypeDead(const std::any& data) {
    if (currSaveInfo.status != QUEST_STATUS::unarrived) return;
    const auto* row = currQuestRow();
    if (!row || row->type != QUEST_TYPE::type_1) return;
    // The first text of the payload is used as the role_db key; a payload of another type or an
    // empty list is ignored.
    const auto* texts = MavEventDispatcher::payloadAs<std::vector<std::string>>(data);
    if (!texts || texts->empty()) return;
    const auto* role = db::get_role_db_map() ? db::get_role_db((*texts)[0]) : nullptr;
    if (!role) {
        ManagerLog::missingRow("role_db", (*texts)[0]);
        return;
    }
    if (role->roleType != ROLE_TYPE::ENEMY) return;
    currSaveInfo.questTypeValue += 1;
    afterProgress(*row);
}

void mgrQuest::onMsgLevelChanged() {
    if (currSaveInfo.status != QUEST_STATUS::unarrived) return;
    const auto* row = currQuestRow();
    if (!row || row->type != QUEST_TYPE::type_2) return;
    // Assigned, not added, so the value can also go down while the quest is unarrived.
    currSaveInfo.questTypeValue = mgrGame::getQuestCheckLevelId();
    afterProgress(*row);
}

void mgrQuest::onMsgAdvShowSuc() {
    if (currSaveInfo.status != QUEST_STATUS::unarrived) return;
    const auto* row = currQuestRow();
    if (!row || row->type != QUEST_TYPE::type_3) return;
    currSaveInfo.questTypeValue += 1;
    afterProgress(*row);
}

std::optional<std::array<int32_t, 2>> mgrQuest::receiveQuest() {
    if (getCurrQuestStatus() != QUEST_STATUS::arrived) return std::nullopt;
    const auto* row = currQuestRow();
    if (!row) return std::nullopt;
    auto& s = currSaveInfo;
    const std::array<int32_t, 2> reward{row->rewardItemId, row->rewardItemCount};
    if (mItem::Inst)
        mItem::Inst->addItem(std::to_string(row->rewardItemId), row->rewardItemCount, -1, 0, true);
    else
        engine::Log::error("mgrQuest.receiveQuest: no inventory");

    // Set before the next row is looked up. If there is none, this status stays and a second call
    // is refused at the top.
    s.status = QUEST_STATUS::rewarded;
    if (row->pointId != 0) GameStatistics::statisCommonEvent(std::to_string(row->pointId), "2", "0");
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUEST_STATUS_CHANGED);

    // Built on getCurrQuestId, so a record with questId 0 counts as quest 1 and moves on to 2.
    const int32_t nextId = getCurrQuestId() + 1;
    if (const auto* next = questRow(nextId)) {
        if (next->pointId != 0) GameStatistics::statisCommonEvent(std::to_string(next->pointId), "1", "0");
        s.questId = nextId;
        // A type 2 quest starts from the value already reached and may arrive at once: with a
        // value of 12 and a goal of 10 it can be collected immediately. The other types start from
        // 0.
        s.questTypeValue = next->type == QUEST_TYPE::type_2 ? mgrGame::getQuestCheckLevelId() : 0;
        s.status = s.questTypeValue >= next->typeValue ? QUEST_STATUS::arrived : QUEST_STATUS::unarrived;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUEST_CHANGED);
    }
    saveRecord();
    return reward;
}
