#pragma once
// Settings of the HTTP transport and the addresses of the remote services. The runner and
// the tests fill them; no service address is written in code.
#include <cstddef>
#include <map>
#include <string>

namespace net {

struct Settings {
    // Whole-request limit: connecting, sending and receiving together.
    double timeoutSeconds = 15;
    // Larger response bodies fail with "response body too large".
    size_t maxBodyBytes = size_t(8) << 20;
    // Extra certificate authority file for https (empty: the system's store only).
    std::string caCertPath;
    // Base address of each remote service by service name ("http://127.0.0.1:8080").
    std::map<std::string, std::string> hosts;

    // The base address of the service, "" when it is not set.
    std::string host(const std::string& service) const;

    // The process-wide record; main thread only.
    static Settings& current();
    static void reset();
};

}  // namespace net
