#pragma once
// What the banner and custom managers share: one item per argument, handles bound to
// those items, and a one-second tick that counts time on every item and reloads those
// the family's rule picks. The family's manager adds the style of a show and the
// automatic reload rule.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvStayItem.h"
#include "sdk/ads/MavAdvStayNormalAd.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSingleton.h"
#include "sdk/core/MavTimer.h"

// Derived is the family's manager, the single instance: handles reach it through
// Instance(), so a handle kept past a reset of the statics meets the new manager.
template <class F, class Derived>
class MavAdvStayManager : public MavSingleton<Derived> {
public:
    using Item = MavAdvStayItem<F>;
    using Handle = MavAdvStayNormalAd<F>;
    using Style = typename F::Style;

    static inline const std::string TAG = F::kManagerTag;

    ~MavAdvStayManager() override {
        if (loop_) loop_->stop();
    }

    // The item of an argument, null when there is none.
    std::shared_ptr<Item> item(const std::string& arg) const {
        auto it = itemCache.find(arg);
        return it == itemCache.end() ? nullptr : it->second;
    }

    // Argument -> item.
    std::map<std::string, std::shared_ptr<Item>> itemCache;

protected:
    virtual Style styleOf(const Item& item, const MavJson& data) const = 0;
    virtual bool autoRefresh(const Item& item) const = 0;

    void Init() override {
        MavLog::logInfo(TAG, "Init");
        loop_ = MavTimer::callLoop(1.0f, [this] { tick(); });
    }

    void tick() {
        std::vector<std::shared_ptr<Item>> items;
        items.reserve(itemCache.size());
        for (const auto& [arg, item] : itemCache) items.push_back(item);
        for (const auto& item : items) {
            item->performSecond();
            if (autoRefresh(*item) && item->allowLoad()) item->loadData();
        }
    }

    template <class T>
    std::shared_ptr<typename F::Handle> bind(const std::string& arg) {
        std::shared_ptr<Item> target = item(arg);
        if (!target) {
            target = std::make_shared<Item>(arg, std::make_shared<T>());
            itemCache[arg] = target;
        }
        auto handle = std::make_shared<Handle>(arg);
        handle->showCall = [target](const MavJson& data, MavAdvResultCallback answer, MavAdvCallback closeBack) {
            const MavAdvStayManager& manager = Derived::Instance();
            target->show(manager.styleOf(*target, data), std::move(answer), std::move(closeBack));
        };
        handle->closeCall = [target] { target->close(); };
        handle->destroyCall = [target] {
            target->destroy();
            auto& cache = static_cast<MavAdvStayManager&>(Derived::Instance()).itemCache;
            auto it = cache.find(target->arg);
            if (it != cache.end() && it->second == target) cache.erase(it);
        };
        return handle;
    }

private:
    std::shared_ptr<MavTimer> loop_;
};
