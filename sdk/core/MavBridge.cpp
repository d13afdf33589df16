/*
 * Registers a static reset that clears the adapter pointer without deleting the adapter.
 */
#include "sdk/core/MavBridge.h"

#include "platform/engine/StaticReset.h"

namespace MavSDK::Wasm {
namespace {
const bool registered = engine::StaticReset::add("MavBridge", [] { MavBridge::setInstance(nullptr); });
}  // namespace
}  // namespace MavSDK::Wasm
