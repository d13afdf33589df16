/*
 * Delivers events to handlers kept in one list per string id, either at once or through a pair of
 * queues that a pump swaps and drains. Queued events end in the same delivery walk as immediate
 * ones, so liveness checks and error logging apply to both. Removal only marks entries; a later
 * walk of that id empties them, and they are unlinked when its outermost walk ends. The shared
 * dispatcher is built on first use and dropped by a registered reset.
 */
#include "framework/core/MavEventDispatcher.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

std::unique_ptr<MavEventDispatcher::Dispatcher>& dispatcherSlot() {
    static std::unique_ptr<MavEventDispatcher::Dispatcher> d;
    return d;
}

// The callback destroys the dispatcher with its handlers and queued events, so a reference taken
// from dispatcher() must not be kept across a reset.
const bool kResetRegistered = engine::StaticReset::add("MavEventDispatcher", [] { dispatcherSlot().reset(); });

// Locks only when the dispatcher runs in locking mode.
template <class M>
class MaybeLock {
public:
    // A null m_ records that locking is off, so the destructor unlocks only what was locked here.
    MaybeLock(M& m, bool on) : m_(on ? &m : nullptr) {
        if (m_) m_->lock();
    }
    ~MaybeLock() {
        if (m_) m_->unlock();
    }
    MaybeLock(const MaybeLock&) = delete;
    MaybeLock& operator=(const MaybeLock&) = delete;

private:
    M* m_;
};

std::string typeLabel(const std::any& data) { return data.has_value() ? data.type().name() : "null"; }

}  // namespace

MavEventDispatcher::Dispatcher& MavEventDispatcher::dispatcher() {
    (void)kResetRegistered;
    auto& d = dispatcherSlot();
    // Passing true sets isSync, which turns both locks off: this shared dispatcher expects its
    // callers on one thread.
    if (!d) d = std::make_unique<Dispatcher>(true);
    return *d;
}

void MavEventDispatcher::logPayloadMismatch(std::string_view eventId, const std::type_info& expected,
                                            const std::any& data) {
    engine::Log::error("MavEventDispatcher: event " + std::string(eventId) + " payload is " + typeLabel(data) +
                       ", handler expects " + expected.name() + "; handler skipped");
}

using Dispatcher = MavEventDispatcher::Dispatcher;

Dispatcher::NodeList& Dispatcher::listFor(std::string_view eventId) {
    auto it = m_EventListeners.find(eventId);
    if (it == m_EventListeners.end()) it = m_EventListeners.emplace(std::string(eventId), NodeList{}).first;
    return it->second;
}

void Dispatcher::RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler) {
    MaybeLock lock(m_ListenerLock, !isSync);
    EventNode node;
    node.listener = listener;
    // The token lets a walk test liveness without touching the listener pointer. A null listener
    // gets no token, so its entry is never called and the next delivery discards it.
    node.token = listener ? listener->listenerToken() : nullptr;
    node.handler = std::move(handler);
    listFor(eventId).nodes.push_back(std::move(node));
}

void Dispatcher::RegisterCommonEvent(std::string_view eventId, IEventHander handler) {
    RegisterEvent(eventId, &Instance, std::move(handler));
}

void Dispatcher::RemoveEvent(IEventListener* listener) {
    if (!listener) return;
    MaybeLock lock(m_ListenerLock, !isSync);
    for (auto& [id, list] : m_EventListeners) {
        for (auto& node : list.nodes) {
            // The token test keeps an entry left by a destroyed listener from matching a new
            // listener at the same address.
            if (node.listener == listener && node.token && node.token->alive) {
                // Erasing here would shift the indexes of a walk in progress and could destroy the
                // handler that is making this call.
                node.stoped = true;
                break;
            }
        }
    }
}

void Dispatcher::RemoveCommonEvent() { RemoveEvent(&Instance); }

void Dispatcher::DispatchEventImm(std::string_view eventId, const std::any& data) {
    // The lock is held while handlers run; being recursive, it lets a handler register, remove or
    // dispatch on the same thread.
    MaybeLock lock(m_ListenerLock, !isSync);
    deliver(eventId, data);
}

void Dispatcher::deliver(std::string_view eventId, const std::any& data) {
    auto found = m_EventListeners.find(eventId);
    if (found == m_EventListeners.end()) return;
    // References to map values survive a rehash, so a handler may register new ids during the
    // walk.
    NodeList& list = found->second;

    // Only the outermost walk of a list clears and unlinks entries; a walk nested inside a
    // handler (the same id sent again) only skips them, so no walk loses its place.
    struct WalkGuard {
        NodeList& l;
        explicit WalkGuard(NodeList& list) : l(list) { ++l.walking; }
        ~WalkGuard() {
            if (--l.walking == 0 && l.needsCompact) {
                // Both conditions are needed: if the second entry's handler removes the first, the
                // walk has already passed it, so it is marked but keeps its listener and stays
                // linked until the next delivery.
                l.nodes.erase(std::remove_if(l.nodes.begin(), l.nodes.end(),
                                             [](const EventNode& n) { return n.stoped && !n.listener; }),
                              l.nodes.end());
                l.needsCompact = false;
            }
        }
    } guard(list);
    const bool outermost = list.walking == 1;

    try {
        for (size_t i = 0; i < list.nodes.size(); ++i) {
            EventNode& node = list.nodes[i];
            // The token must be tested before isListenerValid(), which would otherwise be called
            // through a dangling pointer.
            if (!node.stoped && node.listener && node.token && node.token->alive && node.listener->isListenerValid()) {
                // An empty handler throws std::bad_function_call here, which ends the walk through
                // the catch below.
                node.handler(data);
                continue;
            }
            node.stoped = true;
            if (outermost && node.listener) {
                node.listener = nullptr;
                node.token.reset();
                node.handler = nullptr;
                list.needsCompact = true;
            } else if (outermost && !node.listener) {
                list.needsCompact = true;
            }
        }
    } catch (const std::exception& ex) {
        engine::Log::error("MavEventDispatcher " + std::string(eventId) + " error: " + ex.what());
    } catch (...) {
        engine::Log::error("MavEventDispatcher " + std::string(eventId) + " error: unknown exception");
    }
}

void Dispatcher::DispatchEvent(std::string_view eventId, std::any data) {
    // Queuing has its own lock, so in locking mode another thread can queue events while handlers
    // run.
    MaybeLock lock(m_LockObject, !isSync);
    m_Events.enqueue(EventPair(std::string(eventId), std::move(data)));
}

void Dispatcher::Update() {
    {
        MaybeLock lock(m_LockObject, !isSync);
        // A finished pump leaves m_EventsMid empty, so this swap empties m_Events. Draining
        // happens outside the lock because m_LockObject is not recursive and a handler may call
        // DispatchEvent.
        m_Events.swap(m_EventsMid);
    }
    while (m_EventsMid.size() > 0) {
        EventPair ev = m_EventsMid.dequeue();
        DispatchEventImm(ev.first, ev.second);
    }
}

size_t Dispatcher::entryCount(std::string_view eventId) const {
    auto it = m_EventListeners.find(eventId);
    return it == m_EventListeners.end() ? 0 : it->second.nodes.size();
}

// Unlinking entries does not erase the list, so an id once registered still answers true when
// entryCount is 0.
bool Dispatcher::hasList(std::string_view eventId) const { return m_EventListeners.find(eventId) != m_EventListeners.end(); }
