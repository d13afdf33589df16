/*
 * Builds a one-button dialog from a template and wires its button on the first show. The
 * constructor finds the parts and fills in the texts; both Show overloads and ShowDialog then end
 * in show(), which adds the click handler, fits the layout and makes the dialog visible. A missing
 * template or part is skipped, so the dialog may exist without some of its pieces.
 */
#include "sdk/core/MavSimpleDialog.h"

#include "platform/engine/Canvas.h"

namespace {
// The exact path wins; the search by name is the fallback for a template whose hierarchy differs.
// Null means that neither matched or there was no root.
engine::GameObject* pathOrName(engine::GameObject* root, const std::string& path, const std::string& name) {
    if (!root) return nullptr;
    if (auto* t = root->transform().find(path)) return t->gameObject();
    return root->findInDescendants(name);
}
void setTextOf(engine::GameObject* obj, const std::optional<std::string>& text) {
    if (!obj || !text) return;
    if (auto* t = obj->getComponent<engine::Text>()) t->text = *text;
}
}  // namespace

MavSimpleDialog::MavSimpleDialog(std::optional<std::string> title_, std::optional<std::string> content_,
                                 std::optional<std::string> btnContent_)
    : MavUiFragment("MavSimpleDialog"), title(std::move(title_)), content(std::move(content_)),
      btnContent(std::move(btnContent_)) {
    dialogObject = instantiateTemplate(TEMPLATE);
    engine::GameObject* root = dialogObject.get();
    if (!root) return;
    titleObject = root->findInDescendants("MavDialogTitle");
    contentObject = pathOrName(root, CONTENT_PATH, "MavDialogContent");
    btnObject = root->findInDescendants("MavDialogYes");
    btnTextObject = btnObject ? btnObject->findInDescendants("MavDialogYesText") : nullptr;
    setTextOf(titleObject.get(), title);
    setTextOf(contentObject.get(), content);
    setTextOf(btnTextObject.get(), btnContent);
}

void MavSimpleDialog::show() {
    // Wiring waits until here because shared_from_this() needs a shared_ptr that already owns the
    // dialog, which a constructor does not have. wired_ keeps a second Show from adding a second
    // handler, which would call the listeners twice per click.
    if (!wired_ && btnObject) {
        wired_ = true;
        if (auto* button = btnObject->getComponent<engine::Button>()) {
            std::shared_ptr<MavSimpleDialog> self = std::static_pointer_cast<MavSimpleDialog>(shared_from_this());
            // The handler holds a strong reference, so the dialog lives as long as the button
            // keeps it, even if the caller drops its own pointer. Listeners are read at click
            // time, so a later Show can replace them without rewiring.
            button->onClick.addListener([self] {
                if (self->confirmListener) self->confirmListener();
                if (self->confirmListener2) self->confirmListener2(*self);
            });
        }
    }
    optimizeUI(dialogObject.get());
    setVisible(true);
}

void MavSimpleDialog::Show(std::function<void()> listener) {
    confirmListener = std::move(listener);
    show();
}

// Fills only its own slot: after a call to each overload, one click runs both listeners, the
// parameterless one first.
void MavSimpleDialog::Show(std::function<void(MavSimpleDialog&)> listener) {
    confirmListener2 = std::move(listener);
    show();
}

std::shared_ptr<MavSimpleDialog> MavSimpleDialog::ShowDialog(std::optional<std::string> title,
                                                             std::optional<std::string> content,
                                                             std::optional<std::string> btnContent,
                                                             std::function<void(MavSimpleDialog&)> listener) {
    auto dialog = std::make_shared<MavSimpleDialog>(std::move(title), std::move(content), std::move(btnContent));
    dialog->Show(std::move(listener));
    return dialog;
}
