/*
 * Keeps the process-wide Settings record and registers its reset with engine::StaticReset.
 * Resetting assigns defaults in place, so references from current() stay valid.
 */
#include "platform/net/Settings.h"

#include "platform/engine/StaticReset.h"

namespace net {
namespace {
Settings g_settings;
const bool registered = engine::StaticReset::add("net::Settings", [] { Settings::reset(); });
}  // namespace

std::string Settings::host(const std::string& service) const {
    auto it = hosts.find(service);
    return it == hosts.end() ? std::string() : it->second;
}

Settings& Settings::current() { return g_settings; }

void Settings::reset() { g_settings = Settings{}; }

}  // namespace net
