/*
 * Drives the statistics manager through its posting calls and checks either the newest record
 * waiting in the queue or the batches the loopback server received. A record is a JSON text with a
 * "typeid" and a positional array "updata"; it passes from the manager to the queue, and from
 * there in batches to the server. Configuration, storage and canned replies must be in place
 * before the manager starts, because starting it already causes an upload. Tests that post their
 * own records therefore let that first batch finish, so that what they count or find at the end of
 * the queue is their own.
 */
#include "sdk/core/MavStatisManager.h"

#include <gtest/gtest.h>

#include "MavServiceFixture.h"
#include "platform/net/Url.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavCipher.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisStorage.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

using colony::test::MavServiceFixture;
using colony::test::RecordedRequest;
using Values = std::vector<std::string>;

namespace {

class MavStatisManagerTest : public MavServiceFixture {
protected:
    // The local configuration goes in after the base SetUp has built the world and before a test
    // starts the manager. Its values reappear in the expected records: "app" before the dash of
    // the typeid, "tv", "sv" and "ch" among the last positions.
    void SetUp() override {
        MavServiceFixture::SetUp();
        setLocalConfig(MavJson::parse(R"({
            "i_sdk_vastrel_mode": 1, "s_sdk_vastrel_game_id": "app", "s_sdk_version": "sv",
            "s_sdk_tez_version": "tv", "s_sdk_tez_channel_id": "ch", "s_sdk_tez_game_id": "tg",
            "s_game_name": "蚁国", "n_sdk_common_online_time_report_looper_interval": 60
        })"));
        // Both upload addresses answer, so a batch sent to the wrong one still completes and shows
        // up in the path checks instead of as a timeout.
        server->reply("/batchdataupload", 200, "ok");
        server->reply("/batchtestmodedataupload", 200, "ok");
    }

    MavStatisManager& manager() { return MavStatisManager::Instance(); }
    // The instance is looked up on every call, so after resetInstance() a test works with the new
    // queue and not with a reference to the old one.
    MavStatisStorage& queue() { return MavStatisStorage::Instance(); }

    // Starts the manager and waits until its start-up batch (the startGame record) is sent.
    void startAndDrain() {
        MavStatisManager::startWork();
        ASSERT_TRUE(pumpUntil([&] { return !queue().uploading(); }));
    }

    // Needs at least one waiting record, since back() on an empty queue is undefined; call it
    // right after a post that was accepted and before an upload takes the record away.
    MavJson lastRecord() { return MavJson::parse(queue().waiting().back()); }
    Values lastPositions() { return lastRecord()["updata"].get<Values>(); }

    // Records of one upload, decoded as the statistics service does.
    static MavJson decodeUpload(const RecordedRequest& r) {
        // The header decides the format: with isEncrypt "1" the whole body is scrambled JSON,
        // otherwise it is a form with the single field "updata", whose percent-encoded text starts
        // after the 7 characters of the prefix. Any other body becomes a JSON null, which makes
        // the checks on batch size or content fail.
        if (r.header("isEncrypt") == "1") return MavJson::parse(MavCipher::unscrambleBody(r.body));
        const std::string prefix = "updata=";
        if (r.body.rfind(prefix, 0) != 0) return nullptr;
        return MavJson::parse(net::decodeComponent(r.body.substr(prefix.size()), true));
    }
    // One entry per request to exactly this path, in order of arrival. The reply the server gave
    // plays no part, so a batch answered with an error is listed too.
    std::vector<MavJson> uploads(const std::string& path = "/batchdataupload") {
        std::vector<MavJson> out;
        for (const auto& r : server->requests())
            if (r.path == path) out.push_back(decodeUpload(r));
        return out;
    }
};

}  // namespace

TEST_F(MavStatisManagerTest, LayoutsByType) {
    startAndDrain();
    std::string now = MavTools::GetTime("yyyy-MM-dd HH:mm:ss");
    std::string user = MavUserDevice::uuid();

    // Five game values: the first four stand before the two versions and the fifth takes the last
    // position, where other layouts carry the channel.
    ASSERT_TRUE(manager().postStatisTypeNameData({"payInfo", "g1", "g2", "g3", "g4", "g5"}));
    EXPECT_EQ(lastRecord()["typeid"], "app-2");
    EXPECT_EQ(lastPositions(), (Values{now, user, "", "g1", "g2", "g3", "g4", "tv", "sv", "g5"}));

    // With four game values the last position is filled from the configuration, here "ch", the
    // configured channel id.
    ASSERT_TRUE(manager().postStatisTypeNameData({"coinChange", "a", "b", "c", "d"}));
    EXPECT_EQ(lastPositions(), (Values{now, user, "", "a", "b", "c", "d", "tv", "sv", "ch"}));

    // In this call the first value is the type number: "7" goes into the typeid as "app-7" and
    // only the remaining three become positions.
    ASSERT_TRUE(manager().postVastRel({"7", "101", "x", "y"}));
    EXPECT_EQ(lastRecord()["typeid"], "app-7");
    EXPECT_EQ(lastPositions(), (Values{now, user, "", "101", "x", "y", "tv", "sv", "ch"}));
    EXPECT_FALSE(manager().postVastRel({"7", "101", "x"}));  // three game values needed
}

TEST_F(MavStatisManagerTest, StartGameRecordOnStartUp) {
    startAndDrain();
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u);
    // Type 1 under the configured game id "app". The record was made by startWork() itself; the
    // test posts nothing.
    EXPECT_EQ(sent[0][0]["typeid"], "app-1");
    Values p = sent[0][0]["updata"].get<Values>();
    ASSERT_EQ(p.size(), 20u);
    // The first position is the manager's own start time, not the moment of the upload.
    EXPECT_EQ(p[0], manager().gameStartTimeFormattedStr);
    EXPECT_EQ(p[1], MavUserDevice::uuid());
    EXPECT_EQ(p[5], "蚁国");
    EXPECT_EQ(p[6], "tg");
    EXPECT_EQ(p[8], "ch");
    EXPECT_EQ(p[11], "gameStart");
    EXPECT_EQ(p[13], "sv");
    EXPECT_TRUE(log->contains("MavStatisManager startWork:True"));
    EXPECT_TRUE(log->contains("加密上报成功"));
}

TEST_F(MavStatisManagerTest, RefusedRecords) {
    startAndDrain();
    // Counted after the drain, so the comparison at the end shows that none of the refused calls
    // left a record behind.
    size_t before = queue().cacheNum();
    struct Case {
        Values data;
        const char* warning;
    };
    // A null warning means only the refusal is checked. The two levelComplete rows differ on
    // purpose: "L1" alone has too few values and gets the missing-name warning, while "L1", "1"
    // passes that check and is refused because L1 was never started.
    const Case cases[] = {
        {{"payInfo", "a", "b", "c"}, "GAME上传占位出错"},
        {{"levelComplete", "L1", "1"}, "该关卡并未开始"},
        {{"levelStart"}, "没有关卡名"},
        {{"levelComplete", "L1"}, "没有关卡名"},
        {{"startGame", "x"}, nullptr},
        {{"onlineTime", "x", "1"}, nullptr},
        {{"nope"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        // Two rows expect the same text, so without clearing, the later one could pass on the
        // warning of the earlier one.
        log->clear();
        // The message tests for an empty list first, because data[0] does not exist in the last
        // row.
        EXPECT_FALSE(manager().postStatisTypeNameData(c.data)) << (c.data.empty() ? "" : c.data[0]);
        if (c.warning) {
            EXPECT_TRUE(log->contains(engine::LogLevel::Warning, c.warning)) << c.warning;
        }
    }
    // Numbers outside the accepted types are refused by both entry points, the one taking text and
    // the one taking the enum.
    EXPECT_FALSE(manager().postVastRel({"13", "x"}));
    EXPECT_FALSE(manager().postVastrelWithType(static_cast<MavStatisReportType>(12), {"x"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "MavStatisReportType type错误"));
    EXPECT_EQ(queue().cacheNum(), before);
}

TEST_F(MavStatisManagerTest, LevelDurations) {
    startAndDrain();
    ASSERT_TRUE(manager().postStatisTypeNameData({"levelStart", "L1", "", "1"}));
    // A level that is still open cannot be started twice; the second call is refused and the first
    // start time goes on counting, as the duration below shows.
    EXPECT_FALSE(manager().postStatisTypeNameData({"levelStart", "L1"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "该关卡已经开始"));
    // The fraction is there to show that durations are cut to whole seconds: 12.6 is reported as
    // "12", where rounding would give "13".
    engine::WallClock::advanceSeconds(12.6);
    ASSERT_TRUE(manager().postStatisTypeNameData({"levelComplete", "L1", "1", "", "", "", "", "", "1"}));
    Values p = lastPositions();
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[3], "L1");
    EXPECT_EQ(p[4], "1");
    EXPECT_EQ(p[11], "12");
    EXPECT_EQ(p[14], "ch");
    EXPECT_TRUE(manager().postStatisTypeNameData({"levelStart", "L1", ""}));  // finished: can start again

    engine::WallClock::advanceSeconds(1001);
    ASSERT_TRUE(manager().postStatisTypeNameData({"levelComplete", "L1", "0", "", "", "", "", "", "1"}));
    // The elapsed 1001 seconds are not passed on: the position that held "12" before is expected
    // to hold "0".
    EXPECT_EQ(lastPositions()[11], "0");
}

TEST_F(MavStatisManagerTest, PauseReportsOnlineTimeAndLevels) {
    startAndDrain();
    // This record stays in the queue until the pause, so it leads the batch checked below.
    ASSERT_TRUE(manager().postStatisTypeNameData({"levelStart", "L2", "", "1"}));
    engine::WallClock::advanceSeconds(30);
    // The event makes the manager add its records and start an upload without a call to
    // tryUploadToServer() from the test.
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
    ASSERT_TRUE(pumpUntil([&] { return !queue().uploading(); }));
    auto sent = uploads();
    // The start-up batch was the first upload, so the pause must have added at least one; only the
    // last is examined.
    ASSERT_GE(sent.size(), 2u);
    const MavJson& batch = sent.back();
    ASSERT_EQ(batch.size(), 3u);  // levelStart, onlineTime, level pause
    EXPECT_EQ(batch[1]["typeid"], "app-6");
    EXPECT_EQ(batch[1]["updata"][3], manager().gameStartTimeFormattedStr);
    // Only a lower bound, since time that passed before the 30 seconds were added may count as
    // well.
    int online = std::stoi(batch[1]["updata"][4].get<std::string>());
    EXPECT_GE(online, 30);
    EXPECT_EQ(batch[2]["typeid"], "app-9");
    Values pause = batch[2]["updata"].get<Values>();
    EXPECT_EQ(pause[3], "L2");
    EXPECT_EQ(pause[4], "pause");
    EXPECT_EQ(pause[10], "1");
    EXPECT_FALSE(manager().isGameShow);

    // In the background the level's time stands still.
    engine::WallClock::advanceSeconds(500);
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGameResume");
    engine::WallClock::advanceSeconds(5);
    ASSERT_TRUE(manager().postStatisTypeNameData({"levelComplete", "L2", "1", "", "", "", "", "", "1"}));
    // 30 seconds before the pause, 500 in the background and 5 after the resume give "5", not
    // "535" or "35": the pause record closes the stretch before it, and the level's time starts
    // afresh on resume.
    EXPECT_EQ(lastPositions()[11], "5");
}

TEST_F(MavStatisManagerTest, OnlineTimeTimerAndClockJumps) {
    startAndDrain();
    // Just past the 60 seconds configured as the reporting interval in SetUp, so the timer fires
    // once.
    seconds(60.5f);
    // Both conditions are needed: the queue is also idle before the timer's upload begins, and the
    // second batch proves that it took place.
    ASSERT_TRUE(pumpUntil([&] { return !queue().uploading() && uploads().size() >= 2; }));
    const MavJson batch = uploads().back();
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0]["typeid"], "app-6");

    // More than a day since the last report: nothing posted, start time kept.
    int64_t before = manager().isGameShowDate;
    size_t sentBefore = uploads().size();
    // 90000 seconds are 3600 more than a day, which makes the span since the last report
    // implausible as online time.
    engine::WallClock::advanceSeconds(90000);
    seconds(61);
    // Gives an unwanted upload the chance to arrive before its absence is checked.
    settle();
    EXPECT_EQ(manager().isGameShowDate, before);
    EXPECT_EQ(uploads().size(), sentBefore);
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
    EXPECT_EQ(queue().cacheNum(), 0u);  // no online-time record, no started level
}

TEST_F(MavStatisManagerTest, BatchesOfAHundred) {
    startAndDrain();
    // Posting alone sends nothing here; the 250 records wait until the loop below asks for
    // uploads.
    for (int i = 0; i < 250; ++i) ASSERT_TRUE(manager().postStatisTypeNameData({"commonEvent", std::to_string(i), "", ""}));
    // 250 records leave as 100, 100 and the remaining 50. The second call in each round must
    // change nothing: were it to start another batch, the sizes and the total of four uploads
    // would be off.
    for (size_t expected : {100u, 100u, 50u}) {
        manager().tryUploadToServer();
        manager().tryUploadToServer();  // one upload in flight at a time
        ASSERT_TRUE(pumpUntil([&] { return !queue().uploading(); }));
        EXPECT_EQ(uploads().back().size(), expected);
    }
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 4u);  // start-up batch and three
    // Index 0 is the start-up batch, so record 0 opens batch 1 and record 249 is the last of batch
    // 3: 200 + 49.
    EXPECT_EQ(sent[1][0]["updata"][3], "0");
    EXPECT_EQ(sent[3][49]["updata"][3], "249");
    EXPECT_EQ(queue().cacheNum(), 0u);
}

TEST_F(MavStatisManagerTest, FailedBatchGoesBehindTheRest) {
    startAndDrain();
    for (int i = 0; i < 250; ++i) manager().postStatisTypeNameData({"commonEvent", std::to_string(i), "", ""});
    // Set only after the drain, so the start-up batch still succeeded and just the first hundred
    // records meet the error.
    server->reply("/batchdataupload", 500, "down");
    manager().tryUploadToServer();
    ASSERT_TRUE(pumpUntil([&] { return !queue().uploading(); }));
    EXPECT_TRUE(log->contains("加密上报失败"));
    ASSERT_EQ(queue().cacheNum(), 250u);
    // Records 0 to 99 were in the failed batch and are put back behind 100 to 249. Index 0
    // therefore holds "100", and index 150, after the 150 untried records, holds "0".
    EXPECT_EQ(MavJson::parse(queue().waiting()[0])["updata"][3], "100");
    EXPECT_EQ(MavJson::parse(queue().waiting()[150])["updata"][3], "0");

    // A full queue now drops its oldest record, which is behind the newer ones, not the
    // newer one at the front.
    queue().saveItems(std::vector<std::string>(MavStatisStorage::kMaxRecords - 250 + 1, "later"));
    // 250 records plus kMaxRecords - 249 new ones are one more than fits, so exactly one is
    // dropped. Indexes 0 to 149 stay as they were, and index 150 moves on from "0" to "1".
    ASSERT_EQ(queue().cacheNum(), MavStatisStorage::kMaxRecords);
    EXPECT_EQ(MavJson::parse(queue().waiting()[0])["updata"][3], "100") << "the newer records stay";
    EXPECT_EQ(MavJson::parse(queue().waiting()[149])["updata"][3], "249");
    EXPECT_EQ(MavJson::parse(queue().waiting()[150])["updata"][3], "1") << "record 0, the oldest, went";
    EXPECT_EQ(queue().waiting().back(), "later");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "dropped the oldest records:1"));
}

TEST_F(MavStatisManagerTest, FormUploadWhenChannelDoesNotScramble) {
    // Must be set before the start, because the start-up batch is the upload under test.
    MavChannelInfo::channelInfo().isSupportVastrelEncrypt = false;
    startAndDrain();
    auto reqs = server->requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    // The header is absent altogether, not "0", and its absence is what sends decodeUpload() down
    // the form branch.
    EXPECT_FALSE(reqs[0].hasHeader("isEncrypt"));
    EXPECT_EQ(reqs[0].header("content-type"), "application/x-www-form-urlencoded;charset=utf-8");
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0]["typeid"], "app-1");
    EXPECT_TRUE(log->contains("普通上报成功"));
}

TEST_F(MavStatisManagerTest, TestModeUsesTestAddressAndIds) {
    // Stored before the start so that the startGame record is already built in test mode: its
    // typeid begins with "1" instead of "app" and its user position holds a fixed name.
    MavStorageManager::setStorage("isTestStatisticsOpen", "true");
    startAndDrain();
    auto sent = uploads("/batchtestmodedataupload");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0]["typeid"], "1-1");
    EXPECT_EQ(sent[0][0]["updata"][1], "testUserId");
    EXPECT_TRUE(uploads().empty());
}

TEST_F(MavStatisManagerTest, StoredTestModeIsIgnoredWithoutDeveloperTools) {
    MavDeveloperBuild::setEnabled(false);
    MavStorageManager::setStorage("isTestStatisticsOpen", "true");
    startAndDrain();
    // The stored switch alone is not enough; without the developer tools the batch goes to the
    // normal address, and the log says that the switch was ignored.
    EXPECT_TRUE(uploads("/batchtestmodedataupload").empty());
    ASSERT_EQ(uploads().size(), 1u) << "the normal upload";
    EXPECT_TRUE(log->contains("isTestStatisticsOpen is on in storage, ignored"));
}

TEST_F(MavStatisManagerTest, QueueSurvivesRestartIncludingBatchInFlight) {
    // The server never answers this path, so the batch is neither confirmed nor returned when the
    // process "ends".
    server->stall("/batchdataupload");
    MavStatisManager::startWork();  // the startGame batch hangs in flight
    manager().postStatisTypeNameData({"commonEvent", "a", "", ""});
    ASSERT_TRUE(queue().uploading());
    frames(1);  // new records are stored with the frame they came in
    // The process ends: a new manager and queue read the storage.
    MavStatisManager::resetInstance();
    MavStatisStorage::resetInstance();
    MavConfig::SetLocalJsonData(MavJson({{"i_sdk_vastrel_mode", 0}}));
    // The unanswered batch counts as unsent and comes back together with the later record, in the
    // old order: gameStart, then "a". This differs from a batch that failed, which goes behind the
    // rest.
    ASSERT_EQ(queue().cacheNum(), 2u);
    EXPECT_EQ(MavJson::parse(queue().waiting()[0])["updata"][11], "gameStart");
    EXPECT_EQ(MavJson::parse(queue().waiting()[1])["updata"][3], "a");
}

TEST_F(MavStatisManagerTest, StatisticsOffDropsRecordsButUploadsStoredOnes) {
    // The stored form is a JSON array of strings, each the JSON text of one record. It must be
    // written before the queue is first used, as that is when it is read.
    MavStorageManager::setStorage(MavStatisStorage::storageKey, MavJson::array({R"({"typeid":"x-7","updata":[]})"}).dump());
    MavConfig::SetLocalJsonData(MavJson({{"i_sdk_vastrel_mode", 0}}));
    startAndDrain();
    EXPECT_TRUE(log->contains("MavStatisManager 未开启"));
    EXPECT_TRUE(log->contains("MavStatisManager startWork:False"));
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    // The record left from earlier is sent with its own typeid, and as the only batch: with
    // statistics off, no startGame record joins it.
    EXPECT_EQ(sent[0][0]["typeid"], "x-7");
    EXPECT_FALSE(manager().timer);
}

TEST_F(MavStatisManagerTest, QueueIsCapped) {
    MavJson stored = MavJson::array();
    // Plain numbers instead of records are enough, since the queue stores and counts texts without
    // looking into them here.
    for (size_t i = 0; i < MavStatisStorage::kMaxRecords; ++i) stored.push_back(std::to_string(i));
    MavStorageManager::setStorage(MavStatisStorage::storageKey, stored.dump());
    // The first use of the queue loads the full list; one more record then pushes out "0", leaving
    // "1" in front.
    queue().saveItem("new");
    EXPECT_EQ(queue().cacheNum(), MavStatisStorage::kMaxRecords);
    EXPECT_EQ(queue().waiting().front(), "1");
    EXPECT_EQ(queue().waiting().back(), "new");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "dropped the oldest records:1"));
    MavStorageManager::setStorage(MavStatisStorage::storageKey, "{damaged");
    // The reset forces a new read of the storage. Text that is not valid JSON yields an empty
    // queue, not an exception.
    MavStatisStorage::resetInstance();
    EXPECT_EQ(queue().cacheNum(), 0u);
}

TEST_F(MavStatisManagerTest, TezFailuresReportedFiveTimesPerMessage) {
    startAndDrain();
    size_t before = queue().cacheNum();
    for (int i = 0; i < 10; ++i) manager().reportTezResultWithFailMsg(std::nullopt, "timeout");
    manager().reportTezResultWithFailMsg(std::nullopt, "other");
    // Ten times "timeout" counts five and the single "other" one, so six records: the limit is
    // kept separately for each message.
    EXPECT_EQ(queue().cacheNum(), before + 6);
    // A result text together with an empty failure message is reported as a success, and of its
    // 200 characters only the first 120 reach the record.
    manager().reportTezResultWithFailMsg(std::string(200, 'r'), "");
    Values p = lastPositions();
    EXPECT_EQ(p[3], "tezRequest");
    EXPECT_EQ(p[4], "success");
    EXPECT_EQ(p[5], "tv");
    EXPECT_EQ(p[8], std::string(120, 'r'));
}
