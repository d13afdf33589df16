#pragma once
// Fixture for the SDK's configuration, remote configuration and statistics: a fresh world
// with SDK logging on, the HTTP client, a loopback server standing in for every remote
// service, and helpers to set the local "cConfig" and pump frames until an answer.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/Settings.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSettings.h"
#include "support/LoopbackServer.h"
#include "support/World.h"

namespace colony::test {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with lower-case hex digits and y in 8, 9, a, b.
inline bool isUuidShape(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return s[14] == '4' && (s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
}

class MavServiceFixture : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        // The SDK tests run as a build with the developer tools; gating tests turn it off.
        MavDeveloperBuild::setEnabled(true);
        server = std::make_unique<LoopbackServer>();
        auto& hosts = net::Settings::current().hosts;
        hosts[MavSettings::RESOURCE_HOST] = server->base();
        hosts[MavSettings::TEZ_HOST] = server->base();
        hosts[MavSettings::STATISTICS_HOST] = server->base();
        MavHttp::Init();
    }
    void TearDown() override {
        server->stop();
        World::TearDown();
    }

    // The local configuration resource "cConfig".
    static void setLocalConfig(const MavJson& config) {
        engine::Resources::add("cConfig", std::make_shared<engine::TextAsset>("cConfig", config.dump()));
    }
    static void setBuildInfo(const std::string& text) {
        engine::Resources::add("mav_build_info", std::make_shared<engine::TextAsset>("mav_build_info", text));
    }

    // Steps frames until n requests reached the server and a few frames more.
    bool pumpRequests(size_t n) {
        bool ok = pumpUntil([&] { return server->requestCount() >= n; });
        settle();
        return ok;
    }
    // Lets answers already on their way arrive (a short wall-time window).
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            host->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::unique_ptr<LoopbackServer> server;
};

}  // namespace colony::test
