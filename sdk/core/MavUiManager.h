#pragma once
// Stacks the SDK's dialog canvases above everything else and, while any of them is
// visible, switches off the input of the game's UI toolkit. The canvas at list index i of
// n gets the sorting order 29999 - n + i (the newest 29998).
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct MavUiManager {
    static inline const std::string TAG = "MavUiManager";
    static constexpr int CANVAS_SORT_ORDER_BASE = 29999;
    static constexpr int DESIGN_SCREEN_SHORT_EDGE_WIDTH = 1080;

    static std::vector<engine::Ref<engine::GameObject>>& canvasObjectList();
    // Appends an object that exists and has a canvas, then updates orders and input.
    static void registerObjectWithCanvas(engine::GameObject* obj);
    static void unregisterObjectWithCanvas(engine::GameObject* obj);
    static void OnObjectStatusChange();
    static void updateCanvasSortOrder();
    // Game input off while a registered canvas object is active (by its own flag).
    static void updateGameEvent();
    static void reset();
};
