/*
 * Checks advertisement counters that are kept per calendar period, and the conditions evaluated
 * over them. A count reaches the cache only if its key is listed, and it carries the stamp of its
 * period; reading compares that stamp with the present one, so a counter from a past period reads
 * 0. A pause or the tenth count saves the map, and a new manager loads it again. The tests
 * therefore steer the clock by hand, imitate a restart by resetting the instance, and list their
 * keys after a restart before they count or read.
 */
#include "sdk/ads/MavAdvExpManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/WallClock.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavCacheStorage.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStorageManager.h"
#include "support/World.h"

using colony::test::World;
using engine::WallClock;
using Exp = MavAdvExpManager;

namespace {

// Ends in the game id that SetUp configures, g1, so the two have to change together.
const std::string kRecordKey = "MavAdvExpManager_record_g1";

class MavAdvExpManagerTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        // Periods are tested to the second, so the clock must not move on with the frames; tests
        // set it through setFake.
        WallClock::setFollowFrames(false);
        MavConfig::SetLocalJsonData({{"s_sdk_vastrel_game_id", "g1"}});
    }

    // A fresh manager, as after a restart (storage kept).
    static Exp& restart() {
        Exp::resetInstance();
        return Exp::Instance();
    }
    static void keys(std::vector<std::string> k) { Exp::updateExpKeys(std::move(k)); }
    static void count(const std::string& key, int n = 1) {
        for (int i = 0; i < n; ++i) Exp::updateExpValue(key);
    }
    static double read(const std::string& key) { return Exp::Instance().getStoreValue(key); }
    static void pause() { MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_SDK_ON_GAME_PAUSE); }
    // A missing record is read as "{}", which parses to an empty map.
    static MavJson stored() { return MavJson::parse(MavStorageManager::getStorage(kRecordKey, "{}")); }
};

// One count is made at countedAt and read back at readAt. The expected value is 1 while both times
// lie in the same period and 0 once the period has turned.
struct PeriodCase {
    const char* name;
    std::string key;
    int64_t countedAt;
    int64_t readAt;
    double expected;
};

TEST_F(MavAdvExpManagerTest, CountersRollAtTheirPeriodsEnd) {
    // 2026-03-01 is a Sunday, 2026-03-02 a Monday, 2026-03-08 the next Sunday.
    auto at = [](int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return WallClock::fromDate(y, mo, d, h, mi, s); };
    // The times sit close to the boundaries. Weeks begin on Monday: a count from Monday 2 March
    // still reads 1 on Sunday 8 March at 23:59:59 and reads 0 one second later.
    const std::vector<PeriodCase> cases = {
        {"d before midnight", "dtid1.sc", at(2026, 3, 2, 23, 59, 59), at(2026, 3, 2, 23, 59, 59), 1},
        {"d after midnight", "dtid1.sc", at(2026, 3, 2, 23, 59, 59), at(2026, 3, 3, 0, 0, 0), 0},
        {"t after midnight", "ttid1.sc", at(2026, 3, 2, 23, 59, 59), at(2026, 3, 3, 0, 0, 0), 0},
        {"t same day", "ttid1.sc", at(2026, 3, 2, 0, 0, 0), at(2026, 3, 2, 23, 59, 59), 1},
        {"w Sunday then Monday", "wtid1.sc", at(2026, 3, 1, 23, 0), at(2026, 3, 2, 1, 0), 0},
        {"w Monday to Sunday", "wtid1.sc", at(2026, 3, 2, 0, 0, 0), at(2026, 3, 8, 23, 59, 59), 1},
        {"w next Monday", "wtid1.sc", at(2026, 3, 2, 0, 0, 0), at(2026, 3, 9, 0, 0, 0), 0},
        {"m within month", "mtid1.sc", at(2026, 2, 1, 0, 0, 0), at(2026, 2, 28, 23, 59, 59), 1},
        {"m month end", "mtid1.sc", at(2026, 2, 28, 23, 59, 59), at(2026, 3, 1, 0, 0, 0), 0},
        {"y within year", "yatypevideo.rc", at(2026, 1, 1, 0, 0, 0), at(2026, 12, 31, 23, 59, 59), 1},
        {"y year end", "yatypevideo.rc", at(2026, 12, 31, 23, 59, 59), at(2027, 1, 1, 0, 0, 0), 0},
        {"unknown letter as d", "xtid1.sc", at(2026, 3, 2, 23, 59, 59), at(2026, 3, 3, 0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        MavStorageManager::setStorage(kRecordKey, "{}");
        // This second restart makes the manager load the emptied record. Without it, the cache
        // could still hold the counter that an earlier case left under the same key. The reference
        // is taken here because a reset replaces the instance.
        Exp& m = restart();
        keys({c.key});
        WallClock::setFake(c.countedAt);
        count(c.key);
        WallClock::setFake(c.readAt);
        EXPECT_EQ(read(c.key), c.expected);
        if (c.expected == 0) {
            // A stale counter is reset on reading, with the new period's stamp.
            EXPECT_EQ(m.expValueCache.at(c.key).exp_value, 0);
            EXPECT_EQ(m.expValueCache.at(c.key).exp_time, Exp::periodStamp(c.key));
            // Counting goes on from the reset value, so the new period reads 1 and not 2.
            count(c.key);
            EXPECT_EQ(read(c.key), 1);
        }
    }
}

TEST_F(MavAdvExpManagerTest, StampsFollowTheLocalCalendar) {
    WallClock::setFake(WallClock::fromDate(2026, 3, 8, 22, 0, 0));  // a Sunday
    EXPECT_EQ(Exp::periodStamp("dtid1.sc"), "20260308");
    EXPECT_EQ(Exp::periodStamp("ttid1.sc"), "20260308");
    // A week is stamped with the date of its Monday: Sunday 8 March belongs to the week of 2
    // March.
    EXPECT_EQ(Exp::periodStamp("wtid1.sc"), "20260302");
    EXPECT_EQ(Exp::periodStamp("mtid1.sc"), "202603");
    EXPECT_EQ(Exp::periodStamp("ytid1.sc"), "2026");
}

TEST_F(MavAdvExpManagerTest, OnlyListedKeysAreCountedAndRead) {
    keys({"dtid1.sc"});
    count("dtid1.sc", 2);
    count("dtid2.sc", 3);
    EXPECT_EQ(read("dtid1.sc"), 2);
    EXPECT_EQ(read("dtid2.sc"), 0);
    // An unlisted key gets no cache entry at all, not even one with the value 0.
    EXPECT_FALSE(Exp::Instance().expValueCache.count("dtid2.sc"));
    // A key that leaves the list keeps its count but reads 0 until it is listed again.
    keys({"dtid2.sc"});
    EXPECT_EQ(read("dtid1.sc"), 0);
    keys({"dtid1.sc"});
    EXPECT_EQ(read("dtid1.sc"), 2);
}

// One call raises ten counters: the template and the type in each of the five periods. The keys
// for another type and another kind of count are listed as well, so their 0 shows they were not
// touched, not that they were unlisted.
TEST_F(MavAdvExpManagerTest, UpdateExpCountsTemplateAndTypeForEveryPeriod) {
    std::vector<std::string> all;
    for (const char* p : {"t", "d", "w", "m", "y"}) {
        all.push_back(std::string(p) + "tid1001.sc");
        all.push_back(std::string(p) + "atypevideo.sc");
        all.push_back(std::string(p) + "atypeinter.sc");
        all.push_back(std::string(p) + "tid1001.cc");
    }
    keys(all);
    MavAdvManager::updateExp("1001", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
    for (const char* p : {"t", "d", "w", "m", "y"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(read(std::string(p) + "tid1001.sc"), 1);
        EXPECT_EQ(read(std::string(p) + "atypevideo.sc"), 1);
        EXPECT_EQ(read(std::string(p) + "atypeinter.sc"), 0);
        EXPECT_EQ(read(std::string(p) + "tid1001.cc"), 0);
    }
}

TEST_F(MavAdvExpManagerTest, CountsAreWrittenOnlyOnPauseAndEveryTenthCount) {
    keys({"dtid1.sc"});
    // One short of the tenth count, so nothing has been written yet.
    count("dtid1.sc", 9);
    EXPECT_EQ(MavStorageManager::getStorage(kRecordKey, ""), "");
    // Without a pause a restart loses the nine counts (kept as built, see the class comment).
    restart();
    keys({"dtid1.sc"});
    EXPECT_EQ(read("dtid1.sc"), 0);

    count("dtid1.sc", 9);
    pause();
    restart();
    keys({"dtid1.sc"});
    EXPECT_EQ(read("dtid1.sc"), 9);

    // The tenth count after a start saves by itself, with the frame it came in.
    count("dtid1.sc", 10);
    frames(1);
    restart();
    keys({"dtid1.sc"});
    // The 9 loaded from storage plus the ten new counts. The automatic save goes by the counts
    // since the start, not by the value of the counter, which had already passed ten.
    EXPECT_EQ(read("dtid1.sc"), 19);
}

TEST_F(MavAdvExpManagerTest, SavesLeaveTheDiskToTheFileWriterAndTheLatestMapSurvivesARestart) {
    engine::FileWriter::start();
    keys({"dtid1.sc"});
    const auto path = MavCacheStorage::getCacheMavSDKPath(kRecordKey);
    // The path is optional and is dereferenced below, so the test ends here if there is none.
    ASSERT_TRUE(path);
    // Holding the writer keeps queued text off the disk, so the pending count and the missing file
    // can be checked without a race.
    engine::FileWriter::holdForTest(true);
    count("dtid1.sc", 10);
    frames(1);
    EXPECT_EQ(engine::FileWriter::pending(), 1u) << "the save is queued, not written by the main thread";
    EXPECT_FALSE(std::filesystem::exists(*path));
    count("dtid1.sc", 10);
    frames(1);
    pause();
    EXPECT_EQ(engine::FileWriter::pending(), 1u) << "later saves supersede the one not yet written";

    // A reader waits for the queued write and reads the latest map.
    engine::FileWriter::holdForTest(false);
    EXPECT_EQ(stored()["dtid1.sc"]["exp_value"], 20);
    count("dtid1.sc", 10);
    frames(1);
    // The next line reads the file itself and not through the storage manager, so the test has to
    // wait for the writer on its own.
    engine::FileWriter::waitIdle();
    EXPECT_EQ(MavJson::parse(*engine::Files::readText(*path))["dtid1.sc"]["exp_value"], 30);

    engine::FileWriter::stop();
    restart();
    keys({"dtid1.sc"});
    EXPECT_EQ(read("dtid1.sc"), 30);
}

TEST_F(MavAdvExpManagerTest, StoredTextIsTheMapOfCounters) {
    keys({"dtid1.sc", "watypevideo.rc"});
    count("dtid1.sc", 2);
    count("watypevideo.rc");
    pause();
    // exp_name repeats the key of the map. 2 March 2026 is a Monday, so the day stamp and the week
    // stamp are the same text here.
    MavJson expected = {{"exp_name", "dtid1.sc"}, {"exp_value", 2}, {"exp_time", "20260302"}};
    EXPECT_EQ(stored()["dtid1.sc"], expected);
    expected = {{"exp_name", "watypevideo.rc"}, {"exp_value", 1}, {"exp_time", "20260302"}};
    EXPECT_EQ(stored()["watypevideo.rc"], expected);
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(MavAdvExpManagerTest, EntriesOfPastPeriodsAreDroppedAtLoad) {
    // Today is 2 March 2026. The day stamp is from yesterday and the week stamp names the Monday
    // before, so only the month entry, 202603, is still current.
    MavStorageManager::setStorage(kRecordKey, R"({
        "dtid1.sc": {"exp_name": "dtid1.sc", "exp_value": 4, "exp_time": "20260301"},
        "mtid1.sc": {"exp_name": "mtid1.sc", "exp_value": 5, "exp_time": "202603"},
        "wtid1.sc": {"exp_name": "wtid1.sc", "exp_value": 6, "exp_time": "20260223"}
    })");
    Exp& m = restart();
    // Checked before any read, so it shows that the load itself drops the old entries and not the
    // reset on reading.
    EXPECT_EQ(m.expValueCache.size(), 1u);
    keys({"dtid1.sc", "mtid1.sc", "wtid1.sc"});
    EXPECT_EQ(read("mtid1.sc"), 5);
    EXPECT_EQ(read("dtid1.sc"), 0);
    EXPECT_EQ(read("wtid1.sc"), 0);
}

TEST_F(MavAdvExpManagerTest, UnreadableStoredTextStartsEmptyAndIsReplacedAtTheNextSave) {
    MavStorageManager::setStorage(kRecordKey, "{not json");
    // Text that cannot be parsed leaves an empty cache and a log line; the stored text stays until
    // the pause below writes the new map over it.
    Exp& m = restart();
    EXPECT_TRUE(m.expValueCache.empty());
    EXPECT_TRUE(log->contains("stored counters unreadable"));
    keys({"dtid1.sc"});
    count("dtid1.sc");
    pause();
    EXPECT_EQ(stored()["dtid1.sc"]["exp_value"], 1);
}

TEST_F(MavAdvExpManagerTest, CalcExpReadsCountersByName) {
    keys({"dtid1001.sc"});
    struct Case {
        std::string exp;
        int shows;
        bool expected;
    };
    // Brackets balanced but nested a thousand deep: the expected result is false, as for the
    // malformed conditions, although the value inside is 1.
    const std::string deep = std::string(1000, '(') + "1" + std::string(1000, ')');
    // An empty condition holds, while a malformed one does not. For the others the count takes the
    // place of the name: after two shows 2<3 is true, after three 3<3 is false.
    const std::vector<Case> cases = {
        {"", 0, true},
        {"dtid1001.sc<3", 2, true},
        {"dtid1001.sc<3", 3, false},
        {"dmisspelled.sc<1", 5, true},  // keys outside the list read 0
        {"dtid1001.sc<<3", 0, false},
        {"dtid1001.sc<", 0, false},
        {deep, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp.substr(0, 40));
        Exp& m = restart();
        // Lets each case count from 0, even if the restart loaded a stored record.
        m.expValueCache.clear();
        keys({"dtid1001.sc"});
        count("dtid1001.sc", c.shows);
        EXPECT_EQ(Exp::calcExp(c.exp), c.expected);
    }
    EXPECT_TRUE(log->contains("calcExp：dtid1001.sc<3"));
}

}  // namespace
