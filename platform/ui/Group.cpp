/*
 * Finds members by scanning the parent's children on each call, so no stored member list can go
 * stale, and uses that scan to fit the group's bounds or shift its members.
 */
#include "platform/ui/Group.h"

#include <algorithm>

#include "platform/ui/Component.h"

namespace ui {

std::vector<Node*> Group::members() const {
    std::vector<Node*> out;
    if (Component* p = parent())
        for (Node* c : p->children())
            if (c != this && c->group() == this) out.push_back(c);
    return out;
}

void Group::fitToMembers() {
    const std::vector<Node*> list = members();
    if (list.empty()) return;
    // Members at (10,20) sized 30x40 and (50,10) sized 20x20 give position (10,10) and size 60x50.
    float left = list.front()->x(), top = list.front()->y();
    float right = left + list.front()->width(), bottom = top + list.front()->height();
    for (const Node* m : list) {
        left = std::min(left, m->x());
        top = std::min(top, m->y());
        right = std::max(right, m->x() + m->width());
        bottom = std::max(bottom, m->y() + m->height());
    }
    // Without the flag, setting the position would reach onMoved and drag the members along.
    fitting_ = true;
    setPosition(left, top);
    fitting_ = false;
    setSize(right - left, bottom - top);
}

void Group::onMoved(float dx, float dy) {
    if (fitting_) return;
    for (Node* m : members()) m->setPosition(m->x() + dx, m->y() + dy);
}

}  // namespace ui
