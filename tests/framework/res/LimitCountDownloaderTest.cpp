/*
 * Runs LimitCountDownloader batches against a loopback HTTP server and checks what reaches
 * storage, memory and the log. The fixture adds the component to a host object and steps the
 * frames itself, with short sleeps that give the real sockets wall time. Where timing matters,
 * frames with a delta of zero are stepped until the replies are in, and only then do the clocks
 * run. Results are read back through MavSdkMiddleware and PreloadAllResource, while failures are
 * recognised by their log lines.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "framework/res/AssetBundleManager.h"
#include "framework/res/LimitCountDownloader.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/res/ResSettings.h"
#include "platform/engine/Files.h"
#include "platform/net/Http.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "sdk/core/MavTools.h"
#include "support/LoopbackServer.h"
#include "support/World.h"

using colony::test::LoopbackServer;
using colony::test::World;

namespace {

// Turns absent data into a marker, so a comparison can tell a file that is not there from one
// stored without bytes.
std::string text(const std::optional<MavSdkMiddleware::Bytes>& b) {
    return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

// The server is a member and so exists before SetUp, which points the download base at it;
// requests then arrive as /res/<name>.
class Downloader : public World {
protected:
    void SetUp() override {
        World::SetUp();
        AssetBundleManager::m_BaseDownloadingURLResPath = server.url("/res/");
    }
    void TearDown() override {
        // The failing step is set through a static call, so it is cleared here even when an
        // assertion ended the test early. Otherwise it would stay set for World's teardown and the
        // tests that follow.
        engine::Files::setFailingStep(engine::Files::Step::None);
        server.stop();
        World::TearDown();
    }
    // Starts a batch; steps frames (with a little wall time for the transport) until its
    // callback ran or `wallSeconds` passed. Tracks the largest number in flight.
    void run(std::vector<std::string> names, double wallSeconds = kWaitSeconds) {
        auto* d = host->createObject("PreloadAllResource")->addComponent<LimitCountDownloader>();
        // Kept as a Ref because the component destroys itself after its batch; the Ref then tests
        // false, where the raw pointer would dangle.
        downloader = d;
        d->StartDownlod(std::move(names), [this] { ++batchDone; });
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (batchDone == 0 && std::chrono::steady_clock::now() < until) {
            if (downloader) maxInFlight = std::max(maxInFlight, downloader->curCount);
            host->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Frames of `dt` (0: the clocks stand still) until `cond` holds or the wall-clock bound.
    bool stepUntil(const std::function<bool()>& cond, float dt) {
        // The bound is wall-clock time, because with a dt of 0 the engine's own clocks would never
        // reach one.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > until) return false;
            host->step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    LoopbackServer server;
    engine::Ref<LimitCountDownloader> downloader;
    int batchDone = 0;
    int maxInFlight = 0;
};

}  // namespace

TEST_F(Downloader, ABatchOf25RunsAtMostTenAtOnceAndCallsBackOnceAtTheEnd) {
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i) {
        std::string name = "file" + std::to_string(i);
        names.push_back(name);
        // The name is captured by value, since the handler runs long after this loop turn has
        // ended.
        server.handle("/res/" + name, [name](const colony::test::RecordedRequest&, httplib::Response& res) {
            // The delay keeps requests open long enough for the window of ten to fill up.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            res.set_content("bytes of " + name, "application/octet-stream");
        });
    }
    run(names);
    ASSERT_EQ(batchDone, 1);
    // Equality and not just a bound: the limit is kept, and the batch also makes full use of it.
    EXPECT_EQ(maxInFlight, 10);
    EXPECT_EQ(server.requestCount(), 25u);
    auto requests = server.requests();
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    for (const auto& name : names) {
        EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync(name)), "bytes of " + name);
        EXPECT_EQ(text(PreloadAllResource::tryGetResData(name)), "bytes of " + name);
        // Successes are logged at Error level as well, so the level says nothing about the
        // outcome.
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载成功=" + name));
    }
    frames(1);
    EXPECT_FALSE(downloader);  // the component destroys itself
    frames(5);
    EXPECT_EQ(batchDone, 1);
}

TEST_F(Downloader, StoredOnlyWhenSafeAndMatchingTheManifestDigest) {
    // A bundle's file name ends in the digest of its bytes. goodFile matches what the server
    // sends, while badFile carries the digest of a different text.
    const std::string good = "good bundle bytes", goodFile = "assets_game_cfg_" + MavTools::MD5(good);
    const std::string badFile = "assets_game_kev_" + MavTools::MD5("what the manifest says");
    const std::string foreign = "assets_game_other_" + MavTools::MD5("x");  // not in the manifest
    AssetBundleManager::m_AssetBundleHashMap = {{"assets_game_cfg", goodFile}, {"assets_game_kev", badFile}};
    server.reply("/res/" + goodFile, 200, good);
    server.reply("/res/" + badFile, 200, "tampered bytes");
    server.reply("/res/" + foreign, 200, "foreign");
    server.reply("/res/plain", 200, "plain bytes");
    server.reply("/res/missing", 404, "no");
    // Already in memory before the run: the download must still store the file but leave this copy
    // as it is.
    PreloadAllResource::downloadedResDict["plain"] = {'o', 'l', 'd'};

    run({goodFile, badFile, foreign, "plain", "missing", "../evil", "sub/file", "a\\b"});
    ASSERT_EQ(batchDone, 1);
    EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync(goodFile)), good);
    EXPECT_EQ(MavSdkMiddleware::readFileByteSync(badFile), std::nullopt);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载失败=" + badFile + " MD5 mismatch"));
    EXPECT_FALSE(PreloadAllResource::tryGetResData(badFile));
    // Its digest does not match its bytes either, yet it is stored, because only names listed in
    // the manifest map are checked.
    EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync(foreign)), "foreign");
    EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync("plain")), "plain bytes");
    EXPECT_EQ(text(PreloadAllResource::tryGetResData("plain")), "old");  // kept when present
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载失败=missingHTTP/1.1 404"));
    for (const char* refused : {"../evil", "sub/file", "a\\b"})
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, std::string("加载失败=") + refused + " refused")) << refused;
    // Eight names but five requests: the three that contain a path separator are refused before
    // anything is sent.
    EXPECT_EQ(server.requestCount(), 5u);
}

TEST_F(Downloader, ATimeOutEndsTheFileThroughTheFailurePath) {
    EXPECT_EQ(ResSettings::downloadTimeout, 30.0f);
    ResSettings::downloadTimeout = 0.5f;
    server.stall("/res/slow");
    server.reply("/res/fast", 200, "fast");
    auto* d = host->createObject("PreloadAllResource")->addComponent<LimitCountDownloader>();
    downloader = d;
    d->StartDownlod({"slow", "fast"}, [this] { ++batchDone; });
    // The clocks stand still until the fast file's answer is in, however slow the machine;
    // then only the stalled one is left to time out.
    ASSERT_TRUE(stepUntil([&] { return server.requestCount() == 2 && net::Http::inFlight() == 1; }, 0));
    // Each frame now adds a sixtieth of a second, so the limit of 0.5 seconds is reached after
    // about 30 frames.
    ASSERT_TRUE(stepUntil([&] { return batchDone == 1; }, 1.0f / 60));
    EXPECT_GE(engine::Time::unscaledTime(), 0.5);
    // The log joins name and reason with nothing between them, here slow and timeout.
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载失败=slowtimeout"));
    EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync("fast")), "fast");
    EXPECT_EQ(MavSdkMiddleware::readFileByteSync("slow"), std::nullopt);
}

TEST_F(Downloader, AnEmptyBatchOrAMissingBaseEndsAtOnce) {
    run({});
    EXPECT_EQ(batchDone, 1);
    AssetBundleManager::m_BaseDownloadingURLResPath.clear();
    // run() steps only while this is zero, so a count left from the first batch would end the
    // second one before its first frame.
    batchDone = 0;
    run({"file"});
    EXPECT_EQ(batchDone, 1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载失败=file invalid address"));
}

TEST_F(Downloader, AFileTheStorageDoesNotTakeStaysInFlightAndIsTriedAgainUntilStored) {
    server.reply("/res/a", 200, "bytes of a");
    server.reply("/res/b", 200, "bytes of b");
    // Only writing fails. The transport still works, so both bodies arrive and then wait to be
    // stored.
    engine::Files::setFailingStep(engine::Files::Step::Write);
    auto* d = host->createObject("PreloadAllResource")->addComponent<LimitCountDownloader>();
    downloader = d;
    d->StartDownlod({"a", "b"}, [this] { ++batchDone; });
    // Both replies come with the clocks standing still; the writes fail.
    ASSERT_TRUE(stepUntil([] { return net::Http::inFlight() == 0; }, 0));
    // Ten seconds of tries at the growing gaps.
    for (int i = 0; i < 600; ++i) host->step();
    EXPECT_EQ(batchDone, 0);
    ASSERT_TRUE(downloader);
    // The transport is finished, yet both files still count: a place is given up when the file is
    // stored or failed, not when its reply arrives.
    EXPECT_EQ(downloader->curCount, 2);
    EXPECT_FALSE(log->contains("加载成功="));
    EXPECT_FALSE(PreloadAllResource::tryGetResData("a"));
    EXPECT_EQ(log->count("LimitCountDownloader: cannot write"), 1) << "one line for the run of failures";

    // The disk takes writes again: the next try stores both and ends the batch.
    engine::Files::setFailingStep(engine::Files::Step::None);
    ASSERT_TRUE(stepUntil([this] { return batchDone > 0; }, engine::Host::kDefaultDelta));
    EXPECT_EQ(batchDone, 1);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(text(MavSdkMiddleware::readFileByteSync(name)), std::string("bytes of ") + name);
        EXPECT_EQ(text(PreloadAllResource::tryGetResData(name)), std::string("bytes of ") + name);
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, std::string("加载成功=") + name));
    }
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "LimitCountDownloader: the downloaded file"));
    // Recovery adds an Info line of its own and no second failure line.
    EXPECT_EQ(log->count("LimitCountDownloader: cannot write"), 1);
}

TEST_F(Downloader, AFileThatCannotBeStoredWithinTheTimeOutCountsAsFailed) {
    // Shorter than the four seconds of frames stepped below, so the limit passes while writes are
    // still failing.
    ResSettings::downloadTimeout = 3.0f;
    server.reply("/res/a", 200, "bytes of a");
    engine::Files::setFailingStep(engine::Files::Step::Write);
    auto* d = host->createObject("PreloadAllResource")->addComponent<LimitCountDownloader>();
    d->StartDownlod({"a"}, [this] { ++batchDone; });
    ASSERT_TRUE(stepUntil([] { return net::Http::inFlight() == 0; }, 0));
    for (int i = 0; i < 4 * 60; ++i) host->step();
    // Cleared before the checks, so that finding no file means nothing was stored and not that
    // file access is still set to fail.
    engine::Files::setFailingStep(engine::Files::Step::None);
    ASSERT_EQ(batchDone, 1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "加载失败=a could not be stored"));
    EXPECT_FALSE(log->contains("加载成功="));
    EXPECT_FALSE(PreloadAllResource::tryGetResData("a"));
    EXPECT_EQ(MavSdkMiddleware::readFileByteSync("a"), std::nullopt);
}
