/*
 * Scales a node up while it is pressed and back on release, through touch listeners that
 * setGuiNode puts on the node.
 */
#include "framework/view/ScaleButton.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/NodeTweens.h"

ScaleButton* ScaleButton::attach(ui::Node* node) {
    if (!node || !node->displayObject()) return nullptr;
    return node->displayObject()->addComponent<ScaleButton>()->setGuiNode(node);
}

// Each call with a node adds listeners and removes none, so bind a component once.
ScaleButton* ScaleButton::setGuiNode(ui::Node* node) {
    _guiNode = node;
    if (!node) return this;
    engine::Ref<ScaleButton> self(this);
    node->on(ui::EventType::TouchBegin, [self](ui::EventContext&) {
        if (auto* s = self.get()) s->onTouchBegin();
    });
    auto release = [self](ui::EventContext&) {
        if (auto* s = self.get()) s->onTouchEnd();
    };
    node->on(ui::EventType::TouchEnd, release);
    node->on(ui::EventType::RollOut, release);
    return this;
}

void ScaleButton::onTouchBegin() {
    bTouchBegin = true;
    if (bTween && _guiNode) tween::scale(_guiNode.get(), engine::Vector2{kPressScale, kPressScale}, kTweenTime);
}

void ScaleButton::onTouchEnd() {
    // Rolling out and then lifting the finger can deliver two releases for one press; the flag
    // lets only the first start the tween back.
    if (!bTouchBegin) return;
    bTouchBegin = false;
    if (bTween && _guiNode)
        tween::scale(_guiNode.get(), engine::Vector2{1, 1}, kTweenTime)->setEase(tween::Ease::BackOut);
}
