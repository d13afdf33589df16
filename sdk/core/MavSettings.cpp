#include "sdk/core/MavSettings.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("MavTapCodeSettings", [] { MavTapCodeSettings::reset(); });
}  // namespace

MavTapCodeSettings& MavTapCodeSettings::current() {
    static MavTapCodeSettings settings;
    return settings;
}

void MavTapCodeSettings::reset() { current() = MavTapCodeSettings{}; }
