#include "platform/tween/Blocks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// The link to the next block stays readable: the leak checker follows it.
#define TWEEN_BLOCKS_POISON(p, n) ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(p) + sizeof(FreeBlock), (n) - sizeof(FreeBlock))
#define TWEEN_BLOCKS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define TWEEN_BLOCKS_POISON_ALL(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#else
#define TWEEN_BLOCKS_POISON_ALL(p, n) ((void)(p), (void)(n))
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
// side: a chunk block given there is kept, an operator new one given here waits on a list).
Lists* lists() {
    if (t_role == 0) t_role = g_claimed.exchange(true) ? -1 : 1;
    return t_role > 0 ? &g_lists : nullptr;
}

// The list of a size and the size its blocks have.
size_t slot(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

// New blocks of the lists' thread are cut, one after the other, from large chunks: the
// tweens, entries and callbacks of one flight, made together, lie together in memory (and
// so do those of the next flight, which takes the blocks the last ended one gave back).
// A chunk block never goes to operator delete: freed, it waits on its list (the lists hold
// what the busiest moment needed), or, freed on another thread, stays unused in its chunk.
constexpr size_t kChunk = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kGap = kGrain;  // poisoned after each block: an overrun is still caught
#else
constexpr size_t kGap = 0;
#endif

struct Chunks {
    std::mutex lock;  // the ranges; other threads read them
    std::vector<std::pair<uintptr_t, uintptr_t>>* ranges = nullptr;
    char* next = nullptr;  // the current chunk's rest (lists' thread only)
    char* end = nullptr;
};
Chunks& chunks() {
    static Chunks* c = new Chunks();  // never destroyed: blocks may be given back at exit
    return *c;
}

[[gnu::noinline, gnu::cold]] void* cut(size_t size) {
    Chunks& c = chunks();
    if (static_cast<size_t>(c.end - c.next) < size + kGap) {
        char* chunk = static_cast<char*>(::operator new(kChunk));
        TWEEN_BLOCKS_POISON_ALL(chunk, kChunk);
        std::lock_guard<std::mutex> g(c.lock);
        if (!c.ranges) c.ranges = new std::vector<std::pair<uintptr_t, uintptr_t>>();
        c.ranges->emplace_back(reinterpret_cast<uintptr_t>(chunk), reinterpret_cast<uintptr_t>(chunk) + kChunk);
        c.next = chunk;
        c.end = chunk + kChunk;
    }
    void* p = c.next;
    c.next += size + kGap;
    TWEEN_BLOCKS_UNPOISON(p, size);
    return p;
}

[[gnu::noinline, gnu::cold]] bool fromChunk(const void* p) {
    Chunks& c = chunks();
    const auto a = reinterpret_cast<uintptr_t>(p);
    std::lock_guard<std::mutex> g(c.lock);
    if (!c.ranges) return false;
    for (auto& [from, to] : *c.ranges)
        if (from <= a && a < to) return true;
    return false;
}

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
    return cut((i + 1) * kGrain);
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
        if (!fromChunk(p)) ::operator delete(p);
        return;
    }
    auto& list = all->lists[i];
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
