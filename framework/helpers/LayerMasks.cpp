/*
 * Turns layer names into collision bits or layer numbers; each result is kept for the whole run,
 * so the engine must know its layers before the first call.
 */
#include "framework/helpers/LayerMasks.h"

#include "platform/engine/GameObject.h"

namespace {
int32_t maskOf(const char* name) {
    // A negative layer gives 0, a mask without layers, because shifting by a negative count is
    // undefined; layer 3 gives 8.
    int layer = engine::layerFromName(name);
    return layer < 0 ? 0 : static_cast<int32_t>(1u << layer);
}
}  // namespace

int32_t PhyMask::Ground() {
    static const int32_t v = maskOf("Ground");
    return v;
}
int32_t PhyMask::Body() {
    static const int32_t v = maskOf("Body");
    return v;
}
int32_t PhyMask::Foot() {
    static const int32_t v = maskOf("Foot");
    return v;
}
int32_t PhyMask::UI() {
    static const int32_t v = maskOf("UI");
    return v;
}
int32_t LayerMaskValue::UI() {
    static const int32_t v = engine::layerFromName("UI");
    return v;
}
