/*
 * Builds a two-button dialog from a template, fills in its texts and routes button presses to the
 * current listeners. The constructor finds the parts by name, and Show then connects the buttons
 * and makes the dialog visible. Show needs the dialog to be owned by a shared_ptr already, because
 * it calls shared_from_this.
 */
#include "sdk/core/MavChoiceDialog.h"

#include "platform/engine/Canvas.h"
#include "sdk/core/MavSimpleDialog.h"

namespace {
void setTextOf(engine::GameObject* obj, const std::optional<std::string>& text) {
    // An absent text leaves the template's own wording, while an empty string blanks it.
    if (!obj || !text) return;
    if (auto* t = obj->getComponent<engine::Text>()) t->text = *text;
}
}  // namespace

MavChoiceDialog::MavChoiceDialog(std::optional<std::string> title_, std::optional<std::string> content_,
                                 std::optional<std::string> yes, std::optional<std::string> no)
    : MavUiFragment("MavChoiceDialog"), title(std::move(title_)), content(std::move(content_)),
      btnYesContent(std::move(yes)), btnNoContent(std::move(no)) {
    dialogObject = instantiateTemplate(TEMPLATE);
    engine::GameObject* root = dialogObject.get();
    if (!root) return;
    titleObject = root->findInDescendants("MavDialogTitle");
    // This local hides the member of the same name, hence this->content further down.
    auto* content = root->transform().find(MavSimpleDialog::CONTENT_PATH);
    contentObject = content ? content->gameObject() : root->findInDescendants("MavDialogContent");
    btnYesObject = root->findInDescendants("MavDialogYes");
    btnYesTextObject = btnYesObject ? btnYesObject->findInDescendants("MavDialogYesText") : nullptr;
    btnNoObject = root->findInDescendants("MavDialogNo");
    btnNoTextObject = btnNoObject ? btnNoObject->findInDescendants("MavDialogNoText") : nullptr;
    setTextOf(titleObject.get(), title);
    setTextOf(contentObject.get(), this->content);
    setTextOf(btnYesTextObject.get(), btnYesContent);
    setTextOf(btnNoTextObject.get(), btnNoContent);
}

void MavChoiceDialog::Show(std::function<void()> yes, std::function<void()> no) {
    yesListener = std::move(yes);
    noListener = std::move(no);
    // Handlers are added on the first Show only. They read the listener members at press time, so
    // a later Show just swaps the listeners; adding handlers again would make one press fire
    // twice.
    if (!wired_) {
        wired_ = true;
        auto self = std::static_pointer_cast<MavChoiceDialog>(shared_from_this());
        if (auto* b = btnYesObject ? btnYesObject->getComponent<engine::Button>() : nullptr)
            b->onClick.addListener([self] {
                if (self->yesListener) self->yesListener();
            });
        if (auto* b = btnNoObject ? btnNoObject->getComponent<engine::Button>() : nullptr)
            b->onClick.addListener([self] {
                if (self->noListener) self->noListener();
            });
    }
    optimizeUI(dialogObject.get());
    setVisible(true);
}
