/*
 * Lays out a full-screen text viewer from engine objects and runs its life from opening to
 * closing. The constructor builds the root, the close bar and a masked scroll view; Show() then
 * stores the callback, fills in the text, connects the bar and makes the window visible. Pressing
 * the bar destroys the window first and runs the callback afterwards.
 */
#include "sdk/core/MavGoldFingerTextWindow.h"

#include "platform/engine/Screen.h"
#include "sdk/core/MavUiTool.h"

namespace {
engine::GameObject* child(const char* name, engine::GameObject* parent) {
    engine::GameObject* obj = engine::GameObject::create(name, parent);
    engine::RectTransform::of(*obj);
    return obj;
}

engine::Text* addText(engine::GameObject* obj, int size, engine::Color color, engine::TextAnchor alignment) {
    auto* text = obj->addComponent<engine::Text>();
    text->font = MavUiTool::LoadSourceHansSansFont();
    text->fontSize = size;
    text->color = color;
    text->alignment = alignment;
    return text;
}
}  // namespace

MavGoldFingerTextWindow::MavGoldFingerTextWindow() : MavUiFragment(NAME) { build(); }

// Integer division drops the remainder: a screen height of 1079 gives a bar of 53.
int MavGoldFingerTextWindow::closeBarHeight() { return engine::Screen::height() / 20; }

void MavGoldFingerTextWindow::build() {
    const float bar = static_cast<float>(closeBarHeight());

    engine::GameObject* root = child("rootObj", canvasObject());
    engine::RectTransform::of(*root).stretchToFill();
    root->addComponent<engine::Image>()->color = engine::Color::white();

    engine::GameObject* close = child("closeButton", root);
    auto& closeRect = engine::RectTransform::of(*close);
    closeRect.anchorMin = {0, 1};
    closeRect.anchorMax = {1, 1};
    closeRect.pivot = {0.5f, 1};
    closeRect.sizeDelta = {0, bar};
    closeRect.anchoredPosition = {0, 0};
    close->addComponent<engine::Image>()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    closeButton_ = close->addComponent<engine::Button>();
    engine::GameObject* closeText = child("closeButtonText", close);
    engine::RectTransform::of(*closeText).stretchToFill();
    addText(closeText, CLOSE_FONT_SIZE, engine::Color::white(), engine::TextAnchor::MiddleCenter)->text = "关闭";

    // Fills the root below the bar.
    engine::GameObject* scroll = child("contentScrollView", root);
    auto& scrollRect = engine::RectTransform::of(*scroll);
    scrollRect.stretchToFill();
    // With stretched anchors sizeDelta is added to the parent's size. For a root 1080 high and a
    // bar of 54 the view is 1026 high, and moving its centre down by 27 puts its top edge at the
    // bar's lower edge.
    scrollRect.sizeDelta = {0, -bar};
    scrollRect.anchoredPosition = {0, -bar / 2};
    auto* scrollView = scroll->addComponent<engine::ScrollRect>();
    scrollView->horizontal = false;
    scrollView->vertical = true;

    engine::GameObject* viewport = child("contentViewPort", scroll);
    engine::RectTransform::of(*viewport).stretchToFill();
    // The mask takes its shape from a graphic on the same object, so the image is needed although
    // it is not drawn.
    viewport->addComponent<engine::Image>();
    viewport->addComponent<engine::Mask>()->showMaskGraphic = false;

    engine::GameObject* content = child("contentText", viewport);
    auto& contentRect = engine::RectTransform::of(*content);
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    // The width follows the viewport through the anchors, while the height starts at 0 and comes
    // from the fitter. The pivot on the top edge makes longer text grow downwards.
    contentRect.sizeDelta = {0, 0};
    textContentText = addText(content, CONTENT_FONT_SIZE, engine::Color::black(), engine::TextAnchor::MiddleLeft);
    content->addComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::PreferredSize;

    scrollView->viewport = &engine::RectTransform::of(*viewport);
    scrollView->content = &contentRect;

}

// Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
// window.
void MavGoldFingerTextWindow::wireClose() {
    engine::Button* button = closeButton_.get();
    if (!button) return;
    // The bar keeps its window alive until it is pressed.
    auto self = std::static_pointer_cast<MavGoldFingerTextWindow>(shared_from_this());
    button->onClick.addListener([self] {
        if (!self->canvasObject()) return;
        // Copied before Destroy(), so the call below does not depend on what is left of the
        // window.
        std::function<void()> callback = self->onClose;
        self->Destroy();
        if (callback) callback();
    });
}

void MavGoldFingerTextWindow::setContent(const std::string& text) {
    engine::Text* t = textContentText.get();
    if (!t) return;
    t->text = text;
    // Refits right after the change, so that the scrollable height belongs to the new text.
    if (auto* fitter = t->gameObject()->getComponent<engine::ContentSizeFitter>()) fitter->fit();
}

// The caller may drop the returned pointer, since the close listener holds another one.
std::shared_ptr<MavGoldFingerTextWindow> MavGoldFingerTextWindow::Show(const std::string& content,
                                                                       std::function<void()> onClose) {
    auto window = std::make_shared<MavGoldFingerTextWindow>();
    window->setOnCloseListener(std::move(onClose));
    window->setContent(content);
    window->wireClose();
    window->setVisible(true);
    return window;
}
