/*
 * Builds and runs one overlay canvas that dialogs are filled into from templates. The constructor
 * creates the canvas hidden and registers it with MavUiManager, instantiateTemplate puts content
 * under it, and setText and onClick then fill that content by node name. setVisible and Destroy
 * report to the manager after changing the canvas. Once destroyed, the fragment no longer holds a
 * canvas, and later calls that need one do nothing or return null.
 */
#include "sdk/core/MavUiFragment.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "sdk/core/MavUiManager.h"
#include "sdk/core/MavUiTool.h"

MavUiFragment::MavUiFragment(const std::string& name) {
    engine::GameObject* obj = engine::GameObject::create(name);
    // Hidden until setVisible(true), so content can be added and filled before it shows.
    obj->setActive(false);
    auto* canvas = obj->addComponent<engine::Canvas>();
    canvas->renderMode = static_cast<int>(engine::RenderMode::ScreenSpaceOverlay);
    auto* scaler = obj->addComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    obj->addComponent<engine::GraphicRaycaster>();
    engine::RectTransform::of(*obj).anchoredPosition = {0, 0};
    canvasObject_ = obj;
    MavUiManager::registerObjectWithCanvas(obj);
}

// Works down the whole subtree from current values, so a second pass puts the sizes through
// GetOptimizedSize again.
void MavUiFragment::optimizeText(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* text = obj->getComponent<engine::Text>()) {
        // The font is requested with the size before scaling; swapping these two lines would
        // change the size passed.
        text->font = MavUiTool::LoadSystemFont(text->fontSize);
        text->fontSize = MavUiTool::GetOptimizedSize(static_cast<float>(text->fontSize));
    }
    for (int i = 0; i < obj->childCount(); ++i) optimizeText(obj->child(i));
}

// Scales size, position and text across the subtree. It already covers what optimizeText does, so
// running both on one tree scales the text twice. Nodes without a RectTransform keep their place.
void MavUiFragment::optimizeUI(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* rect = obj->getComponent<engine::RectTransform>()) {
        rect->sizeDelta = {static_cast<float>(MavUiTool::GetOptimizedSize(rect->sizeDelta.x)),
                           static_cast<float>(MavUiTool::GetOptimizedSize(rect->sizeDelta.y))};
        engine::Vector3 p = obj->transform().localPosition();
        obj->transform().setLocalPosition({static_cast<float>(MavUiTool::GetOptimizedSize(p.x)),
                                           static_cast<float>(MavUiTool::GetOptimizedSize(p.y)),
                                           static_cast<float>(MavUiTool::GetOptimizedSize(p.z))});
    }
    if (auto* text = obj->getComponent<engine::Text>()) {
        text->font = MavUiTool::LoadSystemFont(text->fontSize);
        text->fontSize = MavUiTool::GetOptimizedSize(static_cast<float>(text->fontSize));
    }
    for (int i = 0; i < obj->childCount(); ++i) optimizeUI(obj->child(i));
}

void MavUiFragment::setVisible(bool visible) {
    if (auto* obj = canvasObject()) obj->setActive(visible);
    // Comes after the switch, so the manager sees the new state.
    MavUiManager::OnObjectStatusChange();
}

void MavUiFragment::Destroy() {
    engine::GameObject* obj = canvasObject();
    if (!obj) return;
    // Unregistered while obj is still valid, so the manager does not keep an object that is being
    // destroyed. A repeated Destroy ends at the null test above.
    MavUiManager::unregisterObjectWithCanvas(obj);
    obj->setActive(false);
    engine::destroy(obj);
    canvasObject_.reset();
    MavUiManager::OnObjectStatusChange();
}

// Null when the template does not load or the canvas is gone, with the same log line for both.
// setText and onClick accept that null as root.
engine::GameObject* MavUiFragment::instantiateTemplate(const std::string& templateName) {
    auto prefab = engine::Resources::loadPrefab(templateName);
    if (!prefab || !canvasObject()) {
        engine::Log::error(MavUiManager::TAG + ": dialog template missing: " + templateName);
        return nullptr;
    }
    return engine::instantiate(prefab->root, canvasObject());
}

// No text leaves what the template shows, while an empty string clears it. An unknown name is
// ignored.
void MavUiFragment::setText(engine::GameObject* root, const std::string& name, const std::optional<std::string>& text) {
    if (!root || !text) return;
    if (auto* t = engine::CanvasTree::find<engine::Text>(*root, name)) t->text = *text;
}

// The callback is dropped without notice when no button has that name.
void MavUiFragment::onClick(engine::GameObject* root, const std::string& name, std::function<void()> fn) {
    if (!root) return;
    if (auto* b = engine::CanvasTree::find<engine::Button>(*root, name)) b->onClick.addListener(std::move(fn));
}
