#pragma once
// UI events: click, touch begin / move / end, roll-over / roll-out, value changed and
// list item clicks. Listeners of one node run in the order added; a listener added during
// a dispatch first runs at the next one, a listener removed during a dispatch no longer
// runs. Click and touch events bubble from the node hit to its ancestors unless a listener
// stops the propagation.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace ui {

class Node;

enum class EventType { Click, TouchBegin, TouchMove, TouchEnd, RollOver, RollOut, Changed, ClickItem };
const char* eventTypeName(EventType t);

// The pointer state of a touch event. Positions are stage coordinates (pixels, origin at
// the top left, y down).
struct InputEvent {
    float x = 0, y = 0;
    int touchId = 0;
    engine::Vector2 position() const { return {x, y}; }
};

class EventContext {
public:
    EventType type = EventType::Click;
    // The node whose listener runs now; `initiator` is the node the event started at.
    Node* sender = nullptr;
    Node* initiator = nullptr;
    InputEvent inputEvent;
    // Payload: the clicked item for ClickItem.
    std::any data;

    void stopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }
    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // On a touch begin: later moves and the release of this touch come to the sender
    // even when the pointer is outside it.
    void captureTouch() { captureRequested_ = true; }

private:
    friend class Stage;
    friend class Node;
    bool stopped_ = false;
    bool defaultPrevented_ = false;
    bool captureRequested_ = false;
};

using Listener = std::function<void(EventContext&)>;
using ListenerId = uint64_t;

// The listeners of one node.
class EventListeners {
public:
    ListenerId add(EventType type, Listener fn);
    void remove(ListenerId id);
    // Removes every listener of one event.
    void clear(EventType type);
    void clearAll();
    bool has(EventType type) const;
    // Calls the listeners of the event in order; false when there were none.
    bool call(EventType type, EventContext& ctx);

private:
    struct Entry {
        ListenerId id;
        EventType type;
        Listener fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId next_ = 1;
};

}  // namespace ui
