/*
 * Turns injected key and pointer events into the per-frame state that the getters read. The
 * injection calls only append to queues; beginFrame() clears the last frame's down and up sets,
 * then replays the queues in order. Everything sits in one static InputState, which reset()
 * replaces whole, so events still queued are dropped too.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {
struct KeyEvent {
    Key key;
    bool down;
};
struct InputState {
    std::set<Key> held, down, up;
    std::vector<KeyEvent> queuedKeys;
    std::vector<PointerEvent> queuedPointer;
    std::vector<PointerEvent> frameEvents;
    std::vector<Touch> touches;
    std::set<int> buttonsHeld, buttonsDown, buttonsUp;
    Vector2 mouse;
};
InputState& st() {
    static InputState s;
    return s;
}
// Indexed by Key value: order and count must match the enum in Input.h, since keyFromName() casts
// the index straight back to a Key.
const char* const kKeyNames[] = {
    "None", "LeftControl", "RightControl", "LeftShift", "Escape", "Space", "Return", "Backspace", "Tab",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}  // namespace

Key keyFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::None;
}

bool Input::getKey(Key k) { return st().held.count(k) > 0; }
bool Input::getKeyDown(Key k) { return st().down.count(k) > 0; }
bool Input::getKeyUp(Key k) { return st().up.count(k) > 0; }
bool Input::getMouseButton(int b) { return st().buttonsHeld.count(b) > 0; }
bool Input::getMouseButtonDown(int b) { return st().buttonsDown.count(b) > 0; }
bool Input::getMouseButtonUp(int b) { return st().buttonsUp.count(b) > 0; }
Vector2 Input::mousePosition() { return st().mouse; }
const std::vector<Touch>& Input::touches() { return st().touches; }
const std::vector<PointerEvent>& Input::pointerEvents() { return st().frameEvents; }

void Input::pressKey(Key k) { st().queuedKeys.push_back({k, true}); }
void Input::releaseKey(Key k) { st().queuedKeys.push_back({k, false}); }
void Input::tapKey(Key k) {
    pressKey(k);
    releaseKey(k);
}
void Input::pointerDown(Vector2 p, int id) { st().queuedPointer.push_back({id, p, TouchPhase::Began}); }
void Input::pointerMove(Vector2 p, int id) { st().queuedPointer.push_back({id, p, TouchPhase::Moved}); }
void Input::pointerUp(Vector2 p, int id) { st().queuedPointer.push_back({id, p, TouchPhase::Ended}); }

void Input::beginFrame() {
    auto& s = st();
    s.down.clear();
    s.up.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    // A key pressed and released before one frame is down this frame and up the next.
    std::vector<KeyEvent> later;
    std::set<Key> pressedNow;
    for (auto& e : s.queuedKeys) {
        if (e.down) {
            // Pressing a key that is already held gives no second down edge.
            if (!s.held.count(e.key)) s.down.insert(e.key);
            s.held.insert(e.key);
            pressedNow.insert(e.key);
        } else if (pressedNow.count(e.key)) {
            // pressedNow starts empty each frame, so the release held back here reaches the erase
            // below on the next one.
            later.push_back(e);
        } else if (s.held.erase(e.key)) {
            // Reached only if the key was held; a stray release gives no up edge.
            s.up.insert(e.key);
        }
    }
    s.queuedKeys = std::move(later);

    // Touches that ended last frame are gone; the rest are stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    // Must come before the events are applied, or it would overwrite the phases they set.
    for (auto& t : s.touches) t.phase = TouchPhase::Stationary;
    s.frameEvents = std::move(s.queuedPointer);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before new events
    // are queued.
    s.queuedPointer.clear();
    for (auto& e : s.frameEvents) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (e.phase == TouchPhase::Began) {
            // A finger that is already tracked restarts in place, which keeps one touch per finger
            // id.
            if (it == s.touches.end())
                s.touches.push_back({e.fingerId, e.position, TouchPhase::Began});
            else
                *it = {e.fingerId, e.position, TouchPhase::Began};
            s.buttonsHeld.insert(e.fingerId);
            s.buttonsDown.insert(e.fingerId);
        } else if (it != s.touches.end()) {
            it->position = e.position;
            if (e.phase == TouchPhase::Ended) {
                // Unlike keys, a down and up queued together both land in this frame: buttonsDown
                // and buttonsUp hold the finger, buttonsHeld does not, and the touch reads Ended.
                it->phase = TouchPhase::Ended;
                s.buttonsHeld.erase(e.fingerId);
                s.buttonsUp.insert(e.fingerId);
            } else if (it->phase != TouchPhase::Began) {
                // A down at (10, 10) and a move to (20, 10) in one frame leave a touch at (20, 10)
                // that still reads Began, so its start is not missed.
                it->phase = TouchPhase::Moved;
            }
        }
        // Outside the touch checks, so finger 0 moves the mouse position even with no button down.
        if (e.fingerId == 0) s.mouse = e.position;
    }
}

void Input::reset() { st() = InputState{}; }

}  // namespace engine
