/*
 * Registers build_config::reset with StaticReset during static initialization.
 */
#include "framework/build_config.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("build_config", [] { build_config::reset(); });
}
