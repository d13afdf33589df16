#pragma once
// The shared HTTP transport (http and https). Requests run on worker threads; every
// result is handed back on the main thread through engine::MainThread, so callbacks run
// inside a frame. Each request is bounded by Settings::timeoutSeconds (reported as the
// error "timeout") and its response body by Settings::maxBodyBytes.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";
    std::string url;  // absolute http or https URL
    Headers headers;  // sent in order
    std::string body;
};

struct Response {
    int status = 0;  // 0 when no response arrived
    std::string reason;
    Headers headers;
    std::string body;
    // Empty on success. "HTTP/1.1 <status> <reason>" for an error status (the body is
    // kept), "timeout" when the time limit passed, otherwise the transport failure.
    std::string error;

    bool ok() const { return error.empty(); }
    // First header of that name (case-insensitive), "" when absent.
    std::string header(const std::string& name) const;
};

class Http {
public:
    using Callback = std::function<void(const Response&)>;
    using RequestId = uint64_t;

    // Starts the request at once; `done` runs later on the main thread, exactly once
    // unless the request is cancelled or the transport shut down first.
    static RequestId send(Request request, Callback done);
    // Drops the result and closes the connection; unknown or finished ids are ignored.
    static void cancel(RequestId id);
    // Requests not yet handed back.
    static size_t inFlight();
    // Cancels everything and waits for the worker threads.
    static void shutdown();
};

}  // namespace net
