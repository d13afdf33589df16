// The quest line: goals progressing from their events, collecting once, moving on, the
// end of the line, and the start-up refresh of a level goal.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "game/state/records/ItemChangeEvent.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/GameStatistics.h"
#include "game/state/constants/QUEST_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrQuest.h"

using colony::test::ManagerWorld;

namespace {

// Feeds game events to a line of three quests and follows its state. An event sent through the
// dispatcher raises the progress of the current quest if it fits the goal, which is kills for
// quest 1, a level for quest 2 and watched videos for quest 3. At the goal the status turns from
// unarrived to arrived, and receiveQuest then pays into mItem and moves to the next quest, or
// leaves the last one as rewarded. Some tests save a record before the manager starts, to enter
// the line at a later point.
const char* kTables = R"({
  "quest_template_db": {
    "1": {"id": "1", "pointId": 101, "type": 1, "typeValue": 2, "rewardItemId": 2, "rewardItemCount": 10},
    "2": {"id": "2", "pointId": 102, "type": 2, "typeValue": 3, "rewardItemId": 1, "rewardItemCount": 5},
    "3": {"id": "3", "pointId": 0, "type": 3, "typeValue": 2, "rewardItemId": 2, "rewardItemCount": 7}
  },
  "role_db": {
    "3001": {"id": "3001", "roleType": 5, "propertyRatio": 1},
    "2001": {"id": "2001", "roleType": 2, "propertyRatio": 1}
  }
})";

struct mgrQuestTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
    }
    void begin() {
        start([](engine::GameObject* o) { o->addComponent<mgrQuest>(); }, true);
        watch({BASE_MSG::MSG_QUEST_PROGRESS_CHANGED, BASE_MSG::MSG_QUEST_STATUS_CHANGED, BASE_MSG::MSG_QUEST_CHANGED});
    }
    // The event arrives at the next pump; the quest's own events at the one after.
    void send(const char* id, std::any payload = {}) {
        MavEventDispatcher::DispatchEvent(id, std::move(payload));
        frames(2);
    }
    // The first entry is the dead role's id; its roleType in role_db decides whether the kill
    // counts, 5 for 3001 as against 2 for 2001.
    void kill(const std::string& roleId) {
        send(BASE_MSG::MSG_ROLE_TYPE_DEAD, std::vector<std::string>{roleId, "7"});
    }
    // Writes the level under the current stage's key without sending an event, so a running quest
    // does not notice until a level event is sent.
    void setLevel(int32_t levelId) {
        mgrGame::currSaveInfo.stage2LevelIdDict[std::to_string(mgrGame::currSaveInfo.stageId)] = levelId;
    }
    static int32_t coins() { return mItem::Inst->getItemAmount("2"); }
    static int32_t diamonds() { return mItem::Inst->getItemAmount("1"); }
};

TEST_F(mgrQuestTest, KillGoalCountsEnemiesOnlyWhileUnarrivedThenCollectsOnceAndMovesOn) {
    begin();
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 1);
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "0/2");

    kill("2001");                                 // a feed ant is no enemy
    send(BASE_MSG::ADV_SHOW_SUC);                 // a video does not count for a kill goal
    send(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);  // nor a level change
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "0/2");

    kill("3001");
    EXPECT_EQ(eventIds(), std::vector<std::string>{BASE_MSG::MSG_QUEST_PROGRESS_CHANGED});
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::unarrived);
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "1/2");
    EXPECT_EQ(mgrQuest::receiveQuest(), std::nullopt);

    events.clear();
    kill("3001");
    // The kill that meets the goal sends two events, progress before status.
    EXPECT_EQ(eventIds(),
              (std::vector<std::string>{BASE_MSG::MSG_QUEST_PROGRESS_CHANGED, BASE_MSG::MSG_QUEST_STATUS_CHANGED}));
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "2/2");

    events.clear();
    kill("3001");  // arrived: no more counting
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, 2);

    // A restart keeps the arrived quest.
    restartAll(10);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);

    // This has to precede receiveQuest: moving to quest 2 checks the level at once, and a high one
    // would make it arrive immediately.
    setLevel(0);  // quest 2 needs a level count of 3
    const int32_t coinsBefore = coins();
    GameStatistics::reset();
    auto reward = mgrQuest::receiveQuest();
    ASSERT_TRUE(reward);
    EXPECT_EQ(*reward, (std::array<int32_t, 2>{2, 10}));
    EXPECT_EQ(coins(), coinsBefore + 10);
    // One event belongs to the collected quest, with its pointId 101 and parameter 2, the other to
    // the quest now starting, with 102 and parameter 1.
    ASSERT_EQ(GameStatistics::commonEvents.size(), 2u);
    EXPECT_EQ(GameStatistics::commonEvents[0].id, "101");
    EXPECT_EQ(GameStatistics::commonEvents[0].param1, "2");
    EXPECT_EQ(GameStatistics::commonEvents[1].id, "102");
    EXPECT_EQ(GameStatistics::commonEvents[1].param1, "1");
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 2);
    // The new quest is given the present check level as its value right away, without waiting for
    // a level event.
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, mgrGame::getQuestCheckLevelId());
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::unarrived);
    EXPECT_EQ(mgrQuest::receiveQuest(), std::nullopt);
    EXPECT_EQ(coins(), coinsBefore + 10);

    // Saved: the next run is on quest 2.
    restartAll(10);
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 2);
}

// The collected reward flies to its counter: its item change asks for the flying icon.
TEST_F(mgrQuestTest, TheCollectedRewardFliesToItsCounter) {
    begin();
    kill("3001");
    kill("3001");
    ASSERT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);
    std::vector<std::string> changes;
    // The listener is added after the kills and captures a local vector by reference, so the
    // queued events have to be pumped before the test ends.
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [&](const std::any& p) {
        // The payload is a pointer to the event, held in std::any. This form of any_cast gives
        // null for another type rather than throwing.
        if (const auto* e = std::any_cast<ItemChangeEvent*>(&p))
            changes.push_back((*e)->itemId + ((*e)->bFlyEff ? " flies" : " stays"));
    });
    ASSERT_TRUE(mgrQuest::receiveQuest());
    frames(1);
    EXPECT_EQ(changes, std::vector<std::string>{"2 flies"});
}

TEST_F(mgrQuestTest, LevelGoalFollowsTheLevelEventsAndAMetGoalArrivesAtOnce) {
    // The record names just the quest; value and status start from their defaults.
    FileRecord::setData("mgrQuest", R"({"questId": 2})");
    begin();
    setLevel(0);
    send(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, mgrGame::getQuestCheckLevelId());
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::unarrived);

    setLevel(5);
    events.clear();
    // A different event from the one above: both make a level goal read the level again.
    send(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, mgrGame::getQuestCheckLevelId());
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);
    EXPECT_EQ(eventIds(),
              (std::vector<std::string>{BASE_MSG::MSG_QUEST_PROGRESS_CHANGED, BASE_MSG::MSG_QUEST_STATUS_CHANGED}));
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "3/3");

    const int32_t before = diamonds();
    ASSERT_TRUE(mgrQuest::receiveQuest());
    EXPECT_EQ(diamonds(), before + 5);
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 3);
}

TEST_F(mgrQuestTest, MetLevelGoalOfTheNextQuestHasOnlyTheQuestChangedEvent) {
    FileRecord::setData("mgrQuest", R"({"questId": 1, "questTypeValue": 2, "status": 1})");
    begin();
    setLevel(9);
    ASSERT_TRUE(mgrQuest::receiveQuest());
    frames(1);
    // The status event is for quest 1 becoming rewarded. Quest 2 is already met when it becomes
    // current and sends no progress or status event, so a listener has to read its status on
    // MSG_QUEST_CHANGED.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{BASE_MSG::MSG_QUEST_STATUS_CHANGED, BASE_MSG::MSG_QUEST_CHANGED}));
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 2);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);
    EXPECT_EQ(mgrQuest::getCurrQuestProgress(), "3/3");
}

TEST_F(mgrQuestTest, StartRefreshesAStoredLevelGoal) {
    FileRecord::setData("mgrQuest", R"({"questId": 2, "questTypeValue": 0, "status": 0})");
    // begin() is not used because the level has to be set before mgrQuest starts. The stored value
    // of 0 is then out of date, and starting alone, without a level event, brings it up.
    startInventory(true);
    setLevel(7);
    mainObject()->addComponent<mgrQuest>();
    frames(1);
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, mgrGame::getQuestCheckLevelId());
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);
}

TEST_F(mgrQuestTest, VideoGoalAndTheLastQuestStaysRewardedAcrossARestart) {
    FileRecord::setData("mgrQuest", R"({"questId": 3})");
    begin();
    kill("3001");
    EXPECT_EQ(mgrQuest::currSaveInfo.questTypeValue, 0);
    // The payloads name different points, and both videos count toward the goal of 2.
    send(BASE_MSG::ADV_SHOW_SUC, std::string("any_point"));
    send(BASE_MSG::ADV_SHOW_SUC, std::string("other_point"));
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::arrived);

    const int32_t before = coins();
    events.clear();
    auto reward = mgrQuest::receiveQuest();
    ASSERT_TRUE(reward);
    EXPECT_EQ((*reward)[1], 7);
    frames(1);
    // No MSG_QUEST_CHANGED here: with no quest after 3 the id stays and the status becomes
    // rewarded.
    EXPECT_EQ(eventIds(), std::vector<std::string>{BASE_MSG::MSG_QUEST_STATUS_CHANGED});
    EXPECT_TRUE(GameStatistics::commonEvents.empty());  // pointId 0
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 3);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::rewarded);

    restartAll(60);
    send(BASE_MSG::ADV_SHOW_SUC);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::rewarded);
    EXPECT_EQ(mgrQuest::receiveQuest(), std::nullopt);
    EXPECT_EQ(coins(), before + 7);
}

TEST_F(mgrQuestTest, UnreadableRecordRestartsTheLine) {
    // questId holds text where a number is expected, so loading fails and falls back to quest 1.
    FileRecord::setData("mgrQuest", R"({"questId": "three"})");
    begin();
    EXPECT_TRUE(log->contains("mgrQuest.loadRecord error"));
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 1);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::unarrived);
}

}  // namespace
