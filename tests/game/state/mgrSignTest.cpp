// The sign-in calendar: seven days on the local calendar, a missed day, advance signs and
// the end of the calendar.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mgrSign.h"

using colony::test::ManagerWorld;

namespace {

const char* kTables = R"({
  "sign_db": {
    "1": {"id": "1", "pointId": "p1", "rewardItemId": "2", "rewardCount": 10},
    "2": {"id": "2", "pointId": "p2", "rewardItemId": "2", "rewardCount": 20},
    "3": {"id": "3", "pointId": "p3", "rewardItemId": "2", "rewardCount": 30},
    "4": {"id": "4", "pointId": "p4", "rewardItemId": "2", "rewardCount": 40},
    "5": {"id": "5", "pointId": "p5", "rewardItemId": "1", "rewardCount": 50},
    "6": {"id": "6", "pointId": "p6", "rewardItemId": "2", "rewardCount": 60},
    "7": {"id": "7", "pointId": "p7", "rewardItemId": "5", "rewardCount": 70}
  }
})";

constexpr double kDay = 86400;

struct mgrSignTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        start([](engine::GameObject* o) { o->addComponent<mgrSign>(); });
        watch({BASE_MSG::MSG_SIGN_SUCESS});
    }
    // Signs and checks the one reward line; "" when sign answered null.
    std::string signed_(bool advance) {
        auto r = mgrSign::sign(advance);
        frames(1);
        if (!r) return "";
        EXPECT_EQ(r->size(), 1u);
        return r->empty() ? "?" : (*r)[0].itemId + "x" + std::to_string((*r)[0].count);
    }
    void later(double seconds) { engine::WallClock::advanceSeconds(seconds); }
    int count(const std::string& id) const { return static_cast<int>(eventsOf(id).size()); }
};

TEST_F(mgrSignTest, SevenDaysOnTheLocalCalendarWithAMissedDayAndAnAdvanceSign) {
    // Day 1 (Monday 10:00).
    EXPECT_EQ(mgrSign::getCurrSignDay(), 1);
    EXPECT_TRUE(mgrSign::containNormalSign());
    EXPECT_EQ(signed_(false), "2x10");
    EXPECT_TRUE(mgrSign::isRewardedDay(1));
    EXPECT_FALSE(mgrSign::containNormalSign());
    EXPECT_EQ(signed_(false), "");  // once a day
    EXPECT_EQ(count(BASE_MSG::MSG_SIGN_SUCESS), 1);
    ASSERT_EQ(GameStatistics::commonEvents.size(), 1u);
    EXPECT_EQ(GameStatistics::commonEvents[0].id, "p1");
    EXPECT_EQ(GameStatistics::commonEvents[0].param1, "0");
    EXPECT_EQ(GameStatistics::commonEvents[0].param2, "0");

    later(kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 2);
    EXPECT_EQ(signed_(false), "2x20");

    // Three days away: the calendar does not skip days.
    later(3 * kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 3);
    EXPECT_TRUE(mgrSign::containNormalSign());
    EXPECT_EQ(signed_(false), "2x30");

    // A new local date counts, not 24 hours: 23:59 of the next day and then 00:01.
    later(kDay + 13 * 3600 + 59 * 60);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 4);
    EXPECT_EQ(signed_(false), "2x40");
    later(2 * 60);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 5);
    EXPECT_EQ(signed_(false), "1x50");

    // Advance sign on day 5: day 6's reward, once; the normal sign stays on day 5.
    GameStatistics::reset();
    EXPECT_EQ(signed_(true), "2x60");
    EXPECT_TRUE(mgrSign::isAdvanceRewarded(5));
    EXPECT_TRUE(mgrSign::isRewardedDay(6));
    EXPECT_EQ(mgrSign::currSaveInfo.signedDay, 5);
    EXPECT_EQ(signed_(true), "");
    EXPECT_TRUE(GameStatistics::commonEvents.empty());

    // Saved: after a restart the next day is 7, since 6 was taken.
    restartAll(kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 7);
    EXPECT_EQ(signed_(false), "5x70");

    // An advance sign on the last day has no next day: null, no change, no event.
    const std::string before = RecordJson::write(mgrSign::currSaveInfo);
    const int eventsBefore = count(BASE_MSG::MSG_SIGN_SUCESS);
    EXPECT_EQ(signed_(true), "");
    EXPECT_EQ(RecordJson::write(mgrSign::currSaveInfo), before);
    EXPECT_EQ(count(BASE_MSG::MSG_SIGN_SUCESS), eventsBefore);
    EXPECT_EQ(FileRecord::getData("mgrSign").value_or(""), before);

    // Past the calendar for good.
    later(kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 8);
    EXPECT_FALSE(mgrSign::containNormalSign());
    EXPECT_EQ(signed_(false), "");
    EXPECT_EQ(signed_(true), "");
}

TEST_F(mgrSignTest, AdvanceSignBeforeTheNormalSignOfTheDay) {
    EXPECT_EQ(signed_(true), "2x20");
    EXPECT_FALSE(mgrSign::isRewardedDay(1));
    EXPECT_TRUE(mgrSign::isAdvanceRewarded(1));
    EXPECT_EQ(mgrSign::getCurrSignDay(), 1);
    EXPECT_TRUE(mgrSign::containNormalSign());
    EXPECT_EQ(signed_(false), "2x10");
    EXPECT_TRUE(mgrSign::isAdvanceRewarded(1));  // kept by the normal sign
    later(kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 3);
    EXPECT_EQ(count(BASE_MSG::MSG_SIGN_SUCESS), 2);
}

TEST_F(mgrSignTest, UnreadableRecordRestartsTheCalendar) {
    EXPECT_EQ(signed_(false), "2x10");
    FileRecord::setData("mgrSign", R"({"signData": {"1": 3}})");
    restartAll(kDay);
    EXPECT_TRUE(log->contains("mgrSign.loadRecord error"));
    EXPECT_EQ(mgrSign::getCurrSignDay(), 1);
    EXPECT_TRUE(mgrSign::getSignData().empty());
}

}  // namespace
