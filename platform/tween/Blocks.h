#pragma once
// Memory of the tween layer's small, short-lived objects (tweens with their shared-pointer
// blocks, their callbacks, sequence entry lists, the target index): freed blocks wait on
// a free list per size, so that the flights made and ended every frame do not go through
// the general allocator. The lists belong to the first thread that uses them (the main
// thread, where tweens live), whose new blocks are cut in turn from large chunks, so that
// what is made together lies together; other threads use operator new and delete. Under
// the address sanitizer, waiting blocks and the gaps between blocks are poisoned, so a use
// after free or an overrun is still caught.
#include <cstddef>
#include <memory>
#include <new>

namespace tween::blocks {

inline constexpr size_t kGrain = 16;
inline constexpr size_t kLargest = 1024;  // larger requests go to operator new

void* take(size_t bytes);
void give(void* p, size_t bytes) noexcept;
// Blocks waiting on the free lists (0 for a thread other than their owner).
size_t freeCount();

// An allocator over these blocks, for std::allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t)) return std::allocator<T>().allocate(n);
        else return static_cast<T*>(take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t)) std::allocator<T>().deallocate(p, n);
        else give(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// make_shared through the block lists.
template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace tween::blocks
