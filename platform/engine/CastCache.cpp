/*
 * Stores one cast answer in the hash table that CastCache::cast looks up, doubling the table first
 * when another entry would leave it more than half full; the free slots this guarantees are what
 * ends every probe.
 */
#include "platform/engine/CastCache.h"

#include <utility>

namespace engine {

void CastCache::remember(const std::type_info* target, const std::type_info* type, std::ptrdiff_t top,
                         std::ptrdiff_t shift) {
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Entry> old = std::exchange(slots_, std::vector<Entry>(slots_.empty() ? 64 : slots_.size() * 2));
        // Must fit the new length before entries go back in: 64 slots give 58, so slotOf keeps 6
        // bits.
        shiftBits_ = 64;
        for (size_t n = slots_.size(); n > 1; n >>= 1) --shiftBits_;
        used_ = 0;
        for (const Entry& e : old)
            if (e.target) remember(e.target, e.type, e.top, e.shift);
    }
    const size_t mask = slots_.size() - 1;
    size_t i = slotOf(target, type);
    while (slots_[i].target) {
        if (slots_[i].target == target && slots_[i].type == type && slots_[i].top == top) return;
        i = (i + 1) & mask;
    }
    slots_[i] = Entry{target, type, top, shift};
    ++used_;
}

}  // namespace engine
