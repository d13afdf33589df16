/*
 * Builds a modal dialog from a prefab on a canvas of its own and routes its buttons to the
 * caller's callbacks. The constructor makes the canvas, Show stores the callbacks and has build
 * fill it, and a button press goes through Yes or No to the callback, which receives the dialog
 * and decides whether to call Dismiss. The button listeners capture this object, so it must
 * outlive them.
 */
#include "sdk/core/MavDialog.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "sdk/core/MavTools.h"

MavDialog::MavDialog() {
    engine::GameObject* obj = engine::GameObject::create("MavDialog");
    obj->addComponent<engine::GraphicRaycaster>();
    auto* canvas = obj->addComponent<engine::Canvas>();
    canvas->renderMode = static_cast<int>(engine::RenderMode::ScreenSpaceOverlay);
    canvas->sortingOrder = SORTING_ORDER;
    auto* catcher = obj->addComponent<engine::Image>();
    // Alpha 0 keeps the image invisible; it is there to catch taps, not to be seen.
    catcher->color = engine::Color(0, 0, 0, 0);
    _dialog = obj;
}

// The buttons call back into this object, so it takes its canvas with it.
MavDialog::~MavDialog() {
    // After Dismiss the reference is empty, so game input is not switched on a second time from
    // here.
    if (!_dialog) return;
    // Listeners go first, because they hold a pointer to this object, which is about to end.
    for (auto* b : _dialog->getComponentsInChildren<engine::Button>(true)) b->onClick.removeAllListeners();
    Dismiss();
}

void MavDialog::build(bool twoButtons, const std::string& title, const std::string& content) {
    // Balanced by EnableGameEvent in Dismiss.
    MavTools::DisableGameEvent();
    _title = title;
    _content = content;
    std::string name = twoButtons ? "MavDialogTwo" : "MavDialogOne";
    auto prefab = engine::Resources::loadPrefab(name);
    if (!prefab || !_dialog) {
        engine::Log::error("MavDialog: dialog template missing: " + name);
        return;
    }
    engine::GameObject* root = engine::instantiate(prefab->root, _dialog.get());
    root->transform().setLocalPosition({0, 0, 0});
    _parent = root;
    // Looked up in this dialog's own instance, so another dialog's texts stay untouched.
    if (!title.empty())
        if (auto* t = engine::CanvasTree::find<engine::Text>(*root, "MavDialogTitle")) t->text = title;
    if (!content.empty())
        if (auto* t = engine::CanvasTree::find<engine::Text>(*root, "MavDialogContent")) t->text = content;
    if (auto* b = engine::CanvasTree::find<engine::Button>(*root, "MavDialogYes")) b->onClick.addListener([this] { Yes(); });
}

void MavDialog::Show(const std::string& title, const std::string& content, Callback yes, Callback no) {
    _yesCallback = std::move(yes);
    _noCallback = std::move(no);
    // The template follows from whether a no-callback was given, so both callbacks must be stored
    // before this call.
    build(static_cast<bool>(_noCallback), title, content);
    if (_noCallback && _parent)
        if (auto* b = engine::CanvasTree::find<engine::Button>(*_parent, "MavDialogNo")) b->onClick.addListener([this] { No(); });
}

void MavDialog::Show(const std::string& title, const std::string& content, const std::string& yesText,
                     const std::string& noText, Callback yes, Callback no) {
    _yesCallback = std::move(yes);
    _noCallback = std::move(no);
    build(true, title, content);
    // No instance means the template was missing; build has already logged it.
    if (!_parent) return;
    if (auto* t = engine::CanvasTree::find<engine::Text>(*_parent, "MavDialogYesText")) t->text = yesText;
    if (auto* t = engine::CanvasTree::find<engine::Text>(*_parent, "MavDialogNoText")) t->text = noText;
    if (auto* b = engine::CanvasTree::find<engine::Button>(*_parent, "MavDialogNo")) b->onClick.addListener([this] { No(); });
}

void MavDialog::Dismiss() {
    MavTools::EnableGameEvent();
    if (_dialog) engine::destroy(_dialog.get());
    // Clearing both references makes the accessors return null and turns the destructor into a
    // no-op.
    _dialog.reset();
    _parent.reset();
}

void MavDialog::Yes() {
    // An empty callback makes the press do nothing; the dialog stays open.
    if (_yesCallback) _yesCallback(*this);
}

void MavDialog::No() {
    if (_noCallback) _noCallback(*this);
}
