/*
 * Builds a privacy dialog from a named template, looks up its parts once in the constructor and
 * keeps references to them. Show stores the answers' callbacks, wires the buttons on its first
 * call and makes the dialog visible. Link lines can be added at any time after construction,
 * provided the template has a list object.
 */
#include "sdk/core/MavPrivacyDialog.h"

#include "platform/engine/Canvas.h"

MavPrivacyDialog::MavPrivacyDialog(const std::string& type_) : MavUiFragment("MavPrivacyDialogCanvas"), type(type_) {
    dialogObject = instantiateTemplate(type);
    engine::GameObject* root = dialogObject.get();
    // Without a template instance the part references stay empty, and the later steps test the
    // ones they use.
    if (!root) return;
    titleObject = root->findInDescendants("MavPrivacyDialogTitle");
    auto* panel = root->transform().find(CONTENT_PANEL_PATH);
    // The exact path is tried first; a template that nests the panel differently is still served
    // by the search by name.
    contentPannelObject = panel ? panel->gameObject() : root->findInDescendants("MavPrivacyDialogContentPanel");
    if (engine::GameObject* p = contentPannelObject.get()) {
        contentFirstParagraphObject = p->findInDescendants("MavPrivacyDialogContentParagraph1");
        privacyListObject = p->findInDescendants("MavPrivacyDialogPrivacyList");
        contentSecondParagraphObject = p->findInDescendants("MavPrivacyDialogContentParagraph2");
        contentThirdParagraphObject = p->findInDescendants("MavPrivacyDialogContentParagraph3");
    }
    yesButtonObject = root->findInDescendants("MavPrivacyDialogYes");
    noButtonObject = root->findInDescendants("MavPrivacyDialogNo");
}

void MavPrivacyDialog::Show(std::function<void()> yes, std::function<void()> no) {
    yesListener = std::move(yes);
    noListener = std::move(no);
    if (!wired_) {
        wired_ = true;
        // shared_from_this needs an owning shared_ptr, which does not exist yet during
        // construction, so the wiring waits for the first Show.
        auto self = std::static_pointer_cast<MavPrivacyDialog>(shared_from_this());
        if (auto* b = yesButtonObject ? yesButtonObject->getComponent<engine::Button>() : nullptr)
            b->onClick.addListener([self] {
                // The member is read at click time, so a repeated Show swaps the callbacks without
                // adding a second listener to the button.
                if (self->yesListener) self->yesListener();
            });
        if (auto* b = noButtonObject ? noButtonObject->getComponent<engine::Button>() : nullptr)
            b->onClick.addListener([self] {
                if (self->noListener) self->noListener();
            });
    }
    optimizeUI(dialogObject.get());
    setVisible(true);
}

void MavPrivacyDialog::AddPrivacyItem(const std::string& name, const std::string& url,
                                      std::function<void(const std::string&, const std::string&)> action) {
    engine::GameObject* list = privacyListObject.get();
    if (!list) return;
    engine::GameObject* item = engine::GameObject::create(name, list);
    auto& rect = engine::RectTransform::of(*item);
    rect.sizeDelta = {700, 50};
    item->transform().setLocalPosition({0, 20, 0});
    auto* text = item->addComponent<engine::Text>();
    text->text = name;
    text->fontSize = contentFontSize;
    text->color = engine::Color(0.58f, 0.77f, 1.0f, 1.0f);
    auto* button = item->addComponent<engine::Button>();
    // The listener owns copies of the name, address and action, because the caller's arguments may
    // be gone by the time of a click.
    button->onClick.addListener([name, url, action = std::move(action)] {
        if (action) action(name, url);
    });
}
