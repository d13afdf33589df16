/*
 * Runs each request on its own worker thread and hands the result to the caller's callback through
 * engine::MainThread. Http::send files a Job in the shared State and starts its worker; one
 * watchdog thread closes connections whose deadline has passed. Cancel and shutdown use the same
 * abort path, and a result already queued is checked again before delivery. Where both locks are
 * needed, the State mutex is taken before the Job mutex.
 */
#include "platform/net/Http.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/MainThread.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Settings.h"
#include "platform/net/Url.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTimeout = "timeout";
constexpr const char* kTooLarge = "response body too large";

// One request, shared by its worker, the watchdog and the queued delivery through shared_ptr.
// Request, callback, limits and deadline are set before the worker starts and don't change
// afterwards, so they are read without the lock.
struct Job {
    Http::RequestId id = 0;
    Request request;
    Http::Callback done;
    uint64_t generation = 0;
    double timeoutSeconds = 15;
    size_t maxBodyBytes = 0;
    std::string caCertPath;
    Clock::time_point deadline;

    std::mutex mutex;  // guards client, timedOut
    httplib::Client* client = nullptr;
    bool timedOut = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};   // the worker is done
    std::atomic<bool> delivered{false};  // the result was handed back (or dropped)
    std::thread thread;

    bool aborted() {
        std::lock_guard<std::mutex> lock(mutex);
        return timedOut || cancelled;
    }
    // Closes the connection of a running request (any thread).
    void abort(bool byTimeout) {
        std::lock_guard<std::mutex> lock(mutex);
        if (byTimeout) timedOut = true;
        // Stopping the client makes a blocked send return in the worker. With no client registered
        // yet, only the flags remain, and perform checks them when it registers one.
        if (client) client->stop();
    }
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::map<Http::RequestId, std::shared_ptr<Job>> jobs;
    std::thread watchdog;
    bool stopping = false;
    Http::RequestId nextId = 1;
    // Raised by stopAll. A queued result carries the value from its send, so results from before a
    // shutdown are dropped. It is atomic because delivery reads it without the mutex.
    std::atomic<uint64_t> generation{1};

    ~State() { stopAll(); }

    // Joins the threads of finished jobs and forgets those handed back; called with
    // `mutex` held.
    void reapLocked() {
        for (auto it = jobs.begin(); it != jobs.end();) {
            Job& job = *it->second;
            // Joining under the mutex cannot deadlock: after setting finished the worker only
            // notifies the condition variable and never takes this mutex.
            if (job.finished && job.thread.joinable()) job.thread.join();
            // A finished job whose result is still queued stays in the map, so inFlight goes on
            // counting it and cancel can still find it.
            if (job.finished && (job.delivered || job.cancelled)) it = jobs.erase(it);
            else ++it;
        }
    }

    // Holds the mutex except while waiting. Each pass aborts the overdue jobs and sleeps until the
    // nearest remaining deadline, or an hour if there is none; a new job or a finished one wakes
    // it early.
    void watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            auto now = Clock::now();
            auto next = now + std::chrono::hours(1);
            for (auto& [id, job] : jobs) {
                if (job->finished) continue;
                if (job->deadline <= now) job->abort(true);
                else next = std::min(next, job->deadline);
            }
            wake.wait_until(lock, next);
        }
    }

    // The jobs and the watchdog handle are moved out under the lock, and the joins happen without
    // it, because the watchdog needs the mutex to wake and see stopping.
    void stopAll() {
        std::map<Http::RequestId, std::shared_ptr<Job>> all;
        std::thread dog;
        {
            std::lock_guard<std::mutex> lock(mutex);
            generation++;
            stopping = true;
            all.swap(jobs);
            dog = std::move(watchdog);
        }
        wake.notify_all();
        // All jobs are aborted before the first join, so their shutdowns overlap instead of
        // running one after another.
        for (auto& [id, job] : all) {
            job->cancelled = true;
            job->abort(false);
        }
        for (auto& [id, job] : all)
            if (job->thread.joinable()) job->thread.join();
        if (dog.joinable()) dog.join();
        std::lock_guard<std::mutex> lock(mutex);
        // Lets a later send start a new watchdog.
        stopping = false;
    }
};

State& state() {
    static State s;
    return s;
}

const bool registered = engine::StaticReset::add("net::Http", [] { Http::shutdown(); });

std::string describe(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection: return "Cannot connect to destination host";
        case httplib::Error::BindIPAddress: return "Cannot bind the local address";
        case httplib::Error::Read: return "Failed to receive data";
        case httplib::Error::Write: return "Failed to send data";
        case httplib::Error::ExceedRedirectCount: return "Too many redirects";
        case httplib::Error::Canceled: return "Request canceled";
        case httplib::Error::SSLConnection: return "SSL connection failed";
        case httplib::Error::SSLLoadingCerts: return "Cannot load the SSL certificates";
        case httplib::Error::SSLServerVerification: return "SSL certificate verification failed";
        case httplib::Error::Compression: return "Failed to decompress the response";
        // Same text as a deadline ended by the watchdog, so callers see one timeout error.
        case httplib::Error::ConnectionTimeout: return kTimeout;
        default: return "Unknown network error";
    }
}

// For a status line that came without its phrase.
std::string reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Unknown";
    }
}

// Names may hold only the visible ASCII characters 33 to 126 without the colon. Values may be
// empty but not contain CR, LF or NUL, since a line break would end the header and start another.
bool validHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == ':') return false;
    }
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// Does the blocking exchange on the worker thread. Failures come back in Response::error; a bad
// URL or header is reported before any connection is made.
Response perform(Job& job) {
    Response out;
    out.error = httpUrlError(job.request.url);
    if (!out.error.empty()) return out;
    auto url = Url::parse(job.request.url);
    for (auto& [k, v] : job.request.headers) {
        if (!validHeader(k, v)) {
            out.error = "Invalid header: " + k;
            return out;
        }
    }

    httplib::Client client(url->origin());
    // The socket limits lie past the deadline: the watchdog ends the request at the
    // deadline, and they only bound a connect that the watchdog cannot interrupt.
    auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(job.deadline - Clock::now());
    // With 13 s left the limits become 13.5 s. A deadline already past counts as zero and leaves
    // 0.5 s.
    if (remaining.count() < 0) remaining = std::chrono::microseconds(0);
    remaining += std::chrono::milliseconds(500);
    client.set_connection_timeout(remaining);
    client.set_read_timeout(remaining);
    client.set_write_timeout(remaining);
    client.set_follow_location(true);
    client.set_url_encode(false);
    client.set_keep_alive(false);
    if (url->secure()) {
        client.enable_server_certificate_verification(true);
        if (!job.caCertPath.empty()) client.set_ca_cert_path(job.caCertPath);
    }

    httplib::Request req;
    req.method = job.request.method;
    req.path = url->target;
    for (auto& [k, v] : job.request.headers) req.headers.emplace(k, v);
    req.body = job.request.body;
    bool tooLarge = false;
    std::string body;
    req.response_handler = [&](const httplib::Response& r) {
        body.clear();  // a redirect's body is not kept
        // Refuses an announced oversize before reading the body. A missing or understated length
        // is still caught by the receiver below.
        if (r.has_header("Content-Length")) {
            auto len = std::strtoull(r.get_header_value("Content-Length").c_str(), nullptr, 10);
            if (len > job.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
        }
        return !job.aborted();
    };
    req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
        // Checked before appending, so the buffer never outgrows the limit: with a limit of 100
        // and 90 bytes held, 10 more pass and 11 are refused.
        if (body.size() + n > job.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, n);
        return !job.aborted();
    };

    {
        // Registering the client and testing the flags under one lock closes the gap in which an
        // abort would find no client to stop and go unnoticed.
        std::lock_guard<std::mutex> lock(job.mutex);
        job.client = &client;
        if (job.timedOut || job.cancelled) {
            job.client = nullptr;
            out.error = kTimeout;
            return out;
        }
    }
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    bool sent = client.send(req, res, err);
    bool timedOut;
    {
        std::lock_guard<std::mutex> lock(job.mutex);
        // The client is a local object, so it must be unregistered before this function returns;
        // otherwise a late abort would use a destroyed one.
        job.client = nullptr;
        // The clock is checked too, in case a socket error arrives after the deadline but before
        // the watchdog has set its flag.
        timedOut = job.timedOut || Clock::now() >= job.deadline;
    }

    // Tested first because refusing the body also makes send fail, which would otherwise be
    // reported as a cancel.
    if (tooLarge) {
        out.error = kTooLarge;
        return out;
    }
    if (!sent) {
        out.error = timedOut ? kTimeout : describe(err);
        return out;
    }
    out.status = res.status;
    out.reason = res.reason.empty() ? reasonPhrase(res.status) : res.reason;
    for (auto& [k, v] : res.headers) out.headers.emplace_back(k, v);
    out.body = std::move(body);
    // An HTTP error such as "HTTP/1.1 404 Not Found" still carries its status, headers and body.
    if (res.status >= 400) out.error = "HTTP/1.1 " + std::to_string(res.status) + " " + out.reason;
    return out;
}

void run(std::shared_ptr<Job> job) {
    Response res = perform(*job);
    if (!job->cancelled) {
        uint64_t gen = job->generation;
        engine::MainThread::post([job, gen, res = std::move(res)] {
            // Checked on delivery, since a cancel or shutdown may come while the result waits in
            // the queue. The exchange comes last, so delivered is set only for a result that
            // passed the other two checks.
            bool drop = job->cancelled || gen != state().generation || job->delivered.exchange(true);
            if (!drop && job->done) job->done(res);
        });
    }
    job->finished = true;
    state().wake.notify_all();
}

}  // namespace

// Returns the value of the first header with that name, ignoring case, or an empty string if there
// is none.
std::string Response::header(const std::string& name) const {
    auto same = [&](const std::string& k) {
        return std::equal(k.begin(), k.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (auto& [k, v] : headers)
        if (same(k)) return v;
    return {};
}

Http::RequestId Http::send(Request request, Callback done) {
    (void)registered;
    auto& s = state();
    const auto& settings = Settings::current();
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    job->timeoutSeconds = settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 15;
    job->maxBodyBytes = settings.maxBodyBytes;
    job->caCertPath = settings.caCertPath;
    // The time runs from the call to send, so starting the thread counts towards it.
    job->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(job->timeoutSeconds));
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Finished workers are joined here, on the next send, or at shutdown.
        s.reapLocked();
        job->id = s.nextId++;
        job->generation = s.generation;
        s.jobs[job->id] = job;
        if (!s.watchdog.joinable()) s.watchdog = std::thread([&s] { s.watch(); });
        // Assigned while the mutex is held, so reapLocked cannot look at the handle before it is
        // set.
        job->thread = std::thread(run, job);
    }
    // The watchdog may be sleeping towards a later deadline and must take in the new one.
    s.wake.notify_all();
    return job->id;
}

// An unknown or already forgotten id is ignored. A request that has finished but not been
// delivered loses its result, and the callback is not called.
void Http::cancel(RequestId id) {
    auto& s = state();
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.jobs.find(id);
        if (it == s.jobs.end()) return;
        job = it->second;
    }
    job->cancelled = true;
    job->abort(false);
}

// Counts requests until their result is handed back, not until the network is done. Within its own
// callback a request no longer counts.
size_t Http::inFlight() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<size_t>(
        std::count_if(s.jobs.begin(), s.jobs.end(), [](auto& kv) { return !kv.second->delivered && !kv.second->cancelled; }));
}

// Blocks until the workers and the watchdog taken over by stopAll have ended.
void Http::shutdown() { state().stopAll(); }

}  // namespace net
