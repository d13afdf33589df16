#pragma once
// A group: a node that members (siblings) name. Its position and size are the bounds of
// its members as packaged (fitToMembers); moving the group (setPosition, and so the
// anchoring helpers) moves its members by the same offset, and hiding it hides them.
#include <vector>

#include "platform/ui/Node.h"

namespace ui {

class Group : public Node {
public:
    NodeKind kind() const override { return NodeKind::Group; }

    // The siblings that name this group, in child order.
    std::vector<Node*> members() const;
    // Takes the bounding box of the members (position and size) without moving them;
    // nothing changes for a group without members.
    void fitToMembers();

protected:
    // A group itself takes no touches; its members do.
    Node* hitLocal(engine::Vector2) override { return nullptr; }
    void onMoved(float dx, float dy) override;

private:
    bool fitting_ = false;
};

}  // namespace ui
