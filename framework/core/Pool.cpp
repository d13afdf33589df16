/*
 * Creates the shared pool on first use and destroys it with everything it holds when the
 * registered reset runs.
 */
#include "framework/core/Pool.h"

#include "platform/engine/StaticReset.h"

namespace {
std::unique_ptr<Pool>& slot() {
    static std::unique_ptr<Pool> p;
    return p;
}
const bool kReset = engine::StaticReset::add("Pool", [] { Pool::reset(); });
}  // namespace

Pool& Pool::Inst() {
    (void)kReset;
    auto& p = slot();
    if (!p) p = std::make_unique<Pool>();
    return *p;
}

void Pool::reset() { slot().reset(); }
