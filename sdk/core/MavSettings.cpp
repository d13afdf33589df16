/*
 * Holds the tap codes and the developer-build flag in function-local statics, built on first use.
 * debugSwitchOn needs both a stored "true" and the flag. The reset registered at load restores the
 * codes and empties the set of logged keys, but leaves the flag as it is.
 */
#include "sdk/core/MavSettings.h"

#include <set>

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavStorageManager.h"

namespace {
std::set<std::string>& loggedSwitches() {
    static std::set<std::string> keys;
    return keys;
}

const bool kReset = engine::StaticReset::add("MavTapCodeSettings", [] {
    MavTapCodeSettings::reset();
    loggedSwitches().clear();
});

bool& developerBuild() {
    static bool on = false;
    return on;
}
}  // namespace

MavTapCodeSettings& MavTapCodeSettings::current() {
    static MavTapCodeSettings settings;
    return settings;
}

void MavTapCodeSettings::reset() { current() = MavTapCodeSettings{}; }

bool MavDeveloperBuild::enabled() { return developerBuild(); }

void MavDeveloperBuild::setEnabled(bool on) { developerBuild() = on; }

bool MavDeveloperBuild::debugSwitchOn(const std::string& key) {
    if (MavStorageManager::getStorage(key, "false") != "true") return false;
    if (enabled()) return true;
    // insert yields true only for a key not seen since the last reset, so a switch that is polled
    // often logs one line.
    if (loggedSwitches().insert(key).second)
        MavLog::logWarning("MavDeveloperBuild", key + " is on in storage, ignored: no developer tools in this build");
    return false;
}
