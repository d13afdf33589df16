/*
 * Hooks the device facts into the resets that StaticReset::resetAll runs.
 */
#include "platform/engine/SystemInfo.h"

#include "platform/engine/StaticReset.h"

namespace engine {
namespace {
const bool registered = StaticReset::add("SystemInfo", [] { SystemInfo::reset(); });
}  // namespace
}  // namespace engine
