#pragma once
// Showing a skin (a cherry_dress_shape_db row) in a dialog: page "c1" and the bonus label
// ("+n" carry count on page 0, else "+n%" speed on page 1), the sound "10227" and the
// skin's model at scale 3; and the "skin" UI package preload for a skin id.
#include <string>

#include "framework/task/TaskManager.h"

namespace ui {
class Component;
class Graph;
class TextField;
}  // namespace ui
class UiModelHolder;

namespace SkinDisplay {

constexpr float kModelScale = 3.0f;

// Adds "Assets/Game/kev/skin/skin" when itemId is a skin and the package is not registered.
void addSkinPackage(const TaskManager::Ptr& task, const std::string& itemId);
// Nothing shown without the skin's row (false).
bool show(const std::string& skinId, ui::Component* root, ui::TextField* labelAmount, ui::Graph* graphHolder,
          UiModelHolder& model);

}  // namespace SkinDisplay
