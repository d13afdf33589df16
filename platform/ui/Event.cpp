/*
 * Stores a node's listeners as shared entries and runs those of one event type in the order added.
 * Removal both flags the entry and drops it from the list. A dispatch works on its own copy of the
 * matching entries and reads the flag before each call, which is how a removal takes effect
 * midway.
 */
#include "platform/ui/Event.h"

#include <algorithm>

namespace ui {

const char* eventTypeName(EventType t) {
    switch (t) {
        case EventType::Click: return "click";
        case EventType::TouchBegin: return "touchBegin";
        case EventType::TouchMove: return "touchMove";
        case EventType::TouchEnd: return "touchEnd";
        case EventType::RollOver: return "rollOver";
        case EventType::RollOut: return "rollOut";
        case EventType::Changed: return "changed";
        case EventType::ClickItem: return "clickItem";
    }
    return "?";
}

ListenerId EventListeners::add(EventType type, Listener fn) {
    auto e = std::make_shared<Entry>();
    // Ids count up from 1 and are not reused, so removing an old id has no effect.
    e->id = next_++;
    e->type = type;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back()->id;
}

void EventListeners::remove(ListenerId id) {
    for (auto& e : entries_)
        if (e->id == id) e->removed = true;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventListeners::clear(EventType type) {
    for (auto& e : entries_)
        if (e->type == type) e->removed = true;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventListeners::clearAll() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

bool EventListeners::has(EventType type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [type](const std::shared_ptr<Entry>& e) { return e->type == type && !e->removed; });
}

bool EventListeners::call(EventType type, EventContext& ctx) {
    if (entries_.empty()) return false;
    // Snapshot: listeners may add or remove listeners (or dispose the node).
    std::vector<std::shared_ptr<Entry>> snap;
    for (auto& e : entries_)
        if (e->type == type) snap.push_back(e);
    // The shared pointer keeps a callback alive while it runs, even if it removes itself. After
    // the loop only locals are read.
    for (auto& e : snap)
        if (!e->removed) e->fn(ctx);
    return !snap.empty();
}

}  // namespace ui
