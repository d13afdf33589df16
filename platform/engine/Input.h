#pragma once
// Keyboard, pointer and touch input. Tests and the runner inject events between frames;
// they become this frame's input at the start of the next Host::step.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class Key {
    None, LeftControl, RightControl, LeftShift, Escape, Space, Return, Backspace, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// "LeftControl", "P", "Escape" ...; Key::None when unknown.
Key keyFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

// One pointer event of this frame, in the order injected.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

struct Input {
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    // Button 0 is the primary pointer (finger 0).
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mousePosition();
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static const std::vector<PointerEvent>& pointerEvents();

    // Injection
    static void pressKey(Key k);
    static void releaseKey(Key k);
    static void tapKey(Key k);  // down this frame, up the next
    static void pointerDown(Vector2 screenPos, int fingerId = 0);
    static void pointerMove(Vector2 screenPos, int fingerId = 0);
    static void pointerUp(Vector2 screenPos, int fingerId = 0);

    static void beginFrame();
    static void reset();
};

}  // namespace engine
