/*
 * Hides the closure's type behind a byte buffer and a table of four functions. The constructor
 * puts either the closure or a pointer to a heap copy into buf_ and selects the matching table in
 * ops_; calling, copying, moving and destroying then go through that table. A null ops_ means
 * empty, and buf_ must not be read then.
 */
#pragma once
// A tween callback: a copyable void() function like std::function, which keeps closures
// of up to kInline bytes (two engine refs and a pointer) inside itself instead of on the
// heap. Calling an empty one throws std::bad_function_call; an empty std::function or a
// null function pointer makes an empty one.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

class Callback {
public:
    static constexpr size_t kInline = 56;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    // Excluding Callback itself leaves copies of a non-const Callback to the copy constructor
    // instead of wrapping one in another.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_v<std::decay_t<F>&>)
    Callback(F&& f) {
        using Fn = std::decay_t<F>;
        // Only these types can be tested for null; returning early leaves ops_ null.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || IsStdFunction<Fn>::value) {
            if (!f) return;
        }
        if constexpr (fitsInline<Fn>()) {
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            *reinterpret_cast<Fn**>(buf_) = new Fn(std::forward<F>(f));
            ops_ = &kHeapOps<Fn>;
        }
    }
    Callback(const Callback& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(o.buf_, buf_);
    }
    // The move operation has already ended the source's closure or handed over its pointer, so
    // clearing o.ops_ prevents a second destruction.
    Callback(Callback&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(o.buf_, buf_);
        o.ops_ = nullptr;
    }
    Callback& operator=(const Callback& o) {
        // Copying into a temporary first means that a throwing copy leaves this object unchanged.
        if (this != &o) *this = Callback(o);
        return *this;
    }
    // As std::function does, the new function is in place before the old one is destroyed.
    Callback& operator=(Callback&& o) noexcept {
        if (this == &o) return *this;
        // `old` takes the current function and leaves this object empty; its destructor runs on
        // return, after the new function is installed.
        Callback old(std::move(*this));
        if (o.ops_) {
            o.ops_->move(o.buf_, buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Callback old(std::move(*this));
        return *this;
    }
    ~Callback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()() const {
        if (!ops_) throw std::bad_function_call();
        // The cast lets a closure with mutable state change it, although the call operator is
        // const.
        ops_->call(const_cast<unsigned char*>(buf_));
    }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class Fn>
    static constexpr bool fitsInline() {
        // Moving a Callback is noexcept, so a closure whose move could throw goes to the heap,
        // where only its pointer moves.
        return sizeof(Fn) <= kInline && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

    struct Ops {
        void (*call)(void* self);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };
    template <class Fn>
    static constexpr Ops kInlineOps{
        [](void* s) { (*static_cast<Fn*>(s))(); },
        [](const void* f, void* t) { ::new (t) Fn(*static_cast<const Fn*>(f)); },
        [](void* f, void* t) noexcept {
            ::new (t) Fn(std::move(*static_cast<Fn*>(f)));
            static_cast<Fn*>(f)->~Fn();
        },
        [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); },
    };
    template <class Fn>
    static constexpr Ops kHeapOps{
        [](void* s) { (**static_cast<Fn**>(s))(); },
        [](const void* f, void* t) { *static_cast<Fn**>(t) = new Fn(**static_cast<Fn* const*>(f)); },
        [](void* f, void* t) noexcept { *static_cast<Fn**>(t) = *static_cast<Fn**>(f); },
        [](void* s) noexcept { delete *static_cast<Fn**>(s); },
    };

    // ops_ is cleared before the destroy call, so code run by the closure's destructor finds this
    // object already empty.
    void reset() noexcept {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(buf_);
    }

    alignas(std::max_align_t) unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace tween
