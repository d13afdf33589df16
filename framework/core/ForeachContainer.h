#pragma once
// Containers walked while entries drop out. Both walk from the last entry to the first
// and fill a removed entry's place with the last entry, so every entry is visited once
// (order is not kept). Entries added during a walk are visited by the next walk.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"

class IAutoRemove {
public:
    virtual ~IAutoRemove() = default;
    virtual bool autoRemove() const = 0;
};

namespace foreach_detail {
template <class T>
bool autoRemoveOf(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        return item && item->autoRemove();
    } else if constexpr (requires { item.get(); item->autoRemove(); }) {
        return item && item->autoRemove();
    } else {
        return item.autoRemove();
    }
}
}  // namespace foreach_detail

// T: an IAutoRemove object, or a pointer or shared pointer to one.
template <class T>
class ForeachContainer {
public:
    std::function<void(T&)> onForeach;
    std::function<void(T&)> onRemove;

    void Add(T item) { nodes.push_back(std::move(item)); }
    int Count() const { return static_cast<int>(nodes.size()); }
    bool isForeaching() const { return foreaching_; }

    // Removes the first equal entry; refused during a walk.
    void Remove(const T& item) {
        if (foreaching_) {
            engine::Log::error("正在遍历，无法移除对象");
            return;
        }
        auto it = std::find(nodes.begin(), nodes.end(), item);
        if (it != nodes.end()) removeAt(static_cast<size_t>(it - nodes.begin()));
    }

    void DoForeach() {
        foreaching_ = true;
        struct Clear {
            bool& f;
            ~Clear() { f = false; }
        } clear{foreaching_};
        for (size_t i = nodes.size(); i-- > 0;) {
            if (i >= nodes.size()) continue;
            if (foreach_detail::autoRemoveOf(nodes[i])) {
                removeAt(i);
            } else if (onForeach) {
                T item = nodes[i];
                onForeach(item);
            }
        }
    }

    void Foreach(const std::function<void(T&)>& customAction) {
        for (size_t i = nodes.size(); i-- > 0;) {
            if (i >= nodes.size()) continue;
            T item = nodes[i];
            customAction(item);
        }
    }

    void RemoveAll() {
        if (foreaching_) {
            engine::Log::error("正在遍历，无法清理容器");
            return;
        }
        std::vector<T> removed;
        removed.swap(nodes);
        for (size_t i = removed.size(); i-- > 0;)
            if (onRemove) onRemove(removed[i]);
    }

    const std::vector<T>& items() const { return nodes; }

private:
    void removeAt(size_t index) {
        T removed = std::move(nodes[index]);
        if (index != nodes.size() - 1) nodes[index] = std::move(nodes.back());
        nodes.pop_back();
        if (onRemove) onRemove(removed);
    }

    std::vector<T> nodes;
    bool foreaching_ = false;
};

// A list whose walk removes every entry for which onForeach answers true.
template <class T>
class ForeachList : public std::vector<T> {
public:
    std::function<bool(T&)> onForeach;

    void DoForeach() {
        if (!onForeach) return;
        for (size_t i = this->size(); i-- > 0;) {
            if (i >= this->size()) continue;
            if (onForeach((*this)[i])) {
                if (i != this->size() - 1) (*this)[i] = std::move(this->back());
                this->pop_back();
            }
        }
    }
};
