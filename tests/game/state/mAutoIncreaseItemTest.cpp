// Timed refills: intervals with carried remainders and caps, caps read from another item,
// spending at the cap, the daily top-up, pauses around videos, bad rows and the lock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "StateWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/ManagerBase.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/mItem.h"
#include "game/state/records/ItemChangeEvent.h"

using colony::test::StateWorld;

namespace {

// Serves as the registering owner for typed event subscriptions. It answers valid for its whole
// life, and it is declared inside a test, so the lambda beside it can capture that test's locals.
struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
};

// Refills are worked out when an amount is read, not by a running timer. The tests therefore write
// stored records, start the inventory, move the wall clock, and let the next getItemAmount do the
// granting.
struct Refills : StateWorld {
    mItem& items() { return *mItem::Inst; }
    mAutoIncreaseItem& refills() { return *mAutoIncreaseItem::Inst; }
    // The row's stored time, from which its current interval is counted. at() throws for an id
    // without a row, so a missing row fails the test and is not quietly created.
    int64_t clock(const std::string& id) { return refills().m_data.at(id).time; }
    // Both store helpers write the saved text only. A running manager does not pick it up, so call
    // them before startInventory or restart.
    void storeItems(const std::string& json) { FileRecord::setData(mItem::RECORD_KEY, json); }
    void storeClocks(const std::string& json) { FileRecord::setData(mAutoIncreaseItem::RECORD_KEY, json); }
    // Builds a clock record with a single row: clockOf("6", 1000) gives
    // {"6":{"time":1000,"added":0}}.
    static std::string clockOf(const std::string& id, int64_t t) {
        return R"({")" + id + R"(":{"time":)" + std::to_string(t) + R"(,"added":0}})";
    }
    static void wait(double s) { engine::WallClock::advanceSeconds(s); }
};

TEST_F(Refills, IntervalsAddUnitsCarryTheRemainderAndStopAtTheCap) {
    // Item 6 gains 1 unit per 60 s up to 5, and each round starts from 2 units. After 150 s two
    // full intervals give 4, and the clock moves 120 s forward, leaving 30 s running. After 600 s
    // ten units are due but only three fit, and the excess time is dropped.
    struct Case {
        const char* name;
        int64_t clockAgo;  // seconds before now; negative = in the future
        int32_t amount;
        int64_t clockAfterAgo;
    } cases[] = {
        {"150 s: two units, 30 s carried", 150, 4, 30},
        {"10 minutes: capped, clock now", 600, 5, 0},
        {"59 s: nothing due", 59, 2, 59},
        {"clock set back: nothing until it is reached", -100, 2, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeItems(R"({"6":{"amount":2,"bRepeated":false}})");
        storeClocks(clockOf("6", now() - c.clockAgo));
        startInventory();
        EXPECT_EQ(items().getItemAmount("6"), c.amount);
        EXPECT_EQ(clock("6"), now() - c.clockAfterAgo);
        EXPECT_EQ(items().getItemAmount("6", true), c.amount) << "a read without refresh sees the stored amount";
        // Tear the inventory down and clear the handle, so the next round's startInventory loads
        // the records that round has stored.
        host->destroy(mainObject(), true);
        main_ = nullptr;
    }
}

TEST_F(Refills, EnergyCappedByEnergyMaxGrowsOneStepPerIntervalAlsoAcrossARestart) {
    startInventory();
    EXPECT_EQ(items().getItemAmount("3"), 6) << "a new row grants its first unit at the first read";
    // The interval is 300 s: at 299 s nothing has changed, and the 300th second brings the unit.
    wait(299);
    EXPECT_EQ(items().getItemAmount("3"), 6);
    wait(1);
    EXPECT_EQ(items().getItemAmount("3"), 7);

    restart(650);  // closed for 650 s: two intervals, 50 s carried
    EXPECT_EQ(items().getItemAmount("3"), 9);
    // The 50 s carried over the restart shorten this wait to 250 s, hence 249 and then 1.
    wait(249);
    EXPECT_EQ(items().getItemAmount("3"), 9);
    wait(1);
    EXPECT_EQ(items().getItemAmount("3"), 10);
    wait(3000);
    EXPECT_EQ(items().getItemAmount("3"), 10) << "capped by item 4";
    EXPECT_EQ(refills().getMaxCount("3"), 10);

    // Reading an amount that is already full leaves the clock alone, so the 3000 s are still on
    // it. Raising the cap from 10 to 12 makes room for two units, which are granted at the next
    // read.
    items().addItem("4", 2);
    EXPECT_EQ(items().getItemAmount("3"), 12) << "the cap follows item 4; time spent at the old cap counts";
    EXPECT_EQ(clock("3"), now()) << "capped: the clock restarts";
}

TEST_F(Refills, RefillGrantsAreItemChangesWithTheAutoIncreaseReason) {
    storeItems(R"({"6":{"amount":1,"bRepeated":false}})");
    // Exactly one interval old, so one unit is due. The listener is registered after the start and
    // before the first read, which makes that read the source of the single event.
    storeClocks(clockOf("6", now() - 60));
    startInventory();
    Listener l;
    std::vector<ItemChangeEvent> events;
    MavEventDispatcher::RegisterEvent<ItemChangeEvent*>(BASE_MSG::ITEM_CHANGE, &l,
                                                        [&](ItemChangeEvent* const& e) { events.push_back(*e); });
    EXPECT_EQ(items().getItemAmount("6"), 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reason, 5);
    EXPECT_EQ(events[0].changeCount, 1);
    EXPECT_FALSE(events[0].bFlyEff);
}

TEST_F(Refills, SpendingAtTheCapRestartsTheIntervalBelowItKeepsIt) {
    startInventory();
    wait(100);
    EXPECT_EQ(items().getItemAmount("511"), 1) << "at its cap";
    // Item 511 also refills every 300 s. The 100 s spent at the cap must not count towards the new
    // unit, or it would arrive after 200 s.
    ASSERT_TRUE(items().subItem("511", 1));
    wait(299);
    EXPECT_EQ(items().getItemAmount("511"), 0) << "the interval counts from the spending";
    wait(1);
    EXPECT_EQ(items().getItemAmount("511"), 1);

    wait(50);
    // setItem follows the same rule as subItem. Without a restart the 50 s just waited would bring
    // the unit after 250 s.
    items().setItem("511", 0);  // at the cap again: restarts
    wait(299);
    EXPECT_EQ(items().getItemAmount("511"), 0);
    wait(1);
    EXPECT_EQ(items().getItemAmount("511"), 1);

    // Two units are below item 6's cap of 5, so spending one must not cost the player the 30 s
    // already waited; the next unit comes 30 s later, not 60.
    storeItems(R"({"6":{"amount":2,"bRepeated":false}})");
    storeClocks(clockOf("6", now() - 30));
    restart(0);
    ASSERT_TRUE(items().subItem("6", 1));
    EXPECT_EQ(clock("6"), now() - 30) << "below the cap the running interval is kept";
    wait(30);
    EXPECT_EQ(items().getItemAmount("6"), 2);
}

TEST_F(Refills, DailyTopUpOncePerLocalDayAtStart) {
    // The cap is 10 for both items. Item 9 carries the flag that lets the top-up lower an amount,
    // item 8 does not. The clock restarts even where 12 stays 12; only an amount already equal to
    // the cap leaves it untouched.
    struct Case {
        const char* name;
        const char* id;
        int32_t amount, after;
        bool clockMoved;
    } cases[] = {
        {"below the cap", "8", 3, 10, true},
        {"above the cap without the lowering flag", "8", 12, 12, true},
        {"above the cap, lowered", "9", 12, 10, true},
        {"at the cap", "8", 10, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t oldClock = now() - 5000;
        storeItems(std::string(R"({")") + c.id + R"(":{"amount":)" + std::to_string(c.amount) + R"(,"bRepeated":false}})");
        storeClocks(clockOf(c.id, oldClock));
        // A stamp 86400 s back falls on an earlier local day, which makes the top-up due at this
        // start.
        FileRecord::setData(mAutoIncreaseItem::TIME_KEY, std::to_string(now() - 86400));
        startInventory();
        EXPECT_EQ(items().getItemAmount(c.id), c.after);
        EXPECT_EQ(clock(c.id) == now(), c.clockMoved);
        // A clock that differs from now could still have moved, so the unchanged value is checked
        // as well.
        if (!c.clockMoved) {
            EXPECT_EQ(clock(c.id), oldClock);
        }
        EXPECT_EQ(FileRecord::getData(mAutoIncreaseItem::TIME_KEY), std::to_string(now()));
        host->destroy(mainObject(), true);
        main_ = nullptr;
    }

    // Once per day: later the same day nothing is topped up; after midnight it is.
    storeItems(R"({"8":{"amount":4,"bRepeated":false}})");
    // The loop left today's stamp behind, so this start finds the day already served and keeps the
    // 4 units. What counts is the change of the local date, not 24 elapsed hours: the next restart
    // reaches midnight 14 hours after the stamp.
    restart(3600);  // 11:00 the same day
    EXPECT_EQ(items().getItemAmount("8"), 4);
    restart(13 * 3600);  // 00:00 the next day
    EXPECT_EQ(items().getItemAmount("8"), 10);
}

// Without a stored stamp there is no earlier day to compare with. Item 8 keeps its initial 3
// instead of going to 10, and the stamp is written so that the next day can top up.
TEST_F(Refills, TheVeryFirstStartDoesNotTopUp) {
    startInventory();
    EXPECT_EQ(items().getItemAmount("8"), 3);
    EXPECT_EQ(FileRecord::getData(mAutoIncreaseItem::TIME_KEY), std::to_string(now()));
    EXPECT_TRUE(FileRecord::getData(mAutoIncreaseItem::RECORD_KEY).has_value()) << "both keys are saved at load";
}

TEST_F(Refills, AVideoPauseFreezesTheRefillAndResumeContinuesIt) {
    storeItems(R"({"6":{"amount":0,"bRepeated":false},"3":{"amount":0,"bRepeated":false}})");
    storeClocks(clockOf("6", now() - 50));
    startInventory();
    EXPECT_EQ(items().getItemAmount("6"), 0);
    // A null id pauses every row flagged for videos, while an id, as in the next test, pauses just
    // that row.
    refills().pauseAdRefresh(nullptr);
    EXPECT_EQ(refills().m_dataPaused.count("6"), 1u);
    EXPECT_EQ(refills().m_dataPaused.count("3"), 0u) << "only rows flagged for videos pause";
    wait(30);
    EXPECT_EQ(refills().getItemAdPauseRefreshTimeDiff("6"), 30);
    EXPECT_EQ(items().getItemAmount("6"), 0) << "frozen while the video plays";
    // Resuming moves the clock forward by the length of the pause. It stood 80 s back, the pause
    // took 30 s, so 50 s remain counted and the unit needs 10 more.
    refills().resumeAdRefresh(nullptr);
    EXPECT_EQ(clock("6"), now() - 50) << "50 s into its interval, not 80";
    EXPECT_EQ(refills().getItemAdPauseRefreshTimeDiff("6"), 0);
    wait(9);
    EXPECT_EQ(items().getItemAmount("6"), 0);
    wait(1);
    EXPECT_EQ(items().getItemAmount("6"), 1);
}

TEST_F(Refills, AClockRestartedDuringThePauseResumesOneSecondBehindNow) {
    startInventory();
    refills().pauseAdRefresh("511");
    wait(10);
    ASSERT_TRUE(items().subItem("511", 1));  // spent at its cap: the clock restarts now
    wait(100);
    // The pause lasted 110 s, but the clock restarted 10 s into it. Adding the full 110 s would
    // put the clock 10 s in the future and delay the refill, so it is held at one second before
    // now.
    refills().resumeAdRefresh("511");
    EXPECT_EQ(clock("511"), now() - 1);
}

TEST_F(Refills, RowsWithoutAPositiveIntervalAreIgnoredWithALogLine) {
    loadTables(R"({"item_db": {"5": {"id": "5"}},
                   "auto_increase_db": {"5": {"itemId": "5", "maxAmount": 3, "increaseCount": 1, "increaseDelta": 0}}})");
    startInventory();
    wait(1000);
    EXPECT_EQ(items().getItemAmount("5"), 0);
    // The second read shows that the warning is written once per row, not once per read.
    EXPECT_EQ(items().getItemAmount("5"), 0);
    EXPECT_EQ(log->count("auto_increase_db row \"5\" has increaseDelta 0"), 1) << log->dump();
    // Skipping the row must leave the lock free, or later refreshes of other items would be
    // blocked.
    EXPECT_FALSE(mAutoIncreaseItem::lock_tag);
}

TEST_F(Refills, NestedReadsDuringAGrantDoNothingAndTheLockIsReleasedEvenWhenAListenerThrows) {
    storeItems(R"({"6":{"amount":0,"bRepeated":false}})");
    storeClocks(clockOf("6", now() - 60));
    startInventory();
    Listener l;
    int calls = 0;
    bool lockedInside = false;
    // The grant is announced while the refresh still holds the lock. That is why the read inside
    // the listener cannot grant the same unit again, and why the throw must not leave the lock
    // set.
    MavEventDispatcher::RegisterEvent<ItemChangeEvent*>(BASE_MSG::ITEM_CHANGE, &l, [&](ItemChangeEvent* const&) {
        ++calls;
        lockedInside = mAutoIncreaseItem::lock_tag;
        items().getItemAmount("6");  // nested: returns at once
        throw std::runtime_error("listener failure");
    });
    EXPECT_EQ(items().getItemAmount("6"), 1);
    EXPECT_EQ(calls, 1) << "no second grant from the nested read";
    EXPECT_TRUE(lockedInside);
    EXPECT_FALSE(mAutoIncreaseItem::lock_tag);
    wait(60);
    EXPECT_EQ(items().getItemAmount("6"), 2) << "the next refresh runs";
}

TEST_F(Refills, MissingTablesAndRowsNeverCrash) {
    loadTables(R"({"item_db": {"2": {"id": "2", "initCount": 4}}})");
    // A stored clock for an id that neither table knows: reads give 0 and the cap is 0.
    storeClocks(clockOf("77", now() - 1000));
    startInventory();
    EXPECT_EQ(items().getItemAmount("2"), 4);
    EXPECT_EQ(items().getItemAmount("77"), 0);
    EXPECT_EQ(refills().getMaxCount("77"), 0);
    refills().pauseAdRefresh();
    refills().resumeAdRefresh();
    EXPECT_TRUE(items().subItem("2", 1));
    EXPECT_EQ(log->count("auto_increase_db is not loaded"), 1) << log->dump();
}

TEST_F(Refills, OtherClockOperations) {
    storeItems(R"({"6":{"amount":0,"bRepeated":false}})");
    storeClocks(clockOf("6", now() - 10));
    startInventory();
    EXPECT_EQ(refills().getIncreaseDelta("6"), 60);
    EXPECT_EQ(refills().getIncreaseDelta("nope"), 0);
    // The clock is 10 s old and the interval 60 s, so the next unit is due in 50 s.
    EXPECT_EQ(refills().getNextTime("6"), now() + 50);
    EXPECT_EQ(refills().getNextTime("nope"), 0);
    // Adds one whole interval to the clock: 10 s behind now becomes 50 s ahead.
    refills().addRecoverDeltaTime("6");
    EXPECT_EQ(clock("6"), now() + 50);
    refills().resetTime("6");
    EXPECT_EQ(clock("6"), now());
    // The row is kept; its clock is set one interval back, which makes the next read grant a unit.
    refills().remove("6");
    EXPECT_EQ(clock("6"), now() - 60);
    EXPECT_EQ(items().getItemAmount("6"), 1) << "remove makes a unit due at once";
    refills().setPauseTime("6", now() - 5);
    EXPECT_EQ(refills().getItemAdPauseRefreshTimeDiff("6"), 0) << "only replaces an existing stamp";
    refills().pauseAdRefresh("6");
    refills().setPauseTime("6", now() - 5);
    EXPECT_EQ(refills().getItemAdPauseRefreshTimeDiff("6"), 5);
}

}  // namespace
