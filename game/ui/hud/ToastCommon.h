#pragma once
// What the two toast queues (ViewTipItem, IconAmountTipItem) share: their constants, the
// queue node on the director's TOP layer, the label fitting and the queue and animation steps.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Component.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"

struct ToastCommon {
    // The y a toast's moving node rises to.
    static constexpr float offset_y = -88;
    // The most toasts in a queue.
    static constexpr size_t max_size = 4;
    // The y of the newest toast and the step to the next older one.
    static constexpr float start_y = -150;
    static constexpr float delta_y = -70;

    // A batched empty component named `name` on layer TOP at the centre of the UI root.
    static ui::Component* makeCenterNode(const std::string& name);
    // Scales the label down to the root's width when it is at least that wide, else 1.
    static void fitLabel(ui::TextField* label);
    // A toast shown again while it is still up: pauses its normal animation and pops `node`
    // back for 2 s, making the keep sequence on first use (owned by `owner`) and
    // restarting it after that; `onFinish` runs at its end.
    static void keepAnim(ui::Component* node, const tween::SequencePtr& normal, tween::SequencePtr& keep,
                         bool ignoreTimeScale, const engine::Lifetime* owner, std::function<void()> onFinish);
    // Starts an item's normal animation from the top, pausing what still runs of it.
    template <class Item>
    static void play(Item& item) {
        if (!item.isDone) {
            if (item.normalTween) item.normalTween->pause();
            if (item.keepTween) item.keepTween->pause();
        }
        item.isDone = false;
        item.setVisible(true);
        item.resetNode();
        if (item.normalTween) item.normalTween->restart();
    }
    // Puts a toast's moving node back at its start, transparent.
    static void resetNode(ui::Component* node);
    // The queue's item for a new toast. An unfinished item that `same` matches gets its
    // keep animation and null comes back. Otherwise the oldest item is reused when the
    // queue is full, or a new one is built under `center`, and it goes first in `list`.
    template <class Item, class Same>
    static Item* takeItem(std::vector<engine::Ref<Item>>& list, ui::Component* center, Same same) {
        for (auto& ref : list) {
            Item* item = ref.get();
            if (item && !item->isDone && same(*item)) {
                item->keepAnim();
                return nullptr;
            }
        }
        Item* item = nullptr;
        if (list.size() >= max_size) {
            item = list.back().get();
            list.pop_back();
        }
        if (!item) {
            // Built at once: the base package is loaded during start-up.
            item = ui::make<Item>();
            item->create(nullptr);
            if (center) center->addChild(item);
        }
        list.insert(list.begin(), engine::Ref<Item>(item));
        return item;
    }
};
