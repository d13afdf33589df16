#pragma once
// The process-wide joystick state. The HUD widget writes it from touches (startDir,
// moveDir, endDir in the widget's local coordinates, y growing downwards); the stage
// reads worldDirection and angle to move and turn the main ant, and the places and
// actors read activeDir: while a drag runs they hand nothing to the main ant.
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

struct JoyStick {
    static inline bool activeDir = false;
    static inline bool moveDirOnce = false;
    // Normalised drag vector in widget coordinates.
    static inline engine::Vector2 uiDirection{0, 0};
    // (uiDirection.x, -uiDirection.y, 0), or relative to worldCamera; zero while released.
    static inline engine::Vector3 worldDirection{0, 0, 0};
    // Degrees, 0 towards the top of the screen, clockwise positive, in -180..180.
    static inline float angle = 0;
    static inline float offset = 0;
    static inline float maxOffset = 88;
    static inline engine::Vector2 touchStart{0, 0};
    static inline engine::Ref<engine::Camera> worldCamera;
    // Set once the HUD widget exists: the built-in mouse and keyboard reader stays off.
    static inline bool isUiMode = false;
    // State of the built-in mouse and keyboard reader.
    static inline bool activeEuler = false;
    static inline bool jump = false;
    static inline bool is2DGame = false;
    static inline engine::Vector3 euler{0, 0, 0};
    static inline engine::Vector3 touchStart2{0, 0, 0};
    static inline int usingTouchId = 0;

    // Begins a drag at pos unless one is active.
    static void startDir(engine::Vector2 pos);
    // Updates the running drag to pos; nothing while released.
    static void moveDir(engine::Vector2 pos);
    // Ends the running drag: activeDir and moveDirOnce false, worldDirection zero.
    static void endDir();
    // worldDirection = the camera's flattened forward turned by angle about the vertical.
    static void calcWorldDirection(const engine::Camera& cam);

    // Built-in reader of mouse and keys, off while isUiMode; nothing calls updateByTouch.
    static void updateByTouch();
    static bool updateKeyDown();
    static void updateEuler();
    static void startEuler(engine::Vector3 pos);
    static void moveEuler(engine::Vector3 pos);
    static void endEuler();
    static void updateWheel() {}

    static void resetStatics();
};
