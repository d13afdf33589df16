/*
 * Keeps a table from event name to a list of listeners sorted by priority, and runs an event by
 * walking that list in order. Registration refuses bad priorities and duplicates, and removal
 * erases a name whose list becomes empty. A dispatch holds on to the list it started with, marks
 * one-shot listeners as it reaches them and prunes the marked ones at the end.
 */
#include "sdk/core/MavSDKEventDispatcher.h"

#include <algorithm>

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavLog.h"

namespace {
const bool registered = engine::StaticReset::add("MavSDKEventDispatcher", [] { MavSDKEventDispatcher::reset(); });
}

MavSDKEventDispatcher& MavSDKEventDispatcher::getInstance() {
    (void)registered;
    // The first load is the path without a lock; the second one, under the lock, stops two racing
    // first callers from creating two instances.
    if (auto* p = instance.load()) return *p;
    std::lock_guard<std::mutex> lock(syncLock);
    if (!instance.load()) instance.store(new MavSDKEventDispatcher());
    return *instance.load();
}

void MavSDKEventDispatcher::reset() {
    std::lock_guard<std::mutex> lock(syncLock);
    // References handed out by getInstance dangle after this, and the next getInstance starts with
    // an empty table.
    delete instance.exchange(nullptr);
}

bool MavSDKEventDispatcher::addEventListener(const std::string& eventName, int priority, Holder holder) {
    return addListener(eventName, priority, std::move(holder), false);
}

bool MavSDKEventDispatcher::addOnceEventListener(const std::string& eventName, int priority, Holder holder) {
    return addListener(eventName, priority, std::move(holder), true);
}

bool MavSDKEventDispatcher::addListener(const std::string& eventName, int priority, Holder holder, bool dispatchOnce) {
    if (priority <= 0) {
        MavLog::logWarning(TAG, "事件优先级必须为大于0的整数," + eventName + "优先级" + std::to_string(priority) +
                                    "不符合规范,事件将无法注册。");
        return false;
    }
    auto& list = eventTable[eventName];
    if (!list) list = std::make_shared<List>();
    size_t insertAt = list->size();
    bool found = false;
    // The new entry goes before the first one of lower priority: with 5, 3, 3, 1 registered, a new
    // 3 lands at index 3, after its equals. The scan runs on past that point because the same
    // holder may sit further down.
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]->callBack() == holder) {
            MavLog::logWarning(TAG, "相同事件" + eventName + "，不重复注册");
            return false;
        }
        if (!found && (*list)[i]->priority() < priority) {
            insertAt = i;
            found = true;
        }
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(insertAt),
                 std::make_shared<MavEventListener>(eventName, priority, dispatchOnce, std::move(holder)));
    return true;
}

bool MavSDKEventDispatcher::removeEventListener(const std::string& eventName,
                                                const std::shared_ptr<MavEventListener>& listener) {
    auto it = eventTable.find(eventName);
    if (it == eventTable.end() || !it->second || it->second->empty()) return false;
    auto& list = *it->second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    if (list.empty()) eventTable.erase(it);
    return true;
}

bool MavSDKEventDispatcher::removeEventListener(const std::string& eventName, const Holder& holder) {
    auto it = eventTable.find(eventName);
    if (it == eventTable.end() || !it->second) return false;
    // The copy matters: erasing shifts the list's elements, so a reference into the list would
    // change its target halfway through the removal.
    for (auto& l : *it->second)
        if (l->callBack() == holder) return removeEventListener(eventName, std::shared_ptr<MavEventListener>(l));
    return false;
}

bool MavSDKEventDispatcher::removeEvent(const std::string& eventName) { return eventTable.erase(eventName) > 0; }

// Testing the key is enough, because emptied lists are erased from the table.
bool MavSDKEventDispatcher::hasEvent(const std::string& eventName) const { return eventTable.count(eventName) > 0; }

std::vector<std::shared_ptr<MavEventListener>> MavSDKEventDispatcher::listeners(const std::string& eventName) const {
    auto it = eventTable.find(eventName);
    if (it == eventTable.end() || !it->second) return {};
    return *it->second;
}

bool MavSDKEventDispatcher::dispatchEvent(const std::string& eventName, std::any param) {
    MavEvent e(eventName, std::move(param));
    return dispatchEvent(e);
}

bool MavSDKEventDispatcher::dispatchEvent(MavEvent& e) {
    auto it = eventTable.find(e.eventName());
    if (it == eventTable.end() || !it->second || it->second->empty()) return false;
    // This reference keeps the list alive if a listener removes the whole event during the pass.
    std::shared_ptr<List> list = it->second;
    bool ran = false;
    // By index over the live list: listeners may register or remove during the pass.
    for (size_t i = 0; i < list->size(); ++i) {
        // Copied so that the listener survives its own removal, or a reallocation of the list,
        // while it runs.
        std::shared_ptr<MavEventListener> entry = (*list)[i];
        if (entry->isCall) continue;
        // Marked before the call, so a nested dispatch of the same event from inside the listener
        // does not run it again.
        if (entry->isOnce()) entry->isCall = true;
        if (entry->callBack()) {
            entry->callBack()->onCall(e);
            ran = true;
        }
        if (e.isStopDispacth()) break;
    }
    // Drop the one-shot listeners that ran, unless the name's list was replaced meanwhile.
    auto now = eventTable.find(e.eventName());
    if (now != eventTable.end() && now->second == list) {
        // The survivors go into a new list, since an outer pass of the same event may still be
        // indexing the old one.
        auto kept = std::make_shared<List>();
        for (auto& l : *list)
            if (!l->isCall) kept->push_back(l);
        if (kept->empty()) eventTable.erase(now);
        else now->second = kept;
    }
    return ran;
}

std::any MavSDKEventDispatcher::dispatchWithReturn(const std::string& eventName, std::any data) {
    MavEvent e(eventName, std::move(data));
    dispatchEvent(e);
    return e.getReturnValue();
}
