#pragma once
// What a dynamic_cast from a component to a wanted class gives, remembered per class.
// For one most-derived class, with its Component part at one place in it, a cast to a given
// class either always fails or always moves the pointer by the same amount; so the first
// cast of each (wanted class, dynamic class) pair is made for real and the later ones read
// its answer. getComponent and its relatives cast every component they pass, and a failing
// dynamic_cast walks the whole class tree, comparing type names, each time.
// One cache per Host, used on the host's thread only.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class CastCache {
public:
    // dynamic_cast<T*>(c) for a live component.
    template <class T>
    T* cast(Component* c) {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<U, Component>) {
            return c;
        } else {
            const std::type_info& type = typeid(*c);
            if constexpr (std::is_base_of_v<Component, U>)
                if (&type == &typeid(U)) return static_cast<T*>(c);
            const std::ptrdiff_t top = address(c) - address(dynamic_cast<const void*>(c));
            if (const Entry* e = find(&typeid(U), &type, top))
                return e->shift == kFails ? nullptr : std::launder(reinterpret_cast<T*>(address(c) + e->shift));
            return castAndRemember<T>(c, type, top);
        }
    }

    // Pairs remembered so far.
    size_t size() const { return used_; }

private:
    struct Entry {
        const std::type_info* target = nullptr;  // null: a free slot
        const std::type_info* type = nullptr;
        std::ptrdiff_t top = 0;                  // where the Component part sits in the whole object
        std::ptrdiff_t shift = 0;                // what the cast adds to the Component pointer, or kFails
    };
    static constexpr std::ptrdiff_t kFails = PTRDIFF_MIN;

    static std::ptrdiff_t address(const void* p) { return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(p)); }
    size_t slotOf(const std::type_info* target, const std::type_info* type) const {
        const uint64_t h = (reinterpret_cast<uintptr_t>(target) * 0x9E3779B97F4A7C15ull + reinterpret_cast<uintptr_t>(type)) *
                           0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h >> shiftBits_);
    }
    const Entry* find(const std::type_info* target, const std::type_info* type, std::ptrdiff_t top) const {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = slotOf(target, type);; i = (i + 1) & mask) {
            const Entry& e = slots_[i];
            if (e.target == target && e.type == type && e.top == top) return &e;
            if (!e.target) return nullptr;
        }
    }
    template <class T>
    [[gnu::noinline]] T* castAndRemember(Component* c, const std::type_info& type, std::ptrdiff_t top) {
        T* t = dynamic_cast<T*>(c);
        remember(&typeid(std::remove_cv_t<T>), &type, top, t ? address(t) - address(c) : kFails);
        return t;
    }
    void remember(const std::type_info* target, const std::type_info* type, std::ptrdiff_t top, std::ptrdiff_t shift);

    std::vector<Entry> slots_;  // open addressing, a power of two long, at most half full
    size_t used_ = 0;
    int shiftBits_ = 64;
};

}  // namespace engine
