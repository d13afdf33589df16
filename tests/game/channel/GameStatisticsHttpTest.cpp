/*
 * Runs the statistics uploader against a loopback HTTP server and follows rows from the queue,
 * through their saved copy in the save record, into batches and their answers. Two clocks are at
 * work: seconds() moves game time, on which the upload and retry waits run, while answers arrive
 * from server threads in real time. The server holds its answers, so a test can look at a batch in
 * flight before answered() releases it. Rows of an earlier run must be saved before start(), which
 * loads them and sends the first batch at once.
 */
#include "game/channel/GameStatisticsHttp.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChannelWorld.h"
#include "framework/save/FileRecord.h"
#include "game/channel/MavWebRequest.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Settings.h"
#include "platform/net/Url.h"
#include "sdk/core/MavSettings.h"
#include "support/LoopbackServer.h"

namespace colony::test {
namespace {

using S = GameStatisticsHttp;
using engine::Json;

constexpr const char* kPath = "/batchdataupload";

class GameStatisticsHttpTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        initRecord();
        MavWebRequest::Init();
        // Points the statistics host at the loopback server before a test can start an upload.
        net::Settings::current().hosts[MavSettings::STATISTICS_HOST] = server.base();
        server.reply(kPath, 200, "ok");
        // A batch stays in flight until the test lets the server answer it (answered()).
        server.holdAnswers();
    }
    void TearDown() override {
        server.stop();
        ChannelWorld::TearDown();
    }

    // "12" becomes the front of the type ids ("12-7"), while "u1" and "m5" follow the time at the
    // head of a row. All of them must be set for the uploader to switch on.
    static void start() { S::setUploadParams("12", "ch7", "u1", "m5"); }
    static void addRows(int n, int from = 0) {
        // The number ends up as the fourth item of the row, where ids(), savedIds() and batches()
        // read it back to tell rows apart.
        for (int i = 0; i < n; ++i) S::onCommonEvent(from + i, "p", "q", false);
    }
    // Rows left by an earlier run: common events numbered from..from+n-1.
    static void saveEarlierRows(int n, int from = 0) {
        // Replaces the whole saved list. The rows share one time, so their place in the list is
        // all that tells their age.
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({{"typeid", "12-7"}, {"updata", {"2026-03-01 09:00:00", "u1", "m5", std::to_string(from + i)}}});
        FileRecord::setData(S::KEY_ARR_DATA, list.dump());
    }

    // Frames of no time until cond holds (answers come from the server's threads).
    bool settle(const std::function<bool()>& cond) {
        // The deadline uses the real clock because game time stands still in this loop.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(LoopbackServer::kWaitSeconds);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A step of 0 s lets the game handle an answer without bringing an upload or retry
            // timer closer, so the exact waits in the tests stay valid.
            host->step(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lets the server answer the batch in flight and waits until the answer is handled.
    bool answered() {
        server.answerNext();
        // The count falls to 0 after a success and after a failure alike, so a caller has to check
        // the rows to know which it was.
        return settle([] { return S::inFlightCount() == 0; });
    }

    // The event numbers (fourth item of a common-event row) of each batch the server got.
    std::vector<std::vector<int>> batches() const {
        std::vector<std::vector<int>> out;
        for (const auto& r : server.requests()) {
            const std::string prefix = "updata=";
            // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_EQ(r.body.rfind(prefix, 0), 0u) << r.body;
            // The form value is URL-encoded JSON and has to be decoded before it can be parsed.
            Json rows = Json::parse(net::decodeComponent(r.body.substr(prefix.size()), true));
            std::vector<int> ids;
            for (const auto& row : rows) ids.push_back(std::stoi(row["updata"][3].get<std::string>()));
            out.push_back(ids);
        }
        return out;
    }
    static std::vector<int> ids(const std::vector<S::CachedItem>& rows) {
        std::vector<int> out;
        for (const auto& row : rows) out.push_back(std::stoi(row.updata[3]));
        return out;
    }
    static std::vector<int> savedIds() {
        std::vector<int> out;
        // Reads the save record, not the queue in memory, so rows in flight are included. A
        // missing key gives an empty list.
        Json rows = Json::parse(FileRecord::getData(S::KEY_ARR_DATA).value_or("[]"));
        for (const auto& row : rows) out.push_back(std::stoi(row["updata"][3].get<std::string>()));
        return out;
    }
    // The end is left out: range(0, 3) gives 0, 1, 2.
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i < to; ++i) out.push_back(i);
        return out;
    }

    LoopbackServer server;
};

TEST_F(GameStatisticsHttpTest, RowsOfTheFiveKindsCarryTheCommonHeadAndTheirTypeId) {
    start();
    struct Case {
        const char* name;
        std::function<void()> add;
        const char* typeId;
        std::vector<std::string> fields;
    };
    // fields lists what follows the head of time, user and "m5". Both item calls share the type
    // "12-5"; the second field tells added ("1") from taken ("0"). Apart from the game start, a
    // row closes with the call's bool as "1" or "0".
    const std::vector<Case> cases = {
        {"game start", [] { S::onGameStart(); }, "12-1",
         {"IMSI", "ICCID", "943", "943", "", "ch7", "1.0.0", "android.ver", "gameStart"}},
        {"common event", [] { S::onCommonEvent(42, "a", "b", true); }, "12-7",
         {"42", "a", "b", "1.0.0", "sdk.ver", "ch7", "1"}},
        {"video point", [] { S::onVideoPointEvent("v3", "show", false); }, "12-12",
         {"v3", "show", "1.0.0", "sdk.ver", "ch7", "0"}},
        {"item added", [] { S::onAddItemAmount("1001", 25, "quest", false); }, "12-5",
         {"1001", "1", "25", "quest", "1.0.0", "sdk.ver", "ch7", "0"}},
        {"item taken", [] { S::onSubItemAmount("1002", -3, "shop", true); }, "12-5",
         {"1002", "0", "-3", "shop", "1.0.0", "sdk.ver", "ch7", "1"}},
    };
    // Five rows at one moment are too few for an immediate upload, so all of them are still
    // waiting when they are read.
    for (const auto& c : cases) c.add();
    const auto rows = S::waitingRows();
    ASSERT_EQ(rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rows[i].typeId, cases[i].typeId);
        std::vector<std::string> expect = {"2026-03-02 10:00:00", "u1", "m5"};
        expect.insert(expect.end(), cases[i].fields.begin(), cases[i].fields.end());
        EXPECT_EQ(rows[i].updata, expect);
    }
    // Every row is saved as it is added, in the wire form.
    Json saved = Json::parse(FileRecord::getData(S::KEY_ARR_DATA).value_or("[]"));
    ASSERT_EQ(saved.size(), cases.size());
    EXPECT_EQ(saved[1], (Json{{"typeid", "12-7"},
                              {"updata", {"2026-03-02 10:00:00", "u1", "m5", "42", "a", "b", "1.0.0", "sdk.ver",
                                          "ch7", "1"}}}));
}

TEST_F(GameStatisticsHttpTest, UploaderStaysOffWithoutAllParameters) {
    addRows(1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "统计不可用"));

    log->clear();
    // One empty parameter is enough to keep the uploader off, although the others are stored.
    S::setUploadParams("12", "ch7", "", "m5");
    EXPECT_EQ(S::statisticsId, "12");
    EXPECT_EQ(S::channelId, "ch7");
    EXPECT_FALSE(S::enable);
    EXPECT_EQ(S::_uploadTimer, nullptr);
    addRows(1);
    EXPECT_TRUE(log->contains("统计不可用"));
    EXPECT_TRUE(S::waitingRows().empty());
    // A row added while the uploader is off is dropped at once, neither queued nor saved for a
    // later run.
    EXPECT_FALSE(FileRecord::getData(S::KEY_ARR_DATA).has_value());

    S::flushCache();
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "未设置上传参数."));
    // Longer than the 1 s a row waits before its upload, so a timer started by mistake would show
    // up as a request.
    seconds(2);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(GameStatisticsHttpTest, TheEleventhQuickRowUploadsAtOnce) {
    start();
    addRows(10);
    EXPECT_EQ(S::inFlightCount(), 0u);
    // Game time has not moved since the first row, so it is the number of rows, not the 1 s timer,
    // that triggers this upload.
    addRows(1, 10);
    EXPECT_EQ(S::inFlightCount(), 11u);
    ASSERT_TRUE(answered());
    EXPECT_EQ(batches(), (std::vector<std::vector<int>>{range(0, 11)}));
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(savedIds(), std::vector<int>{});
}

TEST_F(GameStatisticsHttpTest, RowsWithinOneSecondGoOneSecondAfterTheFirst) {
    start();
    for (int i = 0; i < 10; ++i) {
        if (i) seconds(0.1f);
        addRows(1, i);  // at 0, 0.1 ... 0.9 s
    }
    // The wait counts from the first row and later rows do not restart it; otherwise the batch
    // would leave at about 1.9 s instead of between 0.95 and 1.05 s.
    seconds(0.05f);  // 0.95 s after the first row
    EXPECT_EQ(S::inFlightCount(), 0u);
    seconds(0.1f);
    EXPECT_EQ(S::inFlightCount(), 10u);
    ASSERT_TRUE(answered());
    EXPECT_EQ(batches(), (std::vector<std::vector<int>>{range(0, 10)}));
}

TEST_F(GameStatisticsHttpTest, RowsOfAnEarlierRunGoInBatchesOneSecondAfterEachSuccess) {
    saveEarlierRows(250);
    start();
    EXPECT_EQ(S::inFlightCount(), 100u);
    EXPECT_EQ(savedIds(), range(0, 250)) << "the batch in flight stays saved";
    ASSERT_TRUE(answered());
    // Rows leave the save record once their batch has succeeded, so a run that ends earlier still
    // has them for the next start.
    EXPECT_EQ(savedIds(), range(100, 250));
    // 250 rows go out as 100, 100 and 50. The two later batches each wait 1 s after the answer
    // before them: nothing at 0.95 s, in flight at 1.05 s.
    for (size_t expected : {100u, 50u}) {
        seconds(0.95f);
        EXPECT_EQ(S::inFlightCount(), 0u);
        seconds(0.1f);
        EXPECT_EQ(S::inFlightCount(), expected);
        ASSERT_TRUE(answered());
    }
    EXPECT_EQ(batches(), (std::vector<std::vector<int>>{range(0, 100), range(100, 200), range(200, 250)}));
    EXPECT_EQ(savedIds(), std::vector<int>{});
    // With the queue empty no further batch is sent, not even an empty one.
    seconds(3);
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(GameStatisticsHttpTest, AFailedBatchGoesBehindTheNewerRows) {
    server.reply(kPath, 500, "down");
    saveEarlierRows(100);
    start();
    ASSERT_EQ(S::inFlightCount(), 100u);
    addRows(20, 1000);  // newer rows while the batch is on its way: no second upload
    EXPECT_EQ(S::inFlightCount(), 100u);
    ASSERT_TRUE(answered());
    std::vector<int> expect = range(1000, 1020);
    const auto failed = range(0, 100);
    // The newer rows 1000 to 1019 come first and the failed 0 to 99 behind them, in memory and in
    // the save record alike.
    expect.insert(expect.end(), failed.begin(), failed.end());
    EXPECT_EQ(ids(S::waitingRows()), expect);
    EXPECT_EQ(savedIds(), expect);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "vast fail."));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(GameStatisticsHttpTest, AFailingServiceIsTriedAgainAfterDoublingWaits) {
    server.reply(kPath, 500, "down");
    // A low cap lets the doubling reach it within the test: 1, 2, 4 and then 4 again instead of 8.
    S::settings.retryMaxSeconds = 4;
    saveEarlierRows(1);
    start();
    ASSERT_TRUE(answered());
    size_t tries = 1;
    for (float wait : {1.0f, 2.0f, 4.0f, 4.0f}) {
        SCOPED_TRACE(wait);
        EXPECT_FLOAT_EQ(S::retryDelaySeconds(), wait);
        addRows(11, 100);  // many new rows do not hurry a retry
        EXPECT_EQ(S::inFlightCount(), 0u);
        seconds(wait - 0.05f);
        EXPECT_EQ(S::inFlightCount(), 0u);
        EXPECT_EQ(server.requests().size(), tries);
        seconds(0.1f);
        // The first failed row plus 11 new ones per round: 12, 23, 34 and 45 rows. They stay below
        // the batch limit of 100, so one request takes them all.
        EXPECT_EQ(S::inFlightCount(), 1 + 11 * tries) << "the retry carries every waiting row";
        ASSERT_TRUE(server.waitForRequests(++tries));
        ASSERT_TRUE(answered());
    }
    // The first upload and the four retries.
    EXPECT_EQ(S::failuresInRow(), 5);

    // Once the service takes a batch, a new row waits 1 s again.
    server.reply(kPath, 200, "ok");
    // Just past the capped wait of 4 s. No rows were added since the last failure, so the batch is
    // again 45.
    seconds(4.05f);
    EXPECT_EQ(S::inFlightCount(), 45u);
    ASSERT_TRUE(answered());
    EXPECT_EQ(S::failuresInRow(), 0);
    EXPECT_TRUE(S::waitingRows().empty());
    addRows(1, 500);
    seconds(0.95f);
    EXPECT_EQ(S::inFlightCount(), 0u);
    seconds(0.1f);
    EXPECT_EQ(S::inFlightCount(), 1u);
}

TEST_F(GameStatisticsHttpTest, AFullQueueDropsItsOldestWaitingRow) {
    // The server does not answer, so the first 100 rows stay in flight for the whole test.
    server.stall(kPath);
    saveEarlierRows(999);
    start();
    ASSERT_EQ(S::inFlightCount(), 100u);
    // Rows in flight count toward the limit: 999 and this one make exactly 1000, and nothing is
    // dropped yet.
    addRows(1, 5000);
    EXPECT_EQ(savedIds().size(), 1000u);
    EXPECT_FALSE(log->contains(engine::LogLevel::Warning, "dropped"));

    addRows(1, 5001);
    const auto saved = savedIds();
    ASSERT_EQ(saved.size(), 1000u);
    EXPECT_EQ(saved[99], 99) << "the batch in flight is kept";
    EXPECT_EQ(saved[100], 101) << "row 100, the oldest waiting, is gone";
    EXPECT_EQ(saved.back(), 5001);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "dropped the 1 oldest"));
}

// After a failed upload the failed batch waits behind newer rows; a full queue then drops
// the oldest rows, which are at its back, not the newer ones at its front.
TEST_F(GameStatisticsHttpTest, AFullQueueAfterAFailedUploadDropsTheOldestRows) {
    server.reply(kPath, 500, "down");
    S::settings.maxRows = 150;
    saveEarlierRows(100);
    start();
    addRows(20, 1000);
    ASSERT_TRUE(answered());
    // 20 + 100 + 31 = 151 rows, one over the limit of 150. Row 0 goes although it stands behind
    // the 20 newer rows. The retry wait keeps the 31 rows from starting an upload.
    addRows(31, 2000);
    std::vector<int> expect = range(1000, 1020);
    for (int id : range(1, 100)) expect.push_back(id);
    for (int id : range(2000, 2031)) expect.push_back(id);
    EXPECT_EQ(ids(S::waitingRows()), expect) << "row 0, the oldest, is gone";
    EXPECT_EQ(savedIds(), expect);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "dropped the 1 oldest"));

    // Saved out of order, the rows of an earlier run are aged by their times.
    engine::StaticReset::resetAll();
    // The reset also cleared what SetUp() prepared, so the record, the web requests and the host
    // are set up again before start().
    initRecord();
    MavWebRequest::Init();
    net::Settings::current().hosts[MavSettings::STATISTICS_HOST] = server.base();
    Json list = Json::array();
    // With room for two rows, row 1 is dropped for its earliest time, although it stands in the
    // middle. Rows 5 and 3 keep their saved order.
    for (const auto& [time, id] : std::vector<std::pair<std::string, int>>{
             {"2026-03-01 09:00:05", 5}, {"2026-03-01 09:00:01", 1}, {"2026-03-01 09:00:03", 3}})
        list.push_back({{"typeid", "12-7"}, {"updata", {time, "u1", "m5", std::to_string(id)}}});
    FileRecord::setData(S::KEY_ARR_DATA, list.dump());
    server.stall(kPath);
    S::settings.maxRows = 2;
    start();
    EXPECT_EQ(savedIds(), (std::vector<int>{5, 3}));
}

TEST_F(GameStatisticsHttpTest, LogAllDataWritesTheCountsToTheDataFolder) {
    // Given as b before a, while the expected text has a first: the output is sorted by name.
    S::test_data = {{"b-row", 2}, {"a-row", 1}};
    S::logAllData();
    EXPECT_TRUE(log->contains("--- statistics start ---"));
    EXPECT_TRUE(log->contains("[a-row] [1]\n[b-row] [2]\n"));
    EXPECT_TRUE(log->contains("--- statistics end ---"));
    EXPECT_EQ(engine::Files::readText(persistentDir + "/statistics.txt").value_or("<none>"),
              "[a-row] [1]\n[b-row] [2]\n");
}

TEST_F(GameStatisticsHttpTest, StaticsReset) {
    start();
    // Three rows are too few to leave at once, so the reset finds rows still waiting.
    addRows(3);
    engine::StaticReset::resetAll();
    EXPECT_FALSE(S::enable);
    EXPECT_TRUE(S::updataUid.empty());
    EXPECT_TRUE(S::waitingRows().empty());
    EXPECT_EQ(S::_uploadTimer, nullptr);
}

}  // namespace
}  // namespace colony::test
