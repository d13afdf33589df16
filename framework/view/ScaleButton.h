#pragma once
// Press scale of a node: attached to the node's display object; a touch begin scales the
// node to 1.1 in 0.05 s, the release or roll-out (once per press) back to 1 in 0.05 s with
// BackOut. Both tweens run on game time.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Node.h"

class ScaleButton : public engine::Component {
public:
    static constexpr float kPressScale = 1.1f;
    static constexpr float kTweenTime = 0.05f;

    // Attaches a ScaleButton to the node's display object and binds it; null without a node.
    static ScaleButton* attach(ui::Node* node);

    ScaleButton* setGuiNode(ui::Node* node);
    ui::Node* guiNode() const { return _guiNode.get(); }

    bool visible() const { return _guiNode ? _guiNode->visible() : false; }
    void setVisible(bool v) {
        if (_guiNode) _guiNode->setVisible(v);
    }
    float x() const { return _guiNode ? _guiNode->x() : 0.0f; }
    void setX(float v) {
        if (_guiNode) _guiNode->setX(v);
    }
    float y() const { return _guiNode ? _guiNode->y() : 0.0f; }
    void setY(float v) {
        if (_guiNode) _guiNode->setY(v);
    }
    float alpha() const { return _guiNode ? _guiNode->alpha() : 0.0f; }
    void setAlpha(float v) {
        if (_guiNode) _guiNode->setAlpha(v);
    }

    bool bTween = true;
    bool bTouchBegin = false;

private:
    void onTouchBegin();
    void onTouchEnd();
    engine::Ref<ui::Node> _guiNode;
};
