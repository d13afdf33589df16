/*
 * Exercises image and text requests against a loopback HTTP server and checks the callbacks, the
 * log lines, the cache and the number of requests the server saw. Requests are started first and
 * answered while pumpUntil runs, so a test that reads a slot without pumping checks for an answer
 * given inside the call or together with another one. Image requests for one address share a
 * download and a texture cache, while text requests report a flag and a text. The component lives
 * on the "Main" object, and the fixture calls Init before each test.
 */
#include "game/channel/MavWebRequest.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/view/MavGLoader.h"
#include "game/startup/GameStartupServices.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Form.h"
#include "platform/net/Settings.h"
#include "platform/net/Url.h"
#include "support/LoopbackServer.h"
#include "support/World.h"

namespace colony::test {
namespace {

using Texture = std::shared_ptr<engine::Texture2D>;
using Clock = std::chrono::steady_clock;

// Writes the high byte first, the order PNG uses for its numbers: 2049 becomes 00 00 08 01.
std::string be32(unsigned v) { return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }

// Builds 33 bytes: the signature and one IHDR chunk with a zero checksum, and no pixel data at
// all. The 13 is the length of the chunk's data: 4 for the width, 4 for the height and 5 more
// bytes. Those 5 bytes need the explicit length, because a plain literal would end at its first
// zero byte.
std::string png(unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

struct TextReply {
    bool ok = false;
    std::string text;
};

// Callbacks own their slot through a shared_ptr, so an answer that arrives after a test has
// stopped waiting still writes to live memory.
class MavWebRequestTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Tests read the log lines Init writes, so World has to be set up before it runs.
        MavWebRequest::Init();
    }
    void TearDown() override {
        server.stop();
        World::TearDown();
    }

    // Asks for an image; the answer lands in the returned slot (empty until called).
    std::shared_ptr<std::optional<Texture>> image(const std::string& url, bool isCache = true) {
        // Two levels of emptiness are kept apart here: an empty optional means no answer yet,
        // while an optional holding a null texture means the download failed.
        auto slot = std::make_shared<std::optional<Texture>>();
        MavWebRequest::GetImageRequest(url, [slot](Texture t) { *slot = std::move(t); }, isCache);
        return slot;
    }
    Texture awaitImage(const std::shared_ptr<std::optional<Texture>>& slot) {
        // EXPECT is used because ASSERT cannot return from a function with a result. When no
        // answer comes the caller gets null, so a test that expects null still fails through this
        // line.
        EXPECT_TRUE(pumpUntil([&] { return slot->has_value(); })) << "no image answer";
        return slot->value_or(nullptr);
    }

    std::shared_ptr<std::optional<TextReply>> textSlot() { return std::make_shared<std::optional<TextReply>>(); }
    static MavWebRequest::TextCallback into(const std::shared_ptr<std::optional<TextReply>>& slot) {
        return [slot](bool ok, const std::string& text) { *slot = TextReply{ok, text}; };
    }
    TextReply awaitText(const std::shared_ptr<std::optional<TextReply>>& slot) {
        // A missing answer yields a default TextReply, whose ok is false, after the failure has
        // been recorded here.
        EXPECT_TRUE(pumpUntil([&] { return slot->has_value(); })) << "no text answer";
        return slot->value_or(TextReply{});
    }

    LoopbackServer server;
};

// SetUp has already called Init once, so the first checks read the traces of that call. The second
// call must log that it was already done and add no second component.
TEST_F(MavWebRequestTest, InitMakesOnePersistentComponentOnMain) {
    EXPECT_TRUE(log->contains("MavWebRequest 创建Main"));
    EXPECT_TRUE(log->contains("MavWebRequest 初始化完成"));
    engine::GameObject* main = engine::GameObject::find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->persistent());
    EXPECT_EQ(MavWebRequest::Inst, main->getComponent<MavWebRequest>());

    log->clear();
    MavWebRequest::Init();
    EXPECT_TRUE(log->contains("MavWebRequest 已初始化"));
    EXPECT_FALSE(log->contains("MavWebRequest 初始化完成"));
    EXPECT_EQ(main->getComponents<MavWebRequest>().size(), 1u);
}

TEST_F(MavWebRequestTest, InitUsesAnExistingMainAndMakesItPersistent) {
    // The "Main" made by SetUp has to go at once, and reset() follows so that Init starts over
    // instead of reporting that it was done before.
    engine::destroyImmediate(engine::GameObject::find("Main"));
    MavWebRequest::reset();
    log->clear();
    engine::GameObject* main = engine::GameObject::create("Main");
    MavWebRequest::Init();
    EXPECT_FALSE(log->contains("MavWebRequest 创建Main"));
    EXPECT_TRUE(log->contains("MavWebRequest 初始化完成"));
    EXPECT_EQ(MavWebRequest::Inst, main->getComponent<MavWebRequest>());
    EXPECT_TRUE(main->persistent());
}

TEST_F(MavWebRequestTest, CallersOfOneAddressShareOneDownloadAndTheCache) {
    server.reply("/img/ok.png", 200, png(4, 3), "image/png");
    const std::string url = server.url("/img/ok.png");
    std::vector<std::pair<int, Texture>> calls;
    // All three requests go out before a frame is pumped, so the later two join the pending
    // download. Only the first passes true, and the texture is still found in the cache below.
    for (int i = 0; i < 3; ++i)
        MavWebRequest::GetImageRequest(url, [&calls, i](Texture t) { calls.emplace_back(i, std::move(t)); },
                                       i == 0);  // the first caller's flag decides
    EXPECT_TRUE(MavWebRequest::isDownloading(url));
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(server.requestCount(), 1u);
    ASSERT_NE(calls[0].second, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Waiters are answered in the order in which they asked, and all get the same texture
        // object, not copies.
        EXPECT_EQ(calls[i].first, i);
        EXPECT_EQ(calls[i].second, calls[0].second);
    }
    EXPECT_EQ(calls[0].second->width, 4);
    EXPECT_EQ(calls[0].second->height, 3);
    EXPECT_EQ(calls[0].second->name(), url);
    EXPECT_FALSE(MavWebRequest::isDownloading(url));
    EXPECT_EQ(MavWebRequest::GetFromCache(url), calls[0].second);

    // A cached address answers inside the call, without the network.
    Texture again;
    MavWebRequest::GetImageRequest(url, [&](Texture t) { again = std::move(t); }, true);
    EXPECT_EQ(again, calls[0].second);
    MavWebRequest::GetImageRequest(url, nullptr, true);  // a null callback is allowed
    // A few frames give a wrongly started download the chance to show up in the request count.
    frames(3);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(MavWebRequestTest, AnUncachedDownloadIsFetchedAgainAndClearCacheDropsTheTexture) {
    server.reply("/a.png", 200, png(8, 8), "image/png");
    const std::string url = server.url("/a.png");
    EXPECT_NE(awaitImage(image(url, false)), nullptr);
    EXPECT_EQ(MavWebRequest::GetFromCache(url), nullptr);
    MavWebRequest::ClearCache(url);  // not cached: nothing happens

    // The slot is a temporary and is gone after this statement, and the test keeps just a weak
    // pointer. The cache is then what holds the texture alive, which is why clearing the entry
    // must expire it.
    std::weak_ptr<engine::Texture2D> kept = awaitImage(image(url, true));
    EXPECT_EQ(server.requestCount(), 2u);
    ASSERT_FALSE(kept.expired());
    EXPECT_EQ(MavWebRequest::GetFromCache(url), kept.lock());
    MavWebRequest::ClearCache(url);
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(MavWebRequest::GetFromCache(url), nullptr);
    EXPECT_EQ(MavWebRequest::cachedCount(), 0u);
}

// Whatever the stage at which a download fails, both waiters get null, the reason is logged and
// the address is free for another try. Each case costs two requests: one shared by two callers and
// one for the retry.
TEST_F(MavWebRequestTest, FailedDownloadsAnswerEveryWaiterWithNullAndCacheNothing) {
    struct Case {
        const char* path;
        int status;
        std::string body;
        const char* logged;  // after "_GetRequest Error:"
    };
    // Small enough for the last case to exceed: its body is 33 + 5000 = 5033 bytes. The other
    // bodies stay below it and fail for their own reasons.
    net::Settings::current().maxBodyBytes = 4096;
    // The rows fail at different points: status, image format, header length, image size and body
    // size. Cutting at 18 bytes leaves 8 of signature, 8 of chunk length and type, and 2 of the 4
    // width bytes, so the format is recognised but the size cannot be read.
    const Case cases[] = {
        {"/missing.png", 404, "no", "HTTP/1.1 404 Not Found"},
        {"/page.png", 200, "<html>hello</html>", "unknown image format"},
        {"/cut.png", 200, png(4, 4).substr(0, 18), "truncated image header"},
        {"/wide.png", 200, png(2049, 16), "image too large 2049 x 16"},
        {"/tall.png", 200, png(16, 4096), "image too large 16 x 4096"},
        {"/empty.png", 200, png(0, 5), "empty image 0 x 5"},
        {"/huge.png", 200, png(4, 4) + std::string(5000, 'x'), "response body too large"},
    };
    size_t hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.reply(c.path, c.status, c.body, "image/png");
        const std::string url = server.url(c.path);
        // The second caller joins the first one's download, so its false flag starts nothing of
        // its own.
        auto first = image(url), second = image(url, false);
        EXPECT_EQ(awaitImage(first), nullptr);
        // No pumping happens in between: once the first waiter has its answer, the second must
        // have it too.
        ASSERT_TRUE(second->has_value());
        EXPECT_EQ(second->value(), nullptr);
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, std::string("_GetRequest Error:") + c.logged))
            << log->dump();
        EXPECT_EQ(MavWebRequest::GetFromCache(url), nullptr);
        EXPECT_FALSE(MavWebRequest::isDownloading(url));
        EXPECT_EQ(server.requestCount(), ++hits);

        // The next request downloads again.
        EXPECT_EQ(awaitImage(image(url)), nullptr);
        EXPECT_EQ(server.requestCount(), ++hits);
    }
    EXPECT_EQ(MavWebRequest::cachedCount(), 0u);
}

// The limit is inclusive: with 64 set, a 64 x 64 image passes and a width of 65 is refused
// although its height is only 10.
TEST_F(MavWebRequestTest, TheImageSizeLimitIsASetting) {
    MavWebRequest::settings.maxImageSide = 64;
    server.reply("/65.png", 200, png(65, 10), "image/png");
    server.reply("/64.png", 200, png(64, 64), "image/png");
    EXPECT_EQ(awaitImage(image(server.url("/65.png"))), nullptr);
    EXPECT_NE(awaitImage(image(server.url("/64.png"))), nullptr);
}

// Such addresses are refused before any network use, so the slots are read right after the calls.
// Text callers receive the same error that is logged, while image callers just get null.
TEST_F(MavWebRequestTest, AddressesThatAreNotHttpAnswerWithinTheCall) {
    struct Case {
        std::string url;
        std::string error;
    };
    // The two file rows differ in their host. With none the address itself is invalid; with one it
    // parses, and the protocol is what gets refused.
    const Case cases[] = {
        {"file:///sdcard/a.png", "Invalid URL: file:///sdcard/a.png"},
        {"file://host/a.png", "Unsupported protocol: file"},
        {"ftp://127.0.0.1/a.png", "Unsupported protocol: ftp"},
        {"/img/ok.png", "Invalid URL: /img/ok.png"},
        {"", "Invalid URL: "},
        {"http://bad host/a.png", "Invalid URL: http://bad host/a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log->clear();
        auto pic = image(c.url);
        ASSERT_TRUE(pic->has_value());
        EXPECT_EQ(pic->value(), nullptr);
        EXPECT_FALSE(MavWebRequest::isDownloading(c.url));
        // Checked before the text requests start, because GetRequest logs with the same prefix and
        // could hide a missing line from the image request.
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "_GetRequest Error:" + c.error));

        auto got = textSlot(), posted = textSlot(), form = textSlot();
        MavWebRequest::GetRequest(c.url, into(got));
        MavWebRequest::PostRequest(c.url, std::string("a=1"), into(posted));
        MavWebRequest::PostRequest(c.url, net::Form{}, into(form));
        for (auto* slot : {&got, &posted, &form}) {
            ASSERT_TRUE((*slot)->has_value());
            EXPECT_FALSE((*slot)->value().ok);
            EXPECT_EQ((*slot)->value().text, c.error);
        }
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "_PostRequest1 Error:" + c.error));
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "_PostRequest2 Error:" + c.error));
    }
    // Lets any request that slipped through reach the server before the count is read.
    frames(2);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MavWebRequestTest, AStalledServerTimesOut) {
    net::Settings::current().timeoutSeconds = 0.3;
    server.stall("/slow");
    const std::string url = server.url("/slow");
    auto pic = image(url), second = image(url);
    auto text = textSlot();
    MavWebRequest::GetRequest(url, into(text));
    auto start = Clock::now();
    EXPECT_EQ(awaitImage(pic), nullptr);
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ(second->value(), nullptr);
    TextReply reply = awaitText(text);
    // The clock starts after the requests were sent, so the measured wait can be slightly shorter
    // than the 0.3 s timeout. The bound of 250 ms leaves room for that.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.text, "timeout");
    // Three callers but two downloads: the image requests share one, and the text request to the
    // same address has its own.
    EXPECT_EQ(log->count("_GetRequest Error:timeout"), 2);
    EXPECT_FALSE(MavWebRequest::isDownloading(url));
}

// With room for two, a and b fill the cache, the hit on a leaves b as the oldest, and c then
// pushes b out.
TEST_F(MavWebRequestTest, TheCacheDropsTheLeastRecentlyUsedImageAtItsCap) {
    MavWebRequest::settings.imageCacheCapacity = 2;
    for (const char* p : {"/a.png", "/b.png", "/c.png"}) server.reply(p, 200, png(2, 2), "image/png");
    const std::string a = server.url("/a.png"), b = server.url("/b.png"), c = server.url("/c.png");
    Texture ta = awaitImage(image(a));
    // Held weakly, so the test itself does not keep b alive and its expiry shows that the cache
    // let go of it.
    std::weak_ptr<engine::Texture2D> tb = awaitImage(image(b));
    EXPECT_TRUE(image(a)->has_value());  // a cache hit makes a the most recent
    awaitImage(image(c));
    EXPECT_EQ(MavWebRequest::cachedCount(), 2u);
    // Looking up a before c keeps a the older of the two, whether or not a lookup counts as a use.
    EXPECT_EQ(MavWebRequest::GetFromCache(a), ta);
    EXPECT_NE(MavWebRequest::GetFromCache(c), nullptr);
    EXPECT_EQ(MavWebRequest::GetFromCache(b), nullptr);
    EXPECT_TRUE(tb.expired());
    EXPECT_EQ(server.requestCount(), 3u);

    // b comes back by a download and pushes out a, used before c.
    EXPECT_FALSE(image(b)->has_value());
    // This joins the download started on the line above, so the server sees one more request, not
    // two.
    EXPECT_NE(awaitImage(image(b)), nullptr);
    EXPECT_EQ(server.requestCount(), 4u);
    EXPECT_EQ(MavWebRequest::GetFromCache(a), nullptr);
    EXPECT_NE(MavWebRequest::GetFromCache(c), nullptr);

    MavWebRequest::settings.imageCacheCapacity = 0;  // no cache at all
    // The old entries are removed by hand, so the final count of zero shows that the new download
    // of a was not stored.
    MavWebRequest::ClearCache(b);
    MavWebRequest::ClearCache(c);
    EXPECT_NE(awaitImage(image(a)), nullptr);
    EXPECT_EQ(MavWebRequest::cachedCount(), 0u);
}

// Each answer is awaited before the next request is sent. That fixes the order of the server's
// list, which the checks below read by index.
TEST_F(MavWebRequestTest, GetAndBothPostsSendWhatTheServerSees) {
    server.reply("/notice/policy/a.json", 200, R"({"policyText":"政策"})", "application/json");
    server.reply("/post", 200, "posted");
    auto got = textSlot();
    MavWebRequest::GetRequest(server.url("/notice/policy/a.json"), into(got));
    TextReply reply = awaitText(got);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.text, R"({"policyText":"政策"})");

    auto posted = textSlot();
    // The text is encoded already and must reach the server byte for byte, without a second round
    // of encoding.
    MavWebRequest::PostRequest(server.url("/post"), std::string("a=1&b=%E4%B8%AD"), into(posted));
    reply = awaitText(posted);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.text, "posted");

    net::Form form;
    form.addField("updata", R"([{"typeid":"12-7","updata":["2026-03-02 10:00:00","u 1"]}])");
    // The value contains both separators of a form body. Unless they are encoded, the server would
    // read it as two fields.
    form.addField("n", "a&b=c");
    auto formed = textSlot();
    MavWebRequest::PostRequest(server.url("/post"), form, into(formed));
    reply = awaitText(formed);
    EXPECT_TRUE(reply.ok);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/notice/policy/a.json");
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].header("content-type"), "application/x-www-form-urlencoded;charset=utf-8");
    }
    EXPECT_EQ(seen[1].body, "a=1&b=%E4%B8%AD");
    EXPECT_EQ(seen[2].body, form.encode());
    // Comparing with form.encode() alone would accept a wrong encoding on both sides, so the first
    // field is also decoded and compared with the original text. The first '&' ends that field,
    // since one inside a value is encoded.
    EXPECT_EQ(net::decodeComponent(seen[2].body.substr(0, seen[2].body.find('&')), true),
              R"(updata=[{"typeid":"12-7","updata":["2026-03-02 10:00:00","u 1"]}])");
}

TEST_F(MavWebRequestTest, FailedTextRequestsLogTheirLineAndReportTheError) {
    server.reply("/down", 500, "boom");
    const std::string down = server.url("/down");
    // Nothing listens on this port, so the connection itself fails and there is no HTTP status to
    // report.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x";
    struct Case {
        const char* name;
        std::function<void(MavWebRequest::TextCallback)> send;
        std::string logged;  // error line and error text
    };
    // Each entry takes its callback as an argument, because the slot is created anew for every
    // case.
    const Case cases[] = {
        {"get", [&](auto cb) { MavWebRequest::GetRequest(down, std::move(cb)); },
         "_GetRequest Error:HTTP/1.1 500 Internal Server Error"},
        {"text post", [&](auto cb) { MavWebRequest::PostRequest(down, std::string("a=1"), std::move(cb)); },
         "_PostRequest1 Error:HTTP/1.1 500 Internal Server Error"},
        {"form post", [&](auto cb) { MavWebRequest::PostRequest(down, net::Form{}, std::move(cb)); },
         "_PostRequest2 Error:HTTP/1.1 500 Internal Server Error"},
        {"refused form post", [&](auto cb) { MavWebRequest::PostRequest(refused, net::Form{}, std::move(cb)); },
         "_PostRequest2 Error:Cannot connect to destination host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        auto slot = textSlot();
        c.send(into(slot));
        TextReply reply = awaitText(slot);
        EXPECT_FALSE(reply.ok);
        // Keeps the expected line up to its first colon and appends the reported text. For a
        // refused connection that is "_PostRequest2 Error:" plus "Cannot connect to destination
        // host", so log and callback must agree on the error.
        EXPECT_EQ(c.logged, c.logged.substr(0, c.logged.find(':') + 1) + reply.text);
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, c.logged)) << log->dump();
    }
}

// The middle of three waiters throws. The one after it must still be called, and the exception
// must end up in the log instead of leaving the frame loop or a call answered from the cache.
TEST_F(MavWebRequestTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    server.reply("/img/ok.png", 200, png(1, 1), "image/png");
    server.reply("/text", 200, "t");
    const std::string url = server.url("/img/ok.png");
    std::vector<int> called;
    MavWebRequest::GetImageRequest(url, [&](Texture) { called.push_back(0); }, true);
    MavWebRequest::GetImageRequest(url, [&](Texture) { called.push_back(1); throw std::runtime_error("boom"); }, true);
    MavWebRequest::GetImageRequest(url, [&](Texture) { called.push_back(2); }, true);
    ASSERT_TRUE(pumpUntil([&] { return called.size() == 3; }));
    EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "MavWebRequest callback failed: boom"));

    // From the cache, inside the call: the throw stays inside too.
    EXPECT_NO_THROW(MavWebRequest::GetImageRequest(url, [](Texture) { throw std::runtime_error("cached"); }, true));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "MavWebRequest callback failed: cached"));

    bool after = false;
    MavWebRequest::GetRequest(server.url("/text"), [](bool, const std::string&) { throw std::runtime_error("text"); });
    MavWebRequest::GetRequest(server.url("/text"), [&](bool ok, const std::string&) { after = ok; });
    // Two requests: either may complete first.
    ASSERT_TRUE(pumpUntil(
        [&] { return after && log->contains(engine::LogLevel::Error, "MavWebRequest callback failed: text"); }));
}

TEST_F(MavWebRequestTest, ADownloadEndsWithTheComponentAndLeavesNoWaitersBehind) {
    server.stall("/slow.png");
    const std::string url = server.url("/slow.png");
    auto pic = image(url);
    // Makes sure the download is under way at the server before its component is destroyed;
    // otherwise the test might end a request that had not been sent.
    ASSERT_TRUE(server.waitForRequests(1));
    engine::destroy(engine::GameObject::find("Main"));
    frames(2);
    EXPECT_EQ(MavWebRequest::Inst, nullptr);
    EXPECT_FALSE(MavWebRequest::isDownloading(url));
    // The waiter is dropped, not answered with null, so a caller cannot count on a callback once
    // the component is gone.
    EXPECT_FALSE(pic->has_value());

    // A new component downloads the address afresh.
    server.reply("/slow.png", 200, png(3, 3), "image/png");
    // Init has to build a new component here, since Inst is null. The count of 2 below is the
    // stalled request plus the new one.
    MavWebRequest::Init();
    EXPECT_NE(awaitImage(image(url)), nullptr);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(MavWebRequestTest, TheGameRoutesLoaderImagesThroughTheSharedDownloads) {
    server.reply("/img/ok.png", 200, png(5, 6), "image/png");
    const std::string url = server.url("/img/ok.png");
    // The fixture has run Init already, so the call logs that, yet it must still install the
    // loader's hook.
    GameStartupServices().initWebRequest();
    EXPECT_TRUE(log->contains("MavWebRequest 已初始化"));
    ASSERT_TRUE(MavGLoader::imageRequest);
    Texture got;
    bool answered = false;
    MavGLoader::imageRequest(url, [&](Texture t) {
        got = std::move(t);
        answered = true;
    }, true);
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    ASSERT_NE(got, nullptr);
    // Finding the very same texture in the cache shows that the loader's request went through
    // MavWebRequest.
    EXPECT_EQ(MavWebRequest::GetFromCache(url), got);
}

}  // namespace
}  // namespace colony::test
