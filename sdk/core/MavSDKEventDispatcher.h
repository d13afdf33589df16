#pragma once
// The SDK core's named-event bus. Listeners run synchronously in descending priority
// (equal priorities in registration order); a listener may stop the event or set its
// return value; one-shot listeners are dropped after the pass that ran them. A listener
// that throws ends the dispatch and the exception reaches the caller. Main thread only,
// except the creation of the instance.
#include <any>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/core/MavEvent.h"

class MavSDKEventDispatcher {
public:
    static inline const std::string TAG = "MavSDKEventDispatcher";
    using Holder = std::shared_ptr<MavEvent::MavEventCallBack>;

    static MavSDKEventDispatcher& getInstance();

    bool addEventListener(const std::string& eventName, int priority, Holder holder);
    bool addOnceEventListener(const std::string& eventName, int priority, Holder holder);
    // Refuses priorities of 0 or less and a holder already registered for the name.
    bool addListener(const std::string& eventName, int priority, Holder holder, bool dispatchOnce);

    bool removeEventListener(const std::string& eventName, const std::shared_ptr<MavEventListener>& listener);
    // Removes the registration of that holder.
    bool removeEventListener(const std::string& eventName, const Holder& holder);
    bool removeEvent(const std::string& eventName);
    bool hasEvent(const std::string& eventName) const;
    // The registrations of a name in running order.
    std::vector<std::shared_ptr<MavEventListener>> listeners(const std::string& eventName) const;

    // True when at least one listener ran.
    bool dispatchEvent(const std::string& eventName, std::any param = {});
    bool dispatchEvent(MavEvent& e);
    // The event's return value after the run (empty when nothing set one).
    std::any dispatchWithReturn(const std::string& eventName, std::any data = {});

    static void reset();

private:
    using List = std::vector<std::shared_ptr<MavEventListener>>;

    static inline std::atomic<MavSDKEventDispatcher*> instance{nullptr};
    static inline std::mutex syncLock;

    // Lists are shared so that a pass keeps walking its list while listeners change the table.
    std::unordered_map<std::string, std::shared_ptr<List>> eventTable;
};
