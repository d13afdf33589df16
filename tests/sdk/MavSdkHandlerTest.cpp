/*
 * Drives the page-hosted back end from both sides: calls go out through the facade or the handler
 * into a fake page that records them, and the test then plays the page by feeding JSON answers
 * into the callback entry points. The callback id joins the two halves, so a test reads the id the
 * page was handed and puts it into its answer. Further tests cover the script bridge, which finds
 * a registered callback by key and checks the values before running it, and the in-process back
 * end with its files on disk.
 */
#include "sdk/core/MavSdkHandler.h"

#include <gtest/gtest.h>

#include "sdk/core/MavJSBridge.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavPageScript.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "sdk/core/NativeBridge.h"
#include "sdk/core/WebBridge.h"
#include "support/World.h"

using colony::test::World;
using namespace MavSDK::Wasm;

namespace {

// A hosting page that records the script calls.
class FakePage : public MavPage {
public:
    void Mav_Init(const std::string& id) override { inits.push_back(id); }
    void Mav_Request(const std::string& cmd) override { requests.push_back(cmd); }
    void Mav_ReadFile(const std::string& param, const std::string& id) override { reads.push_back({param, id}); }
    void Mav_WriteFile(const std::string& f, const std::string& d) override { writes.push_back(f + "=" + d); }
    void Mav_DeleteFile(const std::string& f) override { deletes.push_back(f); }
    std::string Mav_Config() override { return config; }

    std::vector<std::string> inits, requests, writes, deletes;
    std::vector<std::pair<std::string, std::string>> reads;
    std::string config = R"({"s_sdk_module_list":"MavModuleDemo"})";
};

// The payload is dumped on its own first, so res travels as JSON text inside the outer JSON and
// has to be parsed a second time by the receiver.
std::string answer(const std::string& id, const std::string& type, const MavJson& res) {
    return MavJson{{"callbackId", id}, {"type", type}, {"res", res.dump()}}.dump();
}

class WebPage : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        page = std::make_shared<FakePage>();
        MavPageScript::setPage(page);
    }
    std::shared_ptr<FakePage> page;
};

TEST_F(WebPage, TheWebBackEndStartsThroughThePageAndKeepsTheReplySink) {
    MavSdkMiddleware::setSdkBridge(std::make_shared<WebBridge>());
    std::vector<std::string> sink;
    MavSdkMiddleware::respone([&](const std::string& t) { sink.push_back(t); });
    MavSdkMiddleware::initMavsdk();
    EXPECT_EQ(MavBridge::Instance(), &MavSdkHandler::Instance());
    EXPECT_EQ(MavBridge::Instance()->GetOutConfig(), page->config);
    ASSERT_EQ(page->inits.size(), 1u);
    // The id is chosen on the handler's side, so it is read back from the page rather than
    // assumed.
    std::string id = page->inits[0];
    auto& handler = MavSdkHandler::Instance();
    handler.InitCallback(answer(id, "init", {{"bSuccess", true}}));
    EXPECT_TRUE(MavSdkMiddleware::isAllowStartGame);
    // These answers reuse the id of the init answer: its entry survives being answered, unlike the
    // entry of a file read.
    handler.InitCallback(answer(id, "response", {{"response", "r1"}}));
    handler.InitCallback(answer(id, "response", {{"response", "r2"}}));
    EXPECT_EQ(sink, (std::vector<std::string>{"r1", "r2"})) << "the start option stays for later replies";
    // An unknown id and an empty text are both dropped quietly, which leaves the sink at two
    // replies. Text that is not JSON makes the call throw instead.
    handler.InitCallback(answer("other", "response", {{"response", "r3"}}));
    handler.InitCallback("");
    EXPECT_EQ(sink.size(), 2u);
    EXPECT_THROW(handler.InitCallback("not json"), std::exception);

    MavSdkMiddleware::request("{\"cmd\":\"/c/x\"}");
    MavSdkMiddleware::writeFile("save", std::string("t"));
    MavSdkMiddleware::deleteFile("save");
    EXPECT_EQ(page->requests, std::vector<std::string>{"{\"cmd\":\"/c/x\"}"});
    EXPECT_EQ(page->writes, std::vector<std::string>{"save=t"});
    EXPECT_EQ(page->deletes, std::vector<std::string>{"save"});
    // The page's read returns nothing and is answered later by id, so there is no value to hand
    // back synchronously and the call throws.
    EXPECT_THROW(MavSdkMiddleware::readFileByteSync("save"), MavNotImplementedError);
}

TEST_F(WebPage, TwoReadsGetTheirOwnIdsAndAnswersOnce) {
    auto& handler = MavSdkHandler::Instance();
    std::vector<std::string> a, b;
    handler.ReadFile("fa", [&](const std::string& t) { a.push_back(t); });
    handler.ReadFile("fb", [&](const std::string& t) { b.push_back(t); });
    ASSERT_EQ(page->reads.size(), 2u);
    EXPECT_NE(page->reads[0].second, page->reads[1].second);
    EXPECT_EQ(page->reads[0].first, R"({"file":"fa","action":null})");
    // The answers come back in reverse order, B before A, so only the id can bring each one to the
    // right callback.
    handler.ReadFileCallback(answer(page->reads[1].second, "", {{"result", "B"}}));
    handler.ReadFileCallback(answer(page->reads[0].second, "", {{"result", "A"}}));
    // The first answer removed this entry, so the repeated one finds nothing to call and a keeps
    // its single "A".
    handler.ReadFileCallback(answer(page->reads[0].second, "", {{"result", "again"}}));
    EXPECT_EQ(a, std::vector<std::string>{"A"});
    EXPECT_EQ(b, std::vector<std::string>{"B"});
    EXPECT_TRUE(handler.ReadFileOptionList->empty());
}

TEST_F(WebPage, WithoutAPageScriptsDoNothing) {
    MavPageScript::setPage(nullptr);
    EXPECT_EQ(MavSdkHandler::Instance().GetOutConfig(), "");
    EXPECT_NO_THROW(MavSdkHandler::Instance().Request("x"));
    MavSdkHandler::Instance().ReadFileCallback(answer("1", "", {}));  // before any map: ignored
}

TEST_F(WebPage, PageCallbacksCheckCountAndTypesAndOneShotsGoAway) {
    MavJSBridge::startWork();
    std::vector<std::string> calls;
    std::string once = MavJSBridge::registerCallback(
        std::function<void(std::string, int, double, bool)>([&](std::string s, int i, double d, bool b) {
            calls.push_back(s + "|" + std::to_string(i) + "|" + std::to_string(d) + "|" + (b ? "t" : "f"));
        }),
        false);
    // The last argument decides the lifetime: true keeps the callback for repeated calls, false
    // drops it after its first successful one.
    std::string keep = MavJSBridge::registerCallback(std::function<void(std::string)>([&](std::string s) {
                                                         calls.push_back("keep:" + s);
                                                     }),
                                                     true);
    EXPECT_EQ(once, "MavJSBridge_key:1");
    EXPECT_EQ(keep, "MavJSBridge_key:2");
    auto call = [&](const std::string& key, const MavJson& values) {
        engine::Messages::deliver("MavJSBridge", "recieveFromJS", MavJson{{"key", key}, {"values", values}}.dump());
    };
    call(keep, {"a", "b"});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "args size not matching:" + keep));
    // An int parameter refuses 1.5. The refusal does not use up the one-shot callback, which still
    // runs on the next matching call.
    call(once, {"s", 1.5, 2.5, true});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "args type not matching:1.5"));
    // The values must be an array; an object is refused before its contents are compared with the
    // parameters.
    call(keep, MavJson{{"x", 1}});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "recieveFromJS values:" + keep));
    EXPECT_TRUE(calls.empty());
    // A null passes the type check and becomes the default of the parameter, here false, and an
    // empty string for keep further down.
    call(once, {"s", 3, 2.5, nullptr});
    call(once, {"s", 3, 2.5, true});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "recieveFromJS not contain key:" + once));
    call(keep, {"k1"});
    call(keep, {nullptr});
    EXPECT_EQ(calls, (std::vector<std::string>{"s|3|2.500000|f", "keep:k1", "keep:"}));
    MavJSBridge::removeCallback(keep);
    call(keep, {"k2"});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(WebPage, TheInProcessBackEndReadsAMissingFileAsNothing) {
    NativeBridge bridge;
    // Starts with a value, so that finding nullopt afterwards proves the callback ran, and did so
    // before readFile returned.
    std::optional<std::string> got = "unset";
    bridge.readFile("never", MavSDKBridge::FileTextCallback([&](const std::optional<std::string>& t) { got = t; }));
    EXPECT_EQ(got, std::nullopt);
    bridge.writeFile("kept", std::string("t"));
    EXPECT_EQ(engine::Files::readText(persistentDir + "/game/kept"), "t");
}

}  // namespace
