#include "platform/tween/Blocks.h"

#include <array>
#include <atomic>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// The link to the next block stays readable: the leak checker follows it.
#define TWEEN_BLOCKS_POISON(p, n) ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(p) + sizeof(FreeBlock), (n) - sizeof(FreeBlock))
#define TWEEN_BLOCKS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TWEEN_BLOCKS_POISON(p, n) ((void)(p), (void)(n))
#define TWEEN_BLOCKS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tween::blocks {
namespace {

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destroyed: blocks freed while statics go away still find their list; the
// blocks left on a list at exit stay reachable from it.
struct Lists {
    struct List {
        FreeBlock* head = nullptr;
        size_t count = 0;
    };
    std::array<List, kLargest / kGrain> lists{};
};
static_assert(std::is_trivially_destructible_v<Lists>);

constinit Lists g_lists;
constinit std::atomic<bool> g_claimed{false};
constinit thread_local signed char t_role = 0;  // 1: the lists' thread, -1: another one

// The lists, for the thread that owns them (the first to ask); null for any other thread,
// which then goes straight to operator new and delete (a block may still end on the other
// side: both come from operator new).
Lists* lists() {
    if (t_role == 0) t_role = g_claimed.exchange(true) ? -1 : 1;
    return t_role > 0 ? &g_lists : nullptr;
}

// The list of a size and the size its blocks have.
size_t slot(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

}  // namespace

void* take(size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    const size_t i = slot(bytes);
    Lists* all = lists();
    if (!all) return ::operator new((i + 1) * kGrain);
    auto& list = all->lists[i];
    if (FreeBlock* b = list.head) {
        TWEEN_BLOCKS_UNPOISON(b, (i + 1) * kGrain);
        list.head = b->next;
        --list.count;
        return b;
    }
    return ::operator new((i + 1) * kGrain);
}

void give(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    const size_t i = slot(bytes);
    Lists* all = lists();
    if (!all) {
        ::operator delete(p);
        return;
    }
    auto& list = all->lists[i];
    if (list.count >= kMaxFree) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = list.head;
    list.head = b;
    ++list.count;
    TWEEN_BLOCKS_POISON(b, (i + 1) * kGrain);
}

size_t freeCount() {
    size_t n = 0;
    if (Lists* all = lists())
        for (auto& l : all->lists) n += l.count;
    return n;
}

}  // namespace tween::blocks
