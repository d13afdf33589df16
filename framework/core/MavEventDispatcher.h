#pragma once
// The game's event bus: handlers registered per string id, events delivered at once
// (DispatchEventImm) or queued for the next pump (DispatchEvent; Update pumps once per
// frame). Rules:
//  - registration appends, with no de-duplication: registering twice calls twice;
//  - entries of one id are called in registration order; an entry appended during a
//    delivery of its id is reached by that same delivery;
//  - RemoveEvent(listener) marks, in each id's list, only the first entry of that
//    listener; entries are unlinked lazily, when their id is next delivered, and so are
//    entries whose listener answers false to isListenerValid (or no longer exists);
//  - a handler that throws ends that event's delivery; the text goes to the error log;
//  - each pump first swaps the two queues, so events queued during a pump wait for the
//    next one.
// Payloads are std::any. The typed registrations check the payload's type: a payload of
// another type is logged as an error and that handler is skipped. A C string payload is
// stored as std::string.
#include <any>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "framework/core/GQueue.h"
#include "framework/core/IEventListener.h"

class MavEventDispatcher {
public:
    class Dispatcher {
    public:
        using IEventHander = std::function<void(const std::any&)>;

        struct EventNode {
            bool stoped = false;
            IEventListener* listener = nullptr;
            std::shared_ptr<engine::LifeToken> token;
            IEventHander handler;
        };

        class CommonLisener : public IEventListener {
        public:
            bool isListenerValid() override { return true; }
        };

        explicit Dispatcher(bool isSync = true) : isSync(isSync) {}
        Dispatcher(const Dispatcher&) = delete;
        Dispatcher& operator=(const Dispatcher&) = delete;

        void RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler);
        void RegisterCommonEvent(std::string_view eventId, IEventHander handler);
        void RemoveEvent(IEventListener* listener);
        void RemoveCommonEvent();
        void DispatchEventImm(std::string_view eventId, const std::any& data);
        void DispatchEvent(std::string_view eventId, std::any data);
        void Update();

        // Entries currently linked under the id (stopped ones included until unlinked).
        size_t entryCount(std::string_view eventId) const;
        bool hasList(std::string_view eventId) const;
        int32_t queuedCount() const { return m_Events.size(); }

        CommonLisener Instance;

    private:
        struct NodeList {
            std::deque<EventNode> nodes;  // references stay valid while appending
            int walking = 0;
            bool needsCompact = false;
        };
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        using EventPair = std::pair<std::string, std::any>;

        void deliver(std::string_view eventId, const std::any& data);
        NodeList& listFor(std::string_view eventId);

        std::mutex m_LockObject;
        std::recursive_mutex m_ListenerLock;
        GQueue<EventPair> m_Events;
        GQueue<EventPair> m_EventsMid;
        std::unordered_map<std::string, NodeList, Hash, std::equal_to<>> m_EventListeners;
        bool isSync;
    };

    using IEventHander = Dispatcher::IEventHander;

    static Dispatcher& dispatcher();

    static void RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler) {
        dispatcher().RegisterEvent(eventId, listener, std::move(handler));
    }
    // A handler that ignores the payload.
    static void RegisterEvent(std::string_view eventId, IEventListener* listener, std::function<void()> handler) {
        dispatcher().RegisterEvent(eventId, listener, ignorePayload(std::move(handler)));
    }
    // A handler of one payload type (see the header comment).
    template <class T, class F>
        requires std::is_invocable_v<F&, const T&>
    static void RegisterEvent(std::string_view eventId, IEventListener* listener, F handler) {
        dispatcher().RegisterEvent(eventId, listener, typed<T>(eventId, std::move(handler)));
    }

    static void RegisterCommonEvent(std::string_view eventId, IEventHander handler) {
        dispatcher().RegisterCommonEvent(eventId, std::move(handler));
    }
    static void RegisterCommonEvent(std::string_view eventId, std::function<void()> handler) {
        dispatcher().RegisterCommonEvent(eventId, ignorePayload(std::move(handler)));
    }
    template <class T, class F>
        requires std::is_invocable_v<F&, const T&>
    static void RegisterCommonEvent(std::string_view eventId, F handler) {
        dispatcher().RegisterCommonEvent(eventId, typed<T>(eventId, std::move(handler)));
    }

    static void RemoveEvent(IEventListener* listener) { dispatcher().RemoveEvent(listener); }
    static void RemoveCommonEvent() { dispatcher().RemoveCommonEvent(); }
    static void DispatchEventImm(std::string_view eventId, std::any data = {}) {
        dispatcher().DispatchEventImm(eventId, normalize(std::move(data)));
    }
    static void DispatchEvent(std::string_view eventId, std::any data = {}) {
        dispatcher().DispatchEvent(eventId, normalize(std::move(data)));
    }
    // The pump: called once per frame by the entry component.
    static void Update() { dispatcher().Update(); }

    // Checked payload access: the payload as a T, or null when it holds something else.
    template <class T>
    static const T* payloadAs(const std::any& data) {
        return std::any_cast<T>(&data);
    }

    // Logs the payload type mismatch of a typed handler.
    static void logPayloadMismatch(std::string_view eventId, const std::type_info& expected, const std::any& data);

private:
    static std::any normalize(std::any data) {
        if (auto* s = std::any_cast<const char*>(&data)) return std::any(std::string(*s ? *s : ""));
        if (auto* s = std::any_cast<char*>(&data)) return std::any(std::string(*s ? *s : ""));
        return data;
    }
    static IEventHander ignorePayload(std::function<void()> handler) {
        if (!handler) return {};
        return [h = std::move(handler)](const std::any&) { h(); };
    }
    template <class T, class F>
    static IEventHander typed(std::string_view eventId, F handler) {
        return [id = std::string(eventId), h = std::move(handler)](const std::any& data) mutable {
            if (const T* v = std::any_cast<T>(&data)) {
                h(*v);
                return;
            }
            if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) {
                if (!data.has_value()) {
                    const T none = nullptr;
                    h(none);
                    return;
                }
            }
            logPayloadMismatch(id, typeid(T), data);
        };
    }
};
