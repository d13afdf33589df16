#pragma once
// An HTTP/1.1 test server on 127.0.0.1 at a free port, running on its own threads from
// construction to stop(). It records every request and answers by path with canned
// replies, error statuses, stalls (held until stop) or a custom handler; unknown paths
// get 404.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace colony::test {

struct RecordedRequest {
    std::string method;
    std::string path;      // decoded
    std::string rawQuery;  // as sent, without "?"
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    bool hasHeader(const std::string& name) const;
    // First header of that name (case-insensitive), "" when absent.
    std::string header(const std::string& name) const;
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    bool stall = false;  // hold the request without answering until stop()
};

class LoopbackServer {
public:
    using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string base() const;
    std::string url(const std::string& pathAndQuery) const { return base() + pathAndQuery; }

    // Replies for a path (any method); the latest setting for a path wins.
    void reply(const std::string& path, CannedReply reply);
    void reply(const std::string& path, int status, std::string body, std::string contentType = "text/plain");
    void stall(const std::string& path);
    void handle(const std::string& path, Handler handler);
    // From now on every request is recorded at once but answered only when answerNext()
    // grants it its turn (or at stop()), so a test sees the request in flight for as long
    // as it wants, however fast the machine answers.
    void holdAnswers();
    // Lets one held request be answered (when none waits, the next one to come).
    void answerNext();

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    // Waits up to `seconds` of wall time until at least n requests arrived.
    bool waitForRequests(size_t n, double seconds = kWaitSeconds) const;
    // The bound on every wait for another thread: generous, as a loaded machine may take
    // seconds for what takes a millisecond when it is idle.
    static constexpr double kWaitSeconds = 60;

    // Releases stalled requests, stops listening and joins the threads. Idempotent.
    void stop();

    // A loopback port that nothing listens on (for refused connections).
    static int unusedPort();

private:
    void serve(const RecordedRequest& rec, httplib::Response& res);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, CannedReply> replies_;
    std::map<std::string, Handler> handlers_;
    bool stopping_ = false;
    bool holding_ = false;
    size_t answersGranted_ = 0;  // with holding_: turns given by answerNext()
    size_t answersTaken_ = 0;    // turns used by held requests
};

}  // namespace colony::test
