#pragma once
// A growable first-in, first-out ring buffer. The default queue holds 128 elements and
// grows by half just before it would fill (at the 128th element, to 192); a queue made
// with a fixed capacity refuses elements once full.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

template <class T>
class GQueue {
public:
    static constexpr int32_t kDefaultCapacity = 128;
    static constexpr int64_t kMaxCapacity = 2'147'483'639;

    GQueue() : GQueue(kDefaultCapacity, true) {}
    explicit GQueue(int32_t max) : GQueue(max, false) {}
    GQueue(int32_t max, bool autoGrow) : autoGrow_(autoGrow), maxLen_(max < 0 ? 0 : max), queue_(maxLen_) {}

    int32_t size() const { return count_; }
    int32_t max() const { return maxLen_; }
    bool autoGrow() const { return autoGrow_; }

    // True when stored; false when full and not growing.
    bool enqueue(T obj) {
        if (autoGrow_) {
            if (count_ >= maxLen_ - 1) grow();
        } else if (count_ >= maxLen_) {
            return false;
        }
        queue_[tail_] = std::move(obj);
        tail_ = (tail_ + 1) % maxLen_;
        ++count_;
        return true;
    }

    // The head element, or the default value when empty.
    T peek() const { return count_ > 0 ? queue_[head_] : T{}; }

    // Removes and returns the head element (its slot is cleared); the default when empty.
    T dequeue() {
        if (count_ == 0) return T{};
        T out = std::move(queue_[head_]);
        queue_[head_] = T{};
        head_ = (head_ + 1) % maxLen_;
        --count_;
        return out;
    }

    void clear() {
        for (auto& slot : queue_) slot = T{};
        head_ = tail_ = count_ = 0;
    }

    // The element at position idx from the head; the default value outside 0..count-1.
    T indexOf(int32_t idx) const {
        if (idx < 0 || idx >= count_) return T{};
        return queue_[(head_ + idx) % maxLen_];
    }

    void swap(GQueue& o) noexcept {
        std::swap(autoGrow_, o.autoGrow_);
        std::swap(maxLen_, o.maxLen_);
        std::swap(tail_, o.tail_);
        std::swap(head_, o.head_);
        std::swap(count_, o.count_);
        queue_.swap(o.queue_);
    }

private:
    void grow() {
        int64_t next = static_cast<int64_t>(maxLen_) + maxLen_ / 2;
        // A capacity of 0 or 1 would not grow by half; grow by at least one.
        if (next <= maxLen_) next = static_cast<int64_t>(maxLen_) + 1;
        if (next > kMaxCapacity) next = kMaxCapacity;
        if (next <= maxLen_) throw std::bad_alloc();
        std::vector<T> bigger(static_cast<size_t>(next));
        for (int32_t i = 0; i < count_; ++i) bigger[i] = std::move(queue_[(head_ + i) % maxLen_]);
        queue_.swap(bigger);
        maxLen_ = static_cast<int32_t>(next);
        head_ = 0;
        tail_ = count_ == maxLen_ ? 0 : count_;
    }

    bool autoGrow_ = true;
    int32_t maxLen_ = kDefaultCapacity;
    int32_t tail_ = 0;
    int32_t head_ = 0;
    int32_t count_ = 0;
    std::vector<T> queue_;
};
