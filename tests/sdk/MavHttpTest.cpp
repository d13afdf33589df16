/*
 * Drives MavHttp against a loopback server and compares what the server recorded with what the
 * callbacks received. A typical test sets a reply, sends a request, then pumps the world until its
 * callback has run, because a result is delivered in a frame and not inside the call. Callbacks
 * write into locals captured by reference, so a test has to wait for them before those locals go
 * out of scope. Failures are checked twice, through the callback and through the labelled line in
 * the log.
 */
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/Settings.h"
#include "sdk/core/MavCipher.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavLog.h"
#include "support/LoopbackServer.h"
#include "support/World.h"

namespace {

using colony::test::LoopbackServer;
using colony::test::RecordedRequest;

// GoogleTest builds a new fixture for each test, so every test starts with its own server, its own
// replies and an empty request record.
class MavHttpTest : public colony::test::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Debug logging goes on before Init, since MavLog writes nothing while it is off and the
        // first test looks for the lines Init writes.
        MavLog::setDebug(true);
        MavHttp::Init();
        // The pointer is borrowed from Inst, not owned. A fatal failure in SetUp makes GoogleTest
        // skip the test body, so the tests use http without checking it.
        http = MavHttp::Inst.get();
        ASSERT_NE(http, nullptr);
    }
    // Style B result, recording whether the callback ran inside a frame.
    struct Result {
        // ok is false both before an answer and after a failure; called tells the two apart.
        bool called = false, ok = false, inFrame = false;
        std::string text;
    };
    // The returned callback holds a reference to r, so r must outlive the request. Use a fresh
    // Result per request, as nothing here resets called.
    MavHttp::Callback into(Result& r) {
        return [this, &r](bool ok, const std::string& text) {
            r.called = true;
            r.ok = ok;
            r.text = text;
            r.inFrame = host->inFrame();
        };
    }
    // ASSERT_TRUE returns only from this helper: on a timeout the test is marked failed, but its
    // remaining lines still run.
    void await(Result& r) { ASSERT_TRUE(pumpUntil([&] { return r.called; })); }
    // Returns a copy, which later requests don't change. Call it only after a request has reached
    // the server, because back() needs a non-empty list.
    RecordedRequest last() { return server.requests().back(); }

    LoopbackServer server;
    MavHttp* http = nullptr;
};

TEST_F(MavHttpTest, InitMakesOnePersistentMainAndLogsSecondCall) {
    auto* main = engine::GameObject::find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->persistent());
    EXPECT_EQ(main->getComponent<MavHttp>(), http);
    EXPECT_TRUE(log->contains("MavSDK/Tools/MavHttp: MavHttp 创建Main"));
    EXPECT_TRUE(log->contains("MavHttp 初始化完成"));
    // A second Init must log and leave the one component in place, which the count on Main
    // confirms.
    MavHttp::Init();
    EXPECT_TRUE(log->contains("MavHttp 已初始化"));
    EXPECT_EQ(main->getComponents<MavHttp>().size(), 1u);
}

TEST_F(MavHttpTest, QueryKeepsOrderAndEncodesReservedAndChineseText) {
    server.reply("/q", 200, "ok");
    std::string got;
    bool inFrame = false;
    // Keys are deliberately unsorted, so a sorting map would fail. An unescaped "x&y=z" would
    // split into a second parameter, the space must become %20, each Chinese character becomes
    // three UTF-8 bytes, and an empty value still keeps its "=".
    MavStringMap params = {{"z", "1"}, {"a", "x&y=z"}, {"sp ace", "a b"}, {"name", "蚂蚁"}, {"empty", ""}};
    http->GetString(server.url("/q"), params, [&](const std::string& body) {
        got = body;
        inFrame = host->inFrame();
    }, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "ok");
    EXPECT_TRUE(inFrame);
    auto rec = last();
    EXPECT_EQ(rec.rawQuery, "z=1&a=x%26y%3Dz&sp%20ace=a%20b&name=%E8%9A%82%E8%9A%81&empty=");
    // The server's decoded pairs must equal the input in the same order, so encoding loses
    // nothing.
    std::vector<std::pair<std::string, std::string>> want(params.begin(), params.end());
    EXPECT_EQ(rec.query, want);

    // With no parameters the URL comes back unchanged, without a trailing "?".
    EXPECT_EQ(MavHttp::buildQuery("http://h/p", {}), "http://h/p");
    EXPECT_EQ(MavHttp::buildQuery("http://h/p?x=1", {{"k", "v"}}), "http://h/p?x=1?k=v");
}

TEST_F(MavHttpTest, GetFormsDeliverTextOrBytes) {
    // The length is passed explicitly because the literal starts with a zero byte; without it the
    // string would be empty.
    server.reply("/bin", 200, std::string("\0\x01\xFE", 3), "application/octet-stream");
    MavBytes bytes;
    bool gotBytes = false;
    http->GetData(server.url("/bin"), [&](const MavBytes& b) {
        bytes = b;
        gotBytes = true;
    }, nullptr);
    Result r;
    http->GetRequest(server.url("/bin"), {{"a", "1"}}, into(r));
    // Both requests are sent before either is awaited, so the wait needs both flags.
    ASSERT_TRUE(pumpUntil([&] { return gotBytes && r.called; }));
    EXPECT_EQ(bytes, (MavBytes{0, 1, 0xFE}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.inFrame);
    // The text form carries the raw bytes too: the zero doesn't end the string and 0xFE, never
    // valid in UTF-8, is not replaced.
    EXPECT_EQ(r.text, std::string("\0\x01\xFE", 3));
}

TEST_F(MavHttpTest, PostFormsSendTheirBodiesAndHeaders) {
    server.reply("/p", 200, "done");
    // Each row pairs one way of posting with the exact request the server should see, so a new
    // POST form needs only another row.
    struct Case {
        std::function<void(Result&)> send;
        std::string method, rawQuery, body, contentType;
    };
    std::vector<Case> cases;
    cases.push_back({[&](Result& r) {
                         // The caller's Content-Type is the one sent, while the same call without
                         // headers, two rows below, sends application/octet-stream.
                         http->PostData(server.url("/p"), {{"X-Keep", "1"}, {"X-Drop", ""}, {"Content-Type", "text/x"}},
                                        {{"k", "v"}}, MavBytes{'r', 'a', 'w'},
                                        [&r](const std::string& t) { r.called = r.ok = true, r.text = t; }, nullptr);
                     },
                     "POST", "k=v", "raw", "text/x"});
    cases.push_back({[&](Result& r) {
                         http->PostJson(server.url("/p"), "{\"a\":\"蚁\"}",
                                        [&r](const std::string& t) { r.called = r.ok = true, r.text = t; }, nullptr);
                     },
                     "POST", "", "{\"a\":\"蚁\"}", "application/json;charset=utf-8"});
    cases.push_back({[&](Result& r) {
                         http->PostData(server.url("/p"), MavBytes{1, 2},
                                        [&r](const std::string& t) { r.called = r.ok = true, r.text = t; }, nullptr);
                     },
                     "POST", "", "\x01\x02", "application/octet-stream"});
    cases.push_back({[&](Result& r) {
                         // Form bodies write a space as "+", unlike the %20 used in queries: "[1,
                         // 2]" becomes %5B1%2C+2%5D.
                         http->PostFormFields(server.url("/p"), {{"updata", "[1, 2]"}, {"b", "x&y"}},
                                              [&r](const std::string& t) { r.called = r.ok = true, r.text = t; }, nullptr);
                     },
                     "POST", "", "updata=%5B1%2C+2%5D&b=x%26y", "application/x-www-form-urlencoded;charset=utf-8"});
    // The string overload encodes the whole text as one piece, so its "=" and "&" arrive as %3D
    // and %26 and separate no fields.
    cases.push_back({[&](Result& r) { http->PostRequest(server.url("/p"), std::string("a=1&b=2"), into(r)); },
                     "POST", "", "a%3D1%26b%3D2", "application/x-www-form-urlencoded;charset=utf-8"});
    cases.push_back({[&](Result& r) {
                         net::Form form;
                         // With a net::Form, only names and values are encoded; the "=" between
                         // them stays literal.
                         form.addField("updata", "[\"r\"]");
                         http->PostRequest(server.url("/p"), form, into(r));
                     },
                     "POST", "", "updata=%5B%22r%22%5D", "application/x-www-form-urlencoded;charset=utf-8"});
    cases.push_back({[&](Result& r) { http->PostJsonRequest(server.url("/p"), "[]", into(r)); }, "POST", "", "[]",
                     "application/json;charset=utf-8"});
    for (size_t i = 0; i < cases.size(); ++i) {
        // Declared inside the loop so called starts false for each case. Cases run one at a time,
        // which makes last() the request of the current case.
        Result r;
        cases[i].send(r);
        await(r);
        EXPECT_TRUE(r.ok) << i;
        EXPECT_EQ(r.text, "done") << i;
        auto rec = last();
        EXPECT_EQ(rec.method, cases[i].method) << i;
        EXPECT_EQ(rec.rawQuery, cases[i].rawQuery) << i;
        EXPECT_EQ(rec.body, cases[i].body) << i;
        EXPECT_EQ(rec.header("Content-Type"), cases[i].contentType) << i;
        if (i == 0) {
            EXPECT_EQ(rec.header("X-Keep"), "1");
            EXPECT_FALSE(rec.hasHeader("X-Drop")) << "a header with an empty value is not sent";
        }
    }
}

TEST_F(MavHttpTest, PostEncryptionRoundTripsThroughTheServersUnscramble) {
    std::string received;
    server.handle("/batchdataupload", [&](const RecordedRequest& req, httplib::Response& res) {
        // Undoing the scramble on the server side shows that the receiver can restore the text
        // from the body alone.
        received = MavCipher::unscrambleBody(req.body);
        res.set_content("ok", "text/plain");
    });
    const std::string content = "[{\"typeid\":\"1-3\",\"updata\":[\"蚂蚁\",\"2\"]}]";
    Result r;
    http->PostEncryption(server.url("/batchdataupload"), content, into(r));
    await(r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(received, content);
    auto rec = last();
    EXPECT_NE(rec.body, content);
    // The scramble changes bytes but not their number, even with multi-byte characters in the
    // content.
    EXPECT_EQ(rec.body.size(), content.size());
    EXPECT_EQ(rec.header("isEncrypt"), "1");
    EXPECT_EQ(rec.header("Content-Type"), "application/octet-stream");

    Result empty;
    // Empty content is still posted, with an empty body and the isEncrypt header.
    http->PostEncryption(server.url("/batchdataupload"), "", into(empty));
    await(empty);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(last().body, "");
    EXPECT_EQ(last().header("isEncrypt"), "1");
    for (size_t n = 0; n < 600; ++n) EXPECT_NE(MavCipher::bodyKey(n), 0) << n;
}

TEST_F(MavHttpTest, FailuresReachTheFailureCallbackWithTheirLabels) {
    server.reply("/missing", 404, "gone body");
    std::string failText;
    bool succeeded = false;
    http->GetString(server.url("/missing"), [&](const std::string&) { succeeded = true; },
                    [&](const std::string& e) { failText = e; });
    ASSERT_TRUE(pumpUntil([&] { return !failText.empty(); }));
    EXPECT_FALSE(succeeded);
    // The callback gets the status line as its error, not the "gone body" text of the reply.
    EXPECT_EQ(failText, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "GetImpl Error:HTTP/1.1 404 Not Found"));

    Result refused;
    // Nothing listens on this port, so the connection itself fails. The wording of that error
    // isn't fixed here; the test only requires some text and the same text in the log.
    http->GetRequest("http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x", into(refused));
    await(refused);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.text.empty());
    EXPECT_TRUE(log->contains("_GetRequest Error:" + refused.text));

    Result enc;
    http->PostEncryption(server.url("/missing"), "x", into(enc));
    await(enc);
    EXPECT_EQ(enc.text, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(log->contains("_PostEncryption Error:HTTP/1.1 404 Not Found"));
}

TEST_F(MavHttpTest, StalledServerTimesOutThroughTheFailureCallback) {
    // Set before the request is made, and kept short so that the stalled reply ends quickly.
    net::Settings::current().timeoutSeconds = 0.3;
    server.stall("/stall");
    Result r;
    http->PostRequest(server.url("/stall"), net::Form{}, into(r));
    await(r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "timeout");
    // The label tells the overloads apart: the net::Form one logs _PostRequest2, the string one
    // _PostRequest1.
    EXPECT_TRUE(log->contains("_PostRequest2 Error:timeout"));
}

TEST_F(MavHttpTest, UrlThatIsNotAbsoluteFailsInALaterFrame) {
    Result get, postText, post;
    std::string dataFail;
    http->GetRequest("not a url", into(get));
    http->PostData("relative/path", MavBytes{1}, nullptr, [&](const std::string& e) { dataFail = e; });
    http->PostRequest("also relative", std::string("a"), into(postText));
    http->PostJsonRequest("/x", "{}", into(post));
    // Checked before any pumping: even an error known at once must wait for a later frame, so
    // callers never get their callback while still inside the call.
    EXPECT_FALSE(get.called) << "never inside the call";
    ASSERT_TRUE(pumpUntil([&] { return get.called && post.called && postText.called && !dataFail.empty(); }));
    EXPECT_TRUE(get.inFrame);
    EXPECT_FALSE(get.ok);
    EXPECT_FALSE(post.ok);
    EXPECT_FALSE(postText.ok);
    EXPECT_EQ(dataFail, "转 uri 失败");
    // Four requests fail but this line is expected only twice, so adding a request to this test
    // may change the count.
    EXPECT_EQ(log->count("MavSDK/Tools/MavHttp: 转 uri 失败"), 2) << "the POST forms that parse log it";
    EXPECT_TRUE(log->contains("_PostRequest1 Error:"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MavHttpTest, ThrowingCallbackIsContainedAndNullCallbacksAreSkipped) {
    server.reply("/ok", 200, "fine");
    http->GetString(server.url("/ok"), nullptr, nullptr);
    Result r;
    http->GetRequest(server.url("/ok"), [&](bool, const std::string&) {
        // Set before the throw, otherwise await would never see that the callback ran.
        r.called = true;
        throw std::runtime_error("handler broke");
    });
    await(r);
    EXPECT_TRUE(log->contains("handler broke"));
    // A further request must still succeed, showing that the exception did not stop later
    // deliveries.
    Result after;
    http->GetRequest(server.url("/ok"), into(after));
    await(after);
    EXPECT_TRUE(after.ok);
}

}  // namespace
