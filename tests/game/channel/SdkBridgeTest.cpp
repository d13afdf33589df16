/*
 * Checks the bridge that carries commands and replies between game and SDK as JSON texts with a
 * cmd and a data field. The back end records what is sent and lets a test inject replies, which
 * the bridge parses, matches to a registered handler by cmd and converts to that handler's type.
 * Both directions run inside the call, so the results are read at once. A bad reply or a throwing
 * handler must end in the log and leave the bridge working.
 */
#include "ChannelWorld.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStruct.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {
namespace {

using engine::LogLevel;

class SdkBridgeTest : public ChannelWorld {};

TEST_F(SdkBridgeTest, CommandsLeaveAsOneEnvelopeText) {
    SdkBridge::sendToSdk("/c/queryShare", nullptr);
    ASSERT_EQ(backend->requests.size(), 1u);
    EXPECT_EQ(backend->requests[0], R"({"cmd":"/c/queryShare","data":null})");

    // Fields left unset are written as null instead of being omitted, so the SDK sees the full set
    // of keys.
    SdkStruct::C_openShare share;
    share.userData = "none";
    SdkBridge::sendToSdk("/c/openShare", share);
    EXPECT_EQ(
        backend->requests[1],
        R"({"cmd":"/c/openShare","data":{"title":null,"content":null,"imagePath":null,"url":null,"userData":"none"}})");

    SdkBridge::sendToSdk("/c/postVastrel", engine::Json::array({"levelStart", "1"}));
    SdkBridge::sendToSdk("/c/jumpLeisureSubject", engine::Json::object());
    EXPECT_EQ(backend->requests[2], R"({"cmd":"/c/postVastrel","data":["levelStart","1"]})");
    EXPECT_EQ(backend->requests[3], R"({"cmd":"/c/jumpLeisureSubject","data":{}})");
}

TEST_F(SdkBridgeTest, ReplyReachesItsHandlerAndExtraKeysAreIgnored) {
    std::vector<SdkStruct::R_shareResult> got;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const SdkStruct::R_shareResult& r) { got.push_back(r); });
    backend->reply(R"({"cmd":"/c/shareResult","data":{"code":1,"userData":"tag","shareTicket":"abc"}})");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, 1);
    EXPECT_EQ(got[0].userData, "tag");
    // A field missing from the data stays an empty optional and does not fail the conversion.
    EXPECT_FALSE(got[0].msg.has_value());

    // The generic value takes any data.
    engine::Json generic;
    SdkBridge::registerCmd<engine::Json>("/c/useCdkey", [&](const engine::Json& j) { generic = j; });
    backend->reply(R"({"cmd":"/c/useCdkey","data":{"code":"-1","data":"已使用"}})");
    EXPECT_EQ(generic["data"], "已使用");
}

TEST_F(SdkBridgeTest, BadRepliesAreLoggedAndDropped) {
    int calls = 0;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const SdkStruct::R_shareResult&) { ++calls; });
    struct Case {
        const char* name;
        std::string text;
        LogLevel level;
        std::vector<std::string> lines;
    };
    // The rows fail at successive stages: parsing, the cmd field, the data field, the handler
    // lookup and the conversion. A null data counts as missing, and an unknown cmd is a warning
    // where the others are errors. Conversion failures log two lines, the text that did not fit
    // and the cmd it belonged to.
    const std::vector<Case> cases{
        {"not JSON", "{oops", LogLevel::Error, {"解析sdk消息失败:", "{oops"}},
        {"no cmd", R"({"data":{}})", LogLevel::Error, {"SDKBridge.recieveFromSdk:消息没有cmd字段."}},
        {"cmd not text", R"({"cmd":5,"data":{}})", LogLevel::Error, {"SDKBridge.recieveFromSdk:消息没有cmd字段."}},
        {"no data", R"({"cmd":"/c/shareResult"})", LogLevel::Error, {"SDKBridge.recieveFromSdk:消息没有data字段."}},
        {"null data",
         R"({"cmd":"/c/shareResult","data":null})",
         LogLevel::Error,
         {"SDKBridge.recieveFromSdk:消息没有data字段."}},
        {"unregistered",
         R"({"cmd":"/c/nobody","data":{}})",
         LogLevel::Warning,
         {"SDKBridge.recieveFromSdk can't find callback with cmd: /c/nobody"}},
        {"code abc",
         R"({"cmd":"/c/shareResult","data":{"code":"abc"}})",
         LogLevel::Error,
         {R"(解析[{"code":"abc"}]失败)", "执行cmd:[/c/shareResult]异常"}},
        {"bare string data",
         R"({"cmd":"/c/shareResult","data":"x"})",
         LogLevel::Error,
         {R"(解析["x"]失败)", "执行cmd:[/c/shareResult]异常"}},
    };
    for (const auto& c : cases) {
        log->clear();
        backend->reply(c.text);
        for (const auto& line : c.lines) EXPECT_TRUE(log->contains(c.level, line)) << c.name << "\n" << log->dump();
    }
    // A handler for the cmd is registered, so zero calls show that replies naming it were stopped
    // before delivery.
    EXPECT_EQ(calls, 0);
}

// Nothing is registered for these two commands, yet unlike "/c/nobody" above they cause no warning
// and still show up at info level.
TEST_F(SdkBridgeTest, RepliesTheGameNeverHandlesAreNotWarnedAbout) {
    backend->reply(R"({"cmd":"/c/rewardAdvResult","data":{"code":1}})");
    backend->reply(R"({"cmd":"/c/postVastrelResult","data":{"code":0}})");
    EXPECT_FALSE(log->contains(LogLevel::Warning, "can't find callback"));
    EXPECT_TRUE(log->contains(LogLevel::Info, "/c/rewardAdvResult"));
}

TEST_F(SdkBridgeTest, LoggedReplyTextsAreCutTo2KB) {
    std::string junk = "{" + std::string(10000, 'x');
    backend->reply(junk);
    // The bound of 2200 leaves room for the message around a text cut to 2 KB. The error still
    // tells the full size: one brace and 10000 letters make 10001 bytes.
    for (const auto& line : log->lines()) EXPECT_LE(line.text.size(), 2200u);
    EXPECT_TRUE(log->contains(LogLevel::Error, "(10001 bytes)"));
}

TEST_F(SdkBridgeTest, DeepOrHugeRepliesAreRefusedUnparsedAndTheNextGoodOneIsHandled) {
    int calls = 0;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const SdkStruct::R_shareResult&) { ++calls; });
    // Both texts are well formed, so they are refused for their limits and not for their syntax:
    // one nests 100000 arrays, the other carries a string of 20 << 20 = 20971520 bytes.
    const std::string deep = R"({"cmd":"/c/shareResult","data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string huge = R"({"cmd":"/c/shareResult","data":{"userData":")" + std::string(20 << 20, 'u') + R"("}})";
    EXPECT_NO_THROW(backend->reply(deep));
    EXPECT_TRUE(log->contains(LogLevel::Error, "nesting deeper than the limit of 256"));
    EXPECT_NO_THROW(backend->reply(huge));
    EXPECT_TRUE(log->contains(LogLevel::Error, "more than the limit of"));
    for (const auto& line : log->lines()) EXPECT_LE(line.text.size(), 2200u);
    EXPECT_EQ(calls, 0);
    // A refused reply must leave nothing behind that stops the next one.
    backend->reply(R"({"cmd":"/c/shareResult","data":{"code":1}})");
    EXPECT_EQ(calls, 1);
}

TEST_F(SdkBridgeTest, RepliesThatMayHoldTheSaveRecordOrAGiftCodeAreMaskedInTheLog) {
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/getUserCloudStorageResult",
                                                     [](const SdkStruct::R_shareResult&) {});
    // Two error paths could quote the text. In the first reply the code is no number, so the
    // conversion fails; the second is cut off, so the parsing fails and the cmd cannot be read
    // from a parsed message.
    backend->reply(R"({"cmd":"/c/getUserCloudStorageResult","data":{"code":"SECRET-SAVE"}})");
    backend->reply(R"({"cmd":"/c/getUserCloudStorageResult","data":{"data":"SECRET-SAVE")");
    EXPECT_TRUE(log->contains(LogLevel::Error, "masked"));
    for (const auto& line : log->lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

// A reply with no handler is dropped, not queued, so handlers must be registered before the SDK
// can answer. Registering a cmd again logs a warning and keeps the first handler.
TEST_F(SdkBridgeTest, FirstRegistrationWinsAndEarlierRepliesAreNotKept) {
    backend->reply(R"({"cmd":"/c/shareResult","data":{"code":1}})");
    std::vector<std::string> who;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const SdkStruct::R_shareResult&) { who.push_back("first"); });
    EXPECT_TRUE(who.empty()) << "a reply before its handler is lost";
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const SdkStruct::R_shareResult&) { who.push_back("second"); });
    EXPECT_TRUE(log->contains(LogLevel::Warning, "the cmd has registed:/c/shareResult"));
    backend->reply(R"({"cmd":"/c/shareResult","data":{"code":1}})");
    EXPECT_EQ(who, (std::vector<std::string>{"first"}));
}

TEST_F(SdkBridgeTest, HandlerFailureStopsAtTheBridge) {
    int after = 0;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult", [&](const SdkStruct::R_shareResult&) {
        ++after;
        throw std::runtime_error("boom");
    });
    EXPECT_NO_THROW(backend->reply(R"({"cmd":"/c/shareResult","data":{"code":1}})"));
    // The handler did run once, so the error comes from its own exception and not from a failed
    // conversion.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log->contains(LogLevel::Error, "执行cmd:[/c/shareResult]异常"));
    EXPECT_TRUE(log->contains(LogLevel::Error, "boom"));
}

// The fixture has already started the bridge. A second init must keep the same instance and object
// and must not start the back end again.
TEST_F(SdkBridgeTest, InitTwiceMakesOneBridgeAndStartsTheBackEndOnce) {
    SdkBridge* first = SdkBridge::Inst;
    ASSERT_NE(first, nullptr);
    SdkBridge::init();
    EXPECT_EQ(SdkBridge::Inst, first);
    EXPECT_EQ(backend->initCalls, 1);
    auto* go = engine::GameObject::find("SdkBridge");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go, first->gameObject());
    EXPECT_TRUE(go->persistent());
    EXPECT_TRUE(SdkBridge::isAllowStartGame());
}

}  // namespace
}  // namespace colony::test
