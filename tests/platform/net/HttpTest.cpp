/*
 * Drives the HTTP client against a real server on the loopback interface, then checks URL parsing
 * and form encoding by themselves. A request test first tells the server what to answer and then
 * sends. Results come back through a callback that runs inside a frame, so fetch keeps pumping
 * frames until its answer is there. Transport failures take the same route and show up as error
 * text in the response. The URL tests need neither server nor frames.
 */
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/Form.h"
#include "platform/net/Http.h"
#include "platform/net/Settings.h"
#include "platform/net/Url.h"
#include "support/LoopbackServer.h"
#include "support/World.h"

namespace {

using colony::test::LoopbackServer;
using Clock = std::chrono::steady_clock;

class HttpTest : public colony::test::World {
protected:
    // Sends and pumps frames until the answer; records whether it came inside a frame.
    net::Response fetch(net::Request req) {
        // Optional, so that the pump can tell "no answer yet" from an answer that happens to be
        // empty.
        std::optional<net::Response> got;
        net::Http::send(std::move(req), [&](const net::Response& r) {
            insideFrame = host->inFrame();
            got = r;
        });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); }));
        // If the pump gives up, the failure is already recorded and the test goes on with an empty
        // response.
        return got.value_or(net::Response{});
    }

    // GoogleTest builds a new fixture for each test, so the recorded requests start at index 0 in
    // each one.
    LoopbackServer server;
    bool insideFrame = false;
};

TEST_F(HttpTest, GetDeliversBodyOnTheMainThreadInsideAFrame) {
    server.reply("/hello", 200, "world");
    bool called = false;
    net::Http::send({"GET", server.url("/hello?a=1"), {{"X-One", "1"}, {"X-Two", "2"}}, ""},
                    [&](const net::Response&) { called = true; });
    ASSERT_TRUE(server.waitForRequests(1));
    // Gives the answer time to arrive while no frame runs. Without this pause, the check below
    // could pass merely because the network was slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(called) << "results wait for the next frame";

    auto res = fetch({"GET", server.url("/hello"), {}, ""});
    EXPECT_TRUE(insideFrame);
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "world");
    EXPECT_EQ(res.header("content-type"), "text/plain");
    // The frames that fetch pumped for the second request also delivered the first one.
    EXPECT_TRUE(called);

    // Index 0 is the request sent directly above, not the one from fetch. Its path is recorded
    // without the query string.
    auto first = server.requests().at(0);
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.path, "/hello");
    EXPECT_EQ(first.rawQuery, "a=1");
    EXPECT_EQ(first.header("X-One"), "1");
    EXPECT_EQ(first.header("X-Two"), "2");
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
    server.reply("/up", 201, "made");
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after "a".
    auto res = fetch({"POST", server.url("/up"), {{"Content-Type", "application/octet-stream"}}, std::string("a\0b", 3)});
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.status, 201);
    auto rec = server.requests().at(0);
    EXPECT_EQ(rec.method, "POST");
    EXPECT_EQ(rec.body, std::string("a\0b", 3));
    EXPECT_EQ(rec.header("Content-Type"), "application/octet-stream");
}

TEST_F(HttpTest, ErrorStatusesKeepTheBodyAndReportTheStatusLine) {
    struct Case {
        int status;
        const char* error;
    } cases[] = {{404, "HTTP/1.1 404 Not Found"}, {500, "HTTP/1.1 500 Internal Server Error"}, {403, "HTTP/1.1 403 Forbidden"}};
    for (auto& c : cases) {
        server.reply("/e", c.status, "why");
        auto res = fetch({"GET", server.url("/e"), {}, ""});
        EXPECT_EQ(res.error, c.error);
        EXPECT_EQ(res.status, c.status);
        EXPECT_EQ(res.body, "why");
    }
}

TEST_F(HttpTest, TransportFailuresReachTheCallback) {
    int port = LoopbackServer::unusedPort();
    auto refused = fetch({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, ""});
    EXPECT_EQ(refused.error, "Cannot connect to destination host");
    // Status 0 means that no HTTP answer came at all, unlike the error statuses tested above.
    EXPECT_EQ(refused.status, 0);

    auto relative = fetch({"GET", "/only/a/path", {}, ""});
    EXPECT_NE(relative.error.find("Invalid URL"), std::string::npos) << relative.error;

    auto ftp = fetch({"GET", "ftp://127.0.0.1/x", {}, ""});
    EXPECT_NE(ftp.error.find("Unsupported protocol"), std::string::npos) << ftp.error;

    auto injected = fetch({"GET", server.url("/x"), {{"X-Bad", "a\r\nX-Evil: 1"}}, ""});
    EXPECT_NE(injected.error.find("Invalid header"), std::string::npos) << injected.error;
    // The header with the line break was aimed at this server, so a count of 0 shows it was
    // refused before sending. The check has to stay ahead of the https case, which does contact
    // the server.
    EXPECT_EQ(server.requestCount(), 0u);

    // https to a plain server fails the handshake instead of falling back.
    server.reply("/s", 200, "plain");
    auto tls = fetch({"GET", "https://127.0.0.1:" + std::to_string(server.port()) + "/s", {}, ""});
    EXPECT_FALSE(tls.ok());
    EXPECT_NE(tls.body, "plain");
}

TEST_F(HttpTest, StalledServerTimesOut) {
    net::Settings::current().timeoutSeconds = 0.3;
    server.stall("/slow");
    auto start = Clock::now();
    auto res = fetch({"GET", server.url("/slow"), {}, ""});
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(res.error, "timeout");
    // Slightly under the 0.3 s limit, to leave 10 ms for timer rounding.
    EXPECT_GE(took, 0.29);
    // Well below the 15 s default, so the setting is what ended it, with room for a loaded machine.
    EXPECT_LT(took, 10.0);
}

TEST_F(HttpTest, TrickleSlowerThanTheLimitTimesOut) {
    net::Settings::current().timeoutSeconds = 0.4;
    server.handle("/trickle", [](const colony::test::RecordedRequest&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            // A byte arrives about every 100 ms and the stream never ends. A limit on the silence
            // between bytes would therefore never fire at 0.4 s; the limit has to cover the whole
            // request.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write("x", 1);
        });
    });
    auto res = fetch({"GET", server.url("/trickle"), {}, ""});
    EXPECT_EQ(res.error, "timeout");
}

TEST_F(HttpTest, BodiesAboveTheCapFail) {
    net::Settings::current().maxBodyBytes = 1000;
    // The cap is inclusive: 1000 bytes pass and 1001 fail.
    server.reply("/fits", 200, std::string(1000, 'a'));
    server.reply("/big", 200, std::string(1001, 'a'));
    server.handle("/chunked", [](const colony::test::RecordedRequest&, httplib::Response& res) {
        // Ten calls send 200 bytes each, 2000 in total, and the eleventh ends the stream. A
        // chunked answer announces no length, so the client has to count what it receives; the
        // sixth chunk crosses the cap.
        res.set_chunked_content_provider("text/plain", [n = 0](size_t, httplib::DataSink& sink) mutable {
            if (n++ == 10) {
                sink.done();
                return true;
            }
            return sink.write(std::string(200, 'b').data(), 200);
        });
    });
    EXPECT_EQ(fetch({"GET", server.url("/fits"), {}, ""}).body.size(), 1000u);
    EXPECT_EQ(fetch({"GET", server.url("/big"), {}, ""}).error, "response body too large");
    EXPECT_EQ(fetch({"GET", server.url("/chunked"), {}, ""}).error, "response body too large");
}

TEST_F(HttpTest, CancelAndShutdownDropResults) {
    server.reply("/a", 200, "x");
    int calls = 0;
    auto id = net::Http::send({"GET", server.url("/a"), {}, ""}, [&](const net::Response&) { ++calls; });
    net::Http::cancel(id);
    net::Http::send({"GET", server.url("/a"), {}, ""}, [&](const net::Response&) { ++calls; });
    ASSERT_TRUE(server.waitForRequests(1));
    // Waits, without running a frame, until the second result is queued for the main thread.
    // Shutdown then has to drop a result that has arrived but was not delivered.
    while (net::Http::inFlight() > 0 && engine::MainThread::pending() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    net::Http::shutdown();
    // Any callback that survived would run in these frames.
    frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(net::Http::inFlight(), 0u);

    // The transport works again after a shutdown.
    EXPECT_EQ(fetch({"GET", server.url("/a"), {}, ""}).body, "x");
}

// The origin has a lower-case scheme, the host as written and an explicit port, 80 or 443 by
// default. User info and fragment are dropped, and a missing path becomes "/". Valid escapes stay,
// so "%20" is kept, while the stray percent sign in "%zz" becomes "%25".
TEST(NetUrl, ParsesAbsoluteUrlsOnly) {
    struct Case {
        const char* text;
        bool ok;
        const char* origin;
        const char* target;
    } cases[] = {
        {"http://127.0.0.1:8080/a/b?c=d#frag", true, "http://127.0.0.1:8080", "/a/b?c=d"},
        {"HTTPS://Example.test", true, "https://Example.test:443", "/"},
        {"http://h?x=1", true, "http://h:80", "/?x=1"},
        {"http://user:pw@h:81/p", true, "http://h:81", "/p"},
        {"http://[::1]:90/p", true, "http://[::1]:90", "/p"},
        {"http://h/a b/\xE4\xB8\xAD", true, "http://h:80", "/a%20b/%E4%B8%AD"},
        {"http://h/ok%20already%zz", true, "http://h:80", "/ok%20already%25zz"},
        {"http://h/\r\nHost: x", true, "http://h:80", "/%0D%0AHost:%20x"},
        {"/relative", false, "", ""},
        {"example.test/x", false, "", ""},
        {"http:/one-slash", false, "", ""},
        {"http://", false, "", ""},
        {"http://h:0/", false, "", ""},
        {"http://h:99999/", false, "", ""},
        {"http://h:8a/", false, "", ""},
        {"http://bad host/", false, "", ""},
        {"", false, "", ""},
    };
    for (auto& c : cases) {
        auto url = net::Url::parse(c.text);
        EXPECT_EQ(url.has_value(), c.ok) << c.text;
        // A failed parse leaves nothing to read, and a wrong success was already reported above.
        if (!url || !c.ok) continue;
        EXPECT_EQ(url->origin(), c.origin) << c.text;
        EXPECT_EQ(url->target, c.target) << c.text;
    }
}

TEST(NetUrl, EncodingsRoundTrip) {
    EXPECT_EQ(net::encodeQueryComponent("a b&c=d/\xE4\xB8\xAD~-_."), "a%20b%26c%3Dd%2F%E4%B8%AD~-_.");
    // Form encoding differs from the query encoding above: a space becomes "+", "~" is escaped and
    // "*" is kept.
    EXPECT_EQ(net::encodeFormComponent("a b&c=d*~"), "a+b%26c%3Dd*%7E");
    // The flag turns "+" into a space. Broken escapes, here "%zz" and the final "%", pass through
    // unchanged.
    EXPECT_EQ(net::decodeComponent("a+b%26%e4%b8%ad%zz%", true), "a b&\xE4\xB8\xAD%zz%");
    EXPECT_EQ(net::decodeComponent("a+b", false), "a+b");

    net::Form form;
    form.addField("updata", "[1, 2]");
    form.addField("k", "v&w");
    EXPECT_EQ(form.encode(), "updata=%5B1%2C+2%5D&k=v%26w");
}

}  // namespace
