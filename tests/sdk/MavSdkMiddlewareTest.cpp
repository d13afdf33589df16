/*
 * Checks the static facade against a recording back end that does not finish its start until a
 * test calls ready. That opens a gap in which the two interfaces differ: the capitalised calls
 * refuse and log a warning, while the lowercase ones forward at once. Replies travel the other
 * way, from the sink given to the back end at the start to the sink the game has set. File names
 * are checked in the facade, so a refused name never shows up in the recorded calls.
 */
#include "sdk/core/MavSdkMiddleware.h"

#include <gtest/gtest.h>

#include "support/World.h"

using colony::test::World;

namespace {

// A back end that records what reaches it and answers the start when told.
class RecordingBridge : public MavSDKBridge {
public:
    void initSDK(BoolCallback cb, TextCallback res) override {
        ++starts;
        // Both callbacks are kept instead of called, so a test can look at the facade between the
        // start and the moment it reports readiness.
        ready = std::move(cb);
        sink = std::move(res);
    }
    void request(const std::string& cmd, TextCallback) override { requests.push_back(cmd); }
    void readFile(const std::string& f, FileTextCallback cb) override {
        calls.push_back("readFile " + f);
        // Answers at once with nullopt, the form a back end uses for nothing read. The bytes
        // overload below only records and leaves its callback uncalled.
        if (cb) cb(std::nullopt);
    }
    void readFile(const std::string& f, FileBytesCallback) override { calls.push_back("readBytes " + f); }
    std::optional<std::string> readFileSync(const std::string& f) override {
        calls.push_back("readFileSync " + f);
        return "text";
    }
    std::optional<MavBytes> readFileByteSync(const std::string& f) override {
        calls.push_back("readFileByteSync " + f);
        return MavBytes{7};
    }
    bool writeFile(const std::string& f, const std::string&) override {
        calls.push_back("writeFile " + f);
        return true;
    }
    bool writeFile(const std::string& f, const MavBytes&) override {
        calls.push_back("writeBytes " + f);
        return true;
    }
    void deleteFile(const std::string& f) override { calls.push_back("deleteFile " + f); }

    int starts = 0;
    BoolCallback ready;
    TextCallback sink;
    std::vector<std::string> requests, calls;
};

class Facade : public World {
protected:
    void SetUp() override {
        World::SetUp();
        bridge = std::make_shared<RecordingBridge>();
        MavSdkMiddleware::setSdkBridge(bridge);
    }
    std::shared_ptr<RecordingBridge> bridge;
};

TEST_F(Facade, TheNewerInterfaceWaitsForTheBackEndWhileTheOlderForwards) {
    // An empty optional keeps "not told yet" apart from being told false.
    std::optional<bool> told;
    MavSdkMiddleware::InitSdk(MavSdkMiddleware::InitOption{false, [&](bool ok) { told = ok; }});
    // Refused calls are dropped and not queued for later: once the back end is ready, requests
    // holds "old" and only the second "new".
    MavSdkMiddleware::Request("new");
    MavSdkMiddleware::request("old");
    EXPECT_EQ(bridge->requests, std::vector<std::string>{"old"});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "MavSdkMiddleware-Request:sdk初始化完毕后方可调用"));
    EXPECT_EQ(MavSdkMiddleware::ReadFileSync("f"), "");
    EXPECT_EQ(MavSdkMiddleware::ReadFileByteSync("f"), std::nullopt);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning,
                              "MavSdkMiddleware-readFileByteSync(string):sdk初始化完毕后方可调用"));
    MavSdkMiddleware::WriteFile("f", MavBytes{1});
    EXPECT_TRUE(log->contains("MavSdkMiddleware-writeFile(string,byte[]):sdk初始化完毕后方可调用"));
    EXPECT_TRUE(bridge->calls.empty()) << "nothing reached the back end";

    // Refused although the first start is still waiting for its answer. The back end is not
    // started again, and the first callback is the one told later.
    MavSdkMiddleware::InitSdk(MavSdkMiddleware::InitOption{false, [&](bool) {}});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "MavSdkMiddleware-InitSdk:初始化只需要调用一次"));
    EXPECT_EQ(bridge->starts, 1);

    bridge->ready(true);
    EXPECT_EQ(told, true);
    MavSdkMiddleware::Request("new");
    EXPECT_EQ(MavSdkMiddleware::ReadFileSync("f"), "text");
    EXPECT_EQ(MavSdkMiddleware::ReadFileByteSync("f"), (MavBytes{7}));
    EXPECT_EQ(bridge->requests, (std::vector<std::string>{"old", "new"}));
    EXPECT_FALSE(MavSdkMiddleware::isAllowStartGame) << "only the older start sets it";
}

TEST_F(Facade, InitSdkNeedsAnOptionWithACallback) {
    MavSdkMiddleware::InitSdk(nullptr);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "MavSdkMiddleware-InitSdk:初始化参数不能为空"));
    // An option without a callback is refused just like a missing option, each with its own
    // message, and neither reaches the back end.
    MavSdkMiddleware::InitSdk(MavSdkMiddleware::InitOption{});
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "MavSdkMiddleware-InitSdk:初始化回调不能为空"));
    EXPECT_EQ(bridge->starts, 0);
    EXPECT_FALSE(MavSdkMiddleware::initState());
}

TEST_F(Facade, ReplySinksAndTheStartFlag) {
    std::vector<std::string> first, second;
    MavSdkMiddleware::recieveFromSdk("dropped");  // no sink: dropped silently
    MavSdkMiddleware::respone([&](const std::string& t) { first.push_back(t); });
    MavSdkMiddleware::Respone([&](const std::string& t) { second.push_back(t); });  // keeps the set sink
    MavSdkMiddleware::initMavsdk();
    EXPECT_FALSE(MavSdkMiddleware::isAllowStartGame);
    bridge->ready(true);
    EXPECT_TRUE(MavSdkMiddleware::isAllowStartGame);
    bridge->sink("r1");
    MavSdkMiddleware::respone([&](const std::string& t) { second.push_back(t); });  // replaces it
    // The back end still holds the callback it got at the start, yet r2 reaches the replacement:
    // the facade looks up the current sink for each reply.
    bridge->sink("r2");
    EXPECT_EQ(first, std::vector<std::string>{"r1"});
    EXPECT_EQ(second, std::vector<std::string>{"r2"});
    // A null argument is sent as an empty object, because a request needs a data field.
    MavSdkMiddleware::setVersion(nullptr);
    EXPECT_EQ(bridge->requests.back(), R"({"cmd":"/c/setVersion","data":{}})");
}

TEST_F(Facade, GameFileNamesMustBePlain) {
    std::string got = "unset";
    // The callback still runs for a refused name, with empty text, so a caller waiting for its
    // read is not left hanging.
    MavSdkMiddleware::readFile("../x", [&](const std::string& t) { got = t; });
    MavSdkMiddleware::writeFile("a/b", std::string("t"));
    MavSdkMiddleware::deleteFile("..");
    EXPECT_EQ(got, "");
    EXPECT_TRUE(bridge->calls.empty());
    MavSdkMiddleware::readFile("plain", [&](const std::string& t) { got = t; });
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"readFile plain"});
    EXPECT_EQ(got, "") << "nothing from the back end reads as empty text";
}

}  // namespace
