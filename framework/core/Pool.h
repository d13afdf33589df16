#pragma once
// Object reuse: one last-in, first-out stack per type (get/put) or per string key
// (getByKey/putByKey), in one shared instance. Objects come back in the state they were
// put in; resetting them is the caller's work.
//
// T is the handle type the caller keeps: std::shared_ptr<X> for plain objects (a new
// one is made with X's default constructor), engine::Ref<X> for engine objects (a new
// engine::GameObject is made for Ref<GameObject>; other refs are never made here).
// Popping an entry of another type throws std::bad_any_cast.
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct POOL_KEY_TYPE {
    static constexpr const char* UNKNOWN = "pool_key_unknown";
    static constexpr const char* qian = "qian";
    static constexpr const char* ProgressObject = "ProgressObject";
    static constexpr const char* moneyAddText = "moneyAddText";
};

namespace pool_detail {
template <class T>
struct Handle;

template <class X>
struct Handle<std::shared_ptr<X>> {
    static std::shared_ptr<X> make() {
        if constexpr (std::is_default_constructible_v<X>) return std::make_shared<X>();
        return nullptr;
    }
    static const void* identity(const std::shared_ptr<X>& p) { return p.get(); }
};

template <class X>
struct Handle<engine::Ref<X>> {
    static engine::Ref<X> make() {
        if constexpr (std::is_same_v<X, engine::GameObject>) return engine::Ref<X>(engine::GameObject::create());
        return {};
    }
    static const void* identity(const engine::Ref<X>& r) { return r.get(); }
};

// One pooled object of any type. Handles (shared_ptr, Ref) are kept inline, so putting
// and taking one allocates nothing; other types are kept on the heap. Taking it as
// another type throws std::bad_any_cast.
class Entry {
public:
    static constexpr size_t kSize = 4 * sizeof(void*);
    template <class D>
    static constexpr bool kInline =
        sizeof(D) <= kSize && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Entry>)
    explicit Entry(T&& value) {
        using D = std::decay_t<T>;
        if constexpr (kInline<D>) ::new (static_cast<void*>(buf_)) D(std::forward<T>(value));
        else *reinterpret_cast<D**>(buf_) = new D(std::forward<T>(value));
        ops_ = &kOps<D>;
    }
    Entry(Entry&& other) noexcept : ops_(other.ops_) {
        if (ops_) ops_->relocate(buf_, other.buf_);
        other.ops_ = nullptr;
    }
    Entry& operator=(Entry&& other) noexcept {
        if (this != &other) {
            reset();
            ops_ = other.ops_;
            if (ops_) ops_->relocate(buf_, other.buf_);
            other.ops_ = nullptr;
        }
        return *this;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { reset(); }

    // The held object if it is a T, else null.
    template <class T>
    T* as() noexcept {
        if (!ops_ || (ops_ != &kOps<T> && *ops_->type != typeid(T))) return nullptr;
        if constexpr (kInline<T>) return std::launder(reinterpret_cast<T*>(buf_));
        else return *reinterpret_cast<T**>(buf_);
    }
    // Moves the held T out (the entry keeps a moved-from T).
    template <class T>
    T take() {
        T* held = as<T>();
        if (!held) throw std::bad_any_cast();
        return std::move(*held);
    }

private:
    struct Ops {
        const std::type_info* type;
        void (*relocate)(unsigned char* to, unsigned char* from) noexcept;
        void (*destroy)(unsigned char* buf) noexcept;
    };
    template <class D>
    static void relocateOf(unsigned char* to, unsigned char* from) noexcept {
        if constexpr (kInline<D>) {
            D* src = std::launder(reinterpret_cast<D*>(from));
            ::new (static_cast<void*>(to)) D(std::move(*src));
            src->~D();
        } else {
            *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
        }
    }
    template <class D>
    static void destroyOf(unsigned char* buf) noexcept {
        if constexpr (kInline<D>) std::launder(reinterpret_cast<D*>(buf))->~D();
        else delete *reinterpret_cast<D**>(buf);
    }
    template <class D>
    static constexpr Ops kOps{&typeid(D), &relocateOf<D>, &destroyOf<D>};

    void reset() noexcept {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

    alignas(void*) unsigned char buf_[kSize];
    const Ops* ops_ = nullptr;
};
static_assert(Entry::kInline<engine::Ref<engine::GameObject>> && Entry::kInline<std::shared_ptr<int>>);
}  // namespace pool_detail

class Pool {
public:
    static Pool& Inst();

    template <class T>
    T get(bool autoCreate = true) {
        return pop<T>(typeStack<T>(), autoCreate);
    }
    template <class T>
    void put(T obj) {
        typeStack<T>().push(pool_detail::Entry(std::move(obj)), nullptr);
    }
    template <class T>
    void clear(const std::function<void(T)>& onClear) {
        auto it = _pools.find(typeKey<T>());
        if (it != _pools.end()) drain<T>(it->second, onClear);
    }

    template <class T>
    T getByKey(const std::string& key, bool autoCreate = true) {
        return pop<T>(_pools[key], autoCreate);
    }
    // False, storing nothing, for an empty key or an object already on that stack.
    template <class T>
    bool putByKey(const std::string& key, T obj) {
        if (key.empty()) return false;
        auto& stack = _pools[key];
        const void* id = pool_detail::Handle<T>::identity(obj);
        // Only an object put here before can be on the stack; a ref whose object is gone
        // (identity null) is compared with every entry.
        if (!id || stack.putCount(id) > 0) {
            for (auto& e : stack.items) {
                const T* held = e.template as<T>();
                if (held && pool_detail::Handle<T>::identity(*held) == id) return false;
            }
        }
        stack.push(pool_detail::Entry(std::move(obj)), id);
        return true;
    }
    template <class T>
    void clearByKey(const std::string& key, const std::function<void(T)>& onClear) {
        auto it = _pools.find(key);
        if (it != _pools.end()) drain<T>(it->second, onClear);
    }

    // Objects held under a key (0 for a key never used).
    size_t countByKey(const std::string& key) const {
        auto it = _pools.find(key);
        return it == _pools.end() ? 0 : it->second.items.size();
    }
    template <class T>
    size_t count() const {
        auto it = _pools.find(typeKey<T>());
        return it == _pools.end() ? 0 : it->second.items.size();
    }

    void debugInfo() {}

    static void reset();

private:
    // Entries with the identity each had when put (null for the type stacks), and how
    // many entries were put with each identity.
    struct Stack {
        std::vector<pool_detail::Entry> items;
        std::vector<const void*> ids;
        // Counts that fall to zero keep their node for the object's next put (a carried
        // object goes in and out every few frames); they are swept once they outnumber the
        // rest and pass kKeptIds.
        std::unordered_map<const void*, size_t> putIds;
        size_t zeroIds = 0;
        static constexpr size_t kKeptIds = 1024;

        size_t putCount(const void* id) const {
            auto it = putIds.find(id);
            return it == putIds.end() ? 0 : it->second;
        }
        void push(pool_detail::Entry item, const void* id) {
            items.push_back(std::move(item));
            ids.push_back(id);
            if (!id) return;
            auto [it, added] = putIds.try_emplace(id, 0);
            if (!added && it->second == 0) --zeroIds;
            ++it->second;
        }
        pool_detail::Entry pop() {
            pool_detail::Entry top = std::move(items.back());
            items.pop_back();
            const void* id = ids.back();
            ids.pop_back();
            if (id && --putIds.find(id)->second == 0 && ++zeroIds > kKeptIds && zeroIds * 2 > putIds.size()) {
                std::erase_if(putIds, [](const auto& kv) { return kv.second == 0; });
                zeroIds = 0;
            }
            return top;
        }
    };

    template <class T>
    static std::string typeKey() {
        // Type stacks live apart from string keys: no text key starts with a NUL.
        return std::string(1, '\0') + typeid(T).name();
    }
    template <class T>
    Stack& typeStack() {
        return _pools[typeKey<T>()];
    }
    template <class T>
    static T pop(Stack& stack, bool autoCreate) {
        if (stack.items.empty()) return autoCreate ? pool_detail::Handle<T>::make() : T{};
        return stack.pop().template take<T>();
    }
    template <class T>
    static void drain(Stack& stack, const std::function<void(T)>& onClear) {
        while (!stack.items.empty()) {
            T obj = stack.pop().template take<T>();
            if (onClear) onClear(std::move(obj));
        }
    }

    std::map<std::string, Stack> _pools;
};
