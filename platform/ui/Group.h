#pragma once
// A group: a node that members (siblings) name; hiding the group hides its members.
#include "platform/ui/Node.h"

namespace ui {

class Group : public Node {
public:
    NodeKind kind() const override { return NodeKind::Group; }

protected:
    // A group itself takes no touches; its members do.
    Node* hitLocal(engine::Vector2) override { return nullptr; }
};

}  // namespace ui
