/*
 * Registers the reset that puts both time-outs back to 30 seconds.
 */
#include "framework/res/ResSettings.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("ResSettings", [] { ResSettings::reset(); });
}  // namespace
