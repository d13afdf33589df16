/*
 * Catch-all routes for GET, POST, PUT and DELETE turn a request into a RecordedRequest, store it,
 * wake the waiters and only then choose the answer in serve. One mutex guards the request list,
 * the reply tables and the hold counters, which the server's threads share with the test, and one
 * condition variable serves the waits of both sides. Custom handlers run outside that mutex.
 * Shutdown raises the stop flag before it joins, or a held request would block it.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "platform/net/Url.h"

namespace colony::test {
namespace {

// The four-iterator std::equal also compares lengths, so a mere prefix is no match. The casts
// matter because tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Splits first and decodes afterwards, so an encoded "&" or "=" stays inside its value.
// "a=1&b&c=x=y" gives (a, 1), (b, empty) and (c, x=y): only the first "=" of a part separates.
std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& raw) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start <= raw.size() && !raw.empty()) {
        size_t amp = raw.find('&', start);
        std::string part = raw.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = part.find('=');
        std::string k = eq == std::string::npos ? part : part.substr(0, eq);
        std::string v = eq == std::string::npos ? "" : part.substr(eq + 1);
        out.emplace_back(net::decodeComponent(k, true), net::decodeComponent(v, true));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

}  // namespace

bool RecordedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](auto& h) { return sameName(h.first, name); });
}

std::string RecordedRequest::header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return {};
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    auto record = [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        size_t q = req.target.find('?');
        if (q != std::string::npos) rec.rawQuery = req.target.substr(q + 1);
        rec.query = parseQuery(rec.rawQuery);
        for (auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
        rec.body = body;
        {
            // The lock ends with this block because serve locks the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(rec);
        }
        changed_.notify_all();
        serve(rec, res);
    };
    auto route = [record](const httplib::Request& req, httplib::Response& res) { record(req, req.body, res); };
    server_->Get(".*", route);
    // POST bodies are read here: the server itself refuses url-encoded forms above 8 KB.
    server_->Post(".*", [record](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& content) {
        std::string body;
        content([&body](const char* data, size_t n) {
            body.append(data, n);
            return true;
        });
        record(req, body, res);
    });
    server_->Put(".*", route);
    server_->Delete(".*", route);
    // Each connection closes after one request, so no idle kept-alive connection occupies a server
    // thread.
    server_->set_keep_alive_max_count(1);
    // Binding happens here rather than on the thread, so the port is known when the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the listening thread to come up, for at most about a second (500 rounds of 2 ms).
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackServer::~LoopbackServer() { stop(); }

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::reply(const std::string& path, CannedReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path lives in only one of the two tables; serve looks at handlers first, so a leftover
    // handler would hide this reply.
    handlers_.erase(path);
    replies_[path] = std::move(reply);
}

void LoopbackServer::reply(const std::string& path, int status, std::string body, std::string contentType) {
    CannedReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    reply(path, std::move(r));
}

void LoopbackServer::stall(const std::string& path) {
    CannedReply r;
    r.stall = true;
    reply(path, std::move(r));
}

void LoopbackServer::handle(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.erase(path);
    handlers_[path] = std::move(handler);
}

void LoopbackServer::serve(const RecordedRequest& rec, httplib::Response& res) {
    Handler handler;
    CannedReply reply;
    bool found = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (holding_) {
            // Turns add up: after two answerNext() calls with nothing waiting, granted is 2 and
            // taken 0, so the next two requests pass and the third waits, as 2 > 2 is false.
            changed_.wait(lock, [this] { return stopping_ || answersGranted_ > answersTaken_; });
            if (stopping_) {
                res.status = 503;
                return;
            }
            ++answersTaken_;
        }
        // Looked up after the wait, so a reply set while the request was held still applies. Both
        // kinds are copied out, which lets the answer be built without the lock and lets a handler
        // call this server's own methods.
        if (auto h = handlers_.find(rec.path); h != handlers_.end()) {
            handler = h->second;
        } else if (auto r = replies_.find(rec.path); r != replies_.end()) {
            reply = r->second;
            found = true;
        }
        if (found && reply.stall) {
            // The wait releases the mutex, so other requests go on meanwhile. Grants from
            // answerNext() do not end a stall.
            changed_.wait(lock, [this] { return stopping_; });
            res.status = 503;
            return;
        }
    }
    if (handler) {
        handler(rec, res);
        return;
    }
    if (!found) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    res.status = reply.status;
    for (auto& [k, v] : reply.headers) res.set_header(k, v);
    res.set_content(reply.body, reply.contentType);
}

void LoopbackServer::holdAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
}

void LoopbackServer::answerNext() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++answersGranted_;
    }
    // All are woken because stalled requests and waitForRequests() share this condition variable;
    // waking just one could pick a waiter that cannot use the turn.
    changed_.notify_all();
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

bool LoopbackServer::waitForRequests(size_t n, double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts from construction, not from this call: once two requests have arrived, waiting for
    // the next one takes n = 3.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return requests_.size() >= n; });
}

void LoopbackServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a request about to wait cannot miss the change. The
        // joinable() check below makes a second call harmless, as when the destructor follows an
        // explicit stop().
        stopping_ = true;
    }
    changed_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

// Binding to port 0 makes the system choose a free port, which getsockname reads back in network
// byte order. The socket is closed without ever listening. If a step fails, the result is 1.
int LoopbackServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int port = 1;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

}  // namespace colony::test
