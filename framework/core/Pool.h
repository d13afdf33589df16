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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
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
        typeStack<T>().push(std::any(std::move(obj)), nullptr);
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
                const T* held = std::any_cast<T>(&e);
                if (held && pool_detail::Handle<T>::identity(*held) == id) return false;
            }
        }
        stack.push(std::any(std::move(obj)), id);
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
        std::vector<std::any> items;
        std::vector<const void*> ids;
        std::unordered_map<const void*, size_t> putIds;

        size_t putCount(const void* id) const {
            auto it = putIds.find(id);
            return it == putIds.end() ? 0 : it->second;
        }
        void push(std::any item, const void* id) {
            items.push_back(std::move(item));
            ids.push_back(id);
            if (id) ++putIds[id];
        }
        std::any pop() {
            std::any top = std::move(items.back());
            items.pop_back();
            const void* id = ids.back();
            ids.pop_back();
            if (id) {
                auto it = putIds.find(id);
                if (--it->second == 0) putIds.erase(it);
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
        return std::any_cast<T>(stack.pop());
    }
    template <class T>
    static void drain(Stack& stack, const std::function<void(T)>& onClear) {
        while (!stack.items.empty()) {
            T obj = std::any_cast<T>(stack.pop());
            if (onClear) onClear(std::move(obj));
        }
    }

    std::map<std::string, Stack> _pools;
};
