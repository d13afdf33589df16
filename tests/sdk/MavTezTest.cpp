/*
 * Runs the remote configuration client against the loopback server. A test sets the reply, starts
 * the client and waits until it has settled, then looks at the merged values, the change
 * notifications, the requests made and the result records that the client puts into the statistics
 * queue. The reply has to be set before the start, because the request goes out at once. Failures
 * settle the client too, with the local defaults, and only a failed transfer leads to another
 * request.
 */
#include "sdk/core/MavTez.h"

#include <gtest/gtest.h>

#include "MavServiceFixture.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisStorage.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavUserDevice.h"

using colony::test::MavServiceFixture;

namespace {

class MavTezTest : public MavServiceFixture {
protected:
    void SetUp() override {
        MavServiceFixture::SetUp();
        // The blank in the channel and the "&" in the version are there for the query test, where
        // they would break a request that is not encoded.
        setLocalConfig(MavJson::parse(R"({
            "s_sdk_tez_game_id": "g1", "s_sdk_tez_channel_id": "c 1", "s_sdk_tez_version": "v&1",
            "i_sdk_vastrel_mode": 1, "s_sdk_vastrel_game_id": "app",
            "t_sdk_tez_default_tez": {"i_a": 1, "s_b": "x"}
        })"));
        // Counts the notifications, so tests can tell one from none or several.
        auto holder = std::make_shared<MavEvent::MavEventCallBack>([this](MavEvent&) { ++didChange; });
        MavSDKEventDispatcher::getInstance().addEventListener("/sdk/tez_did_change", 1, holder);
    }

    // Records of the statistics queue whose type is tezRequest.
    std::vector<MavJson> tezRecords() {
        std::vector<MavJson> out;
        // The stored queue holds waiting records and a batch in flight.
        MavJson stored = MavJson::parse(MavStorageManager::getStorage(MavStatisStorage::storageKey, "[]"));
        for (const auto& text : stored) {
            // Each element of the stored array is itself JSON text and needs a second parse.
            // "app-4" is the configured game id with the type number of the tezRequest records.
            MavJson r = MavJson::parse(text.get<std::string>());
            if (r["typeid"] == "app-4") out.push_back(r);
        }
        return out;
    }

    // Requests to the remote configuration service (the statistics upload shares the host).
    std::vector<colony::test::RecordedRequest> tezRequests() {
        std::vector<colony::test::RecordedRequest> out;
        for (auto& r : server->requests())
            if (r.path.rfind("/h5/", 0) == 0 || r.path.rfind("/cfg/", 0) == 0) out.push_back(r);
        return out;
    }

    void startAndAnswer() {
        MavTez::startWork();
        // The flag also becomes true after a failed answer, so returning from here does not mean
        // that the request succeeded.
        ASSERT_TRUE(pumpUntil([] { return MavTez::Instance().trimedTez(); }));
    }

    int didChange = 0;
};

}  // namespace

TEST_F(MavTezTest, MergeTypesValuesByPrefix) {
    // One value for each rule: "i_" turns text into an integer with blanks ignored, so " 5 " gives
    // 5; "t_" and "o_" parse their text as JSON; "n_" stays the text "3"; "b" has no known prefix
    // and keeps its number. "s_b" is missing here and comes from the defaults.
    server->reply("/h5/getdata/", 200,
                  R"({"i_a": " 5 ", "t_c": "{\"k\": 2}", "o_d": "[1]", "n_d": "3", "i_bad": "x", "t_bad": "{", "b": 4})");
    startAndAnswer();
    MavJson merged = MavJson::parse(MavTez::mergeJsonString());
    EXPECT_EQ(merged["i_a"], 5);
    EXPECT_EQ(merged["s_b"], "x");
    EXPECT_EQ(merged["t_c"], MavJson({{"k", 2}}));
    EXPECT_EQ(merged["o_d"], MavJson::array({1}));
    EXPECT_EQ(merged["n_d"], "3");
    EXPECT_EQ(merged["b"], 4);
    // A value that cannot be converted costs only its own key and a warning; the others are merged
    // and the answer still counts as a success.
    EXPECT_FALSE(merged.contains("i_bad"));
    EXPECT_FALSE(merged.contains("t_bad"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "conversion fail: key:i_bad value:x"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "conversion fail: key:t_bad value:{"));
    EXPECT_EQ(didChange, 1);
    EXPECT_EQ(MavConfig::getIntValue("i_a", 0), 5);  // the configuration re-merged first

    auto records = tezRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["updata"][4], "success");
}

TEST_F(MavTezTest, InvalidIntegerDropsTheDefaultToo) {
    server->reply("/h5/getdata/", 200, R"({"i_a": "many"})");
    startAndAnswer();
    // The bad remote value does not fall back to the default 1. The key is gone from the merge, so
    // the caller's own fallback, -1, is returned below.
    EXPECT_FALSE(MavJson::parse(MavTez::mergeJsonString()).contains("i_a"));
    EXPECT_EQ(MavTez::getIntValue("i_a", -1), -1);
}

TEST_F(MavTezTest, QueryOrderAndEncoding) {
    server->reply("/h5/getdata/", 200, "{}");
    startAndAnswer();
    ASSERT_EQ(tezRequests().size(), 1u);
    auto req = tezRequests()[0];
    using Q = std::vector<std::pair<std::string, std::string>>;
    // Compares the decoded pairs in their order. "v&1" arriving as one value shows that the "&"
    // did not start a new parameter.
    EXPECT_EQ(req.query, (Q{{"gameid", "g1"}, {"version", "v&1"}, {"qudao", "c 1"}, {"uid", MavUserDevice::uuid()}}));
}

TEST_F(MavTezTest, DebugQueryGoesToGetdatadebug) {
    // All debug values are read from storage when the request is built, so they must be there
    // before the start.
    MavStorageManager::setStorage("isTezDebugOpen", "true");
    MavStorageManager::setStorage("tezDebugProviderId", "p9");
    MavStorageManager::setStorage("tezDebugCityId", "110000");
    server->reply("/h5/getdatadebug", 200, "{}");
    startAndAnswer();
    ASSERT_EQ(tezRequests().size(), 1u);
    auto req = tezRequests()[0];
    EXPECT_EQ(req.path, "/h5/getdatadebug");
    // The four usual parameters come first, so the debug ones begin at index 4.
    ASSERT_EQ(req.query.size(), 6u);
    EXPECT_EQ(req.query[4], (std::pair<std::string, std::string>{"carrierid", "p9"}));
    EXPECT_EQ(req.query[5], (std::pair<std::string, std::string>{"zoneid", "110000"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "tez调试已打开"));

    // A configured address without the final "/" and a template id.
    MavStorageManager::setStorage("tezDebugTemplateId", "t3");
    // Written straight into the merged configuration after the answer has arrived, as a new merge
    // would replace it.
    MavConfig::Instance().mergeJsonData()["s_sdk_tez_addr"] = server->url("/cfg/getdata");
    MavTez::RequestSpec spec = MavTez::buildRequest();
    // "debug" follows the last path part in both forms: "/cfg/getdata" becomes
    // "/cfg/getdatadebug", just as the default "/h5/getdata/" loses its slash and becomes
    // "/h5/getdatadebug".
    EXPECT_EQ(spec.url, server->url("/cfg/getdatadebug"));
    // Four usual parameters, carrier and zone, and now the template id. An unset template id is
    // left out, which is why the first request had six.
    ASSERT_EQ(spec.params.size(), 7u);
    EXPECT_EQ(spec.params[6], (std::pair<std::string, std::string>{"templateId", "t3"}));
}

TEST_F(MavTezTest, StoredDebugSwitchIsIgnoredWithoutDeveloperTools) {
    MavDeveloperBuild::setEnabled(false);
    MavStorageManager::setStorage("isTezDebugOpen", "true");
    server->reply("/h5/getdata/", 200, "{}");
    startAndAnswer();
    ASSERT_EQ(tezRequests().size(), 1u);
    EXPECT_EQ(tezRequests()[0].path, "/h5/getdata/");
    EXPECT_EQ(tezRequests()[0].query.size(), 4u);
    // The request is built a second time only to show that the log line about the ignored switch
    // is not repeated.
    MavTez::buildRequest();
    EXPECT_EQ(log->count("isTezDebugOpen is on in storage, ignored"), 1) << "logged once";
    MavDeveloperBuild::setEnabled(true);
    // The stored switch was ignored, not deleted: it takes effect with the next request built once
    // the developer tools are on.
    EXPECT_EQ(MavTez::buildRequest().url, server->url("/h5/getdatadebug"));
}

TEST_F(MavTezTest, CodeMinusOneIsAFailureWithoutRetry) {
    // The transfer itself succeeds with status 200; the failure is stated by "code" inside the
    // answer.
    server->reply("/h5/getdata/", 200, R"({"code": -1, "mess": "游戏不存在"})");
    std::vector<std::string> released;
    // Registered before the start, so both callbacks have to wait. The words in front of the text
    // record the order in which they run.
    MavTez::getTrimTezString([&](const std::string& s) { released.push_back("first" + s); });
    MavTez::getTrimTezString([&](const std::string& s) { released.push_back("second" + s); });
    startAndAnswer();
    // Longer than the 30 seconds after which a failed transfer would be tried again, so the single
    // request proves that no retry was planned.
    seconds(31);
    EXPECT_EQ(tezRequests().size(), 1u);
    EXPECT_EQ(didChange, 0);
    EXPECT_TRUE(MavTez::serviceJsonString() == "{}");
    auto records = tezRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["updata"][4], "failed");
    // Position 4 holds the outcome and position 7 the reason, here taken from "mess" in the
    // answer.
    EXPECT_EQ(records[0]["updata"][7], "游戏不存在");
    // Waiting callbacks ran in order, with the defaults.
    const std::string defaults = R"({"i_a":1,"s_b":"x"})";
    EXPECT_EQ(released, (std::vector<std::string>{"first" + defaults, "second" + defaults}));
    // Later callers are answered at once.
    std::string late;
    // Once the client has settled, the callback runs inside the call, so the result can be
    // compared without stepping a frame.
    MavTez::getTrimTezString([&](const std::string& s) { late = s; });
    EXPECT_EQ(late, defaults);
}

TEST_F(MavTezTest, NonJsonAnswerIsAFailureWithoutRetry) {
    // Again status 200, but the body cannot be parsed. Asking again is reserved for failed
    // transfers, so this ends with the defaults as well.
    server->reply("/h5/getdata/", 200, "<html>busy</html>");
    startAndAnswer();
    seconds(31);
    EXPECT_EQ(tezRequests().size(), 1u);
    EXPECT_EQ(didChange, 0);
    auto records = tezRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["updata"][4], "failed");
}

TEST_F(MavTezTest, TransferFailureRetriesAfterThirtySeconds) {
    server->reply("/h5/getdata/", 500, "oops");
    // Returns after the failed first attempt; the retry is still to come.
    startAndAnswer();
    EXPECT_TRUE(log->contains("vast fail."));
    // One second short of the retry, so the count must still be one. The new reply is set in this
    // gap, before the second request goes out.
    seconds(29);
    EXPECT_EQ(tezRequests().size(), 1u);
    server->reply("/h5/getdata/", 200, R"({"i_a": "8"})");
    // 29 + 1.5 seconds pass the limit of 30.
    seconds(1.5f);
    // The value 1 also shows that the failed first attempt sent no notification.
    ASSERT_TRUE(pumpUntil([&] { return didChange == 1; }));
    EXPECT_EQ(tezRequests().size(), 2u);
    EXPECT_EQ(MavTez::getIntValue("i_a", 0), 8);
    auto records = tezRecords();
    // Every attempt leaves its own record. For an HTTP error the reason is the status line.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["updata"][4], "failed");
    EXPECT_EQ(records[0]["updata"][7], "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(records[1]["updata"][4], "success");
}

TEST_F(MavTezTest, ClosedByConfigurationAsksNothing) {
    // Only the JSON boolean true closes the client; the second half tries the text "true".
    MavConfig::SetLocalJsonData(MavJson({{"s_common_close_tez", true}}));
    bool released = false;
    MavTez::getTrimTezString([&](const std::string&) { released = true; });
    MavTez::startWork();
    // The waiting callback was answered inside startWork(), as no frame has been stepped yet.
    EXPECT_TRUE(released);
    EXPECT_TRUE(log->contains("service tez is unavailable!"));
    // Gives a request the time to arrive, so that the zero below means something.
    settle();
    EXPECT_EQ(tezRequests().size(), 0u);

    // Text "true" is not the boolean.
    MavTez::resetInstance();
    MavConfig::SetLocalJsonData(MavJson({{"s_common_close_tez", "true"}}));
    server->reply("/h5/getdata/", 200, "{}");
    MavTez::startWork();
    EXPECT_TRUE(pumpUntil([&] { return tezRequests().size() == 1; }));
}
