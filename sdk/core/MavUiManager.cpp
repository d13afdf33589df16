/*
 * Keeps the registered dialog canvases in registration order and derives two results from that
 * list: the canvases' stacking order and whether the game's own UI receives input. Adding or
 * removing an entry recomputes both from the whole list through OnObjectStatusChange. A change of
 * an object's active flag is not noticed here, so the code that makes it has to call
 * OnObjectStatusChange or updateGameEvent.
 */
#include "sdk/core/MavUiManager.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavTools.h"

namespace {
const bool kReset = engine::StaticReset::add("MavUiManager", [] { MavUiManager::reset(); });

// Drops references that no longer point to an object; both updates run it first because they
// dereference each remaining entry.
void prune() {
    auto& list = MavUiManager::canvasObjectList();
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<engine::GameObject>& r) { return !r; }),
               list.end());
}
}  // namespace

std::vector<engine::Ref<engine::GameObject>>& MavUiManager::canvasObjectList() {
    static std::vector<engine::Ref<engine::GameObject>> list;
    return list;
}

void MavUiManager::registerObjectWithCanvas(engine::GameObject* obj) {
    if (!obj || !obj->getComponent<engine::Canvas>()) return;
    canvasObjectList().push_back(obj);
    OnObjectStatusChange();
}

void MavUiManager::unregisterObjectWithCanvas(engine::GameObject* obj) {
    auto& list = canvasObjectList();
    auto it = std::find_if(list.begin(), list.end(), [obj](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; });
    if (it == list.end()) return;
    list.erase(it);
    OnObjectStatusChange();
}

void MavUiManager::OnObjectStatusChange() {
    updateCanvasSortOrder();
    updateGameEvent();
}

void MavUiManager::updateCanvasSortOrder() {
    prune();
    auto& list = canvasObjectList();
    int n = static_cast<int>(list.size());
    // With three canvases the orders are 29996, 29997 and 29998, oldest first.
    for (int i = 0; i < n; ++i)
        if (auto* canvas = list[i]->getComponent<engine::Canvas>()) canvas->sortingOrder = CANVAS_SORT_ORDER_BASE - n + i;
}

void MavUiManager::updateGameEvent() {
    prune();
    auto& list = canvasObjectList();
    bool anyVisible = std::any_of(list.begin(), list.end(), [](const engine::Ref<engine::GameObject>& r) { return r->activeSelf(); });
    if (anyVisible) MavTools::DisableGameEvent();
    else MavTools::EnableGameEvent();
}

void MavUiManager::reset() { canvasObjectList().clear(); }
