/*
 * Holds a node's ordered children with its controllers and transitions, and builds them all from
 * JSON descriptions. Each change to the child list also updates the display hierarchy and the
 * stepper count, so children_ is edited only through addChildAt, setChildIndex and unlink.
 * Building from an item runs setup() first, which makes the controllers, and then buildChildren(),
 * whose second pass looks them up by name.
 */
#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/Group.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"

namespace ui {

// Adding a node that is already a child moves it to the end, as setChildIndex() clamps the index
// to the last place.
Node* Component::addChild(Node* child) { return addChildAt(child, numChildren()); }

Node* Component::addChildAt(Node* child, int index) {
    // The child is returned even when it is refused, so the result does not tell whether it was
    // added.
    if (!child || child == this || child->isDisposed() || isDisposed()) return child;
    // Putting an ancestor below its own descendant would close a loop in the tree.
    if (child->isAncestorOf(this)) {
        engine::Log::error("ui: cannot add " + child->name() + " below its own descendant");
        return child;
    }
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    // Leaving the old parent first takes the child out of that parent's list and stepper count, so
    // it is never listed under two parents.
    if (child->parent_) child->parent_->unlink(child);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Mirrors the subtraction in unlink(): a child with 3 steppers adds 3 here and takes 3 away
    // when it leaves.
    if (child->steppers_) countSteppers(child->steppers_);
    placeDisplay(child, index);
    return child;
}

void Component::placeDisplay(Node* child, int index) {
    auto* mine = displayTransform();
    auto* theirs = child->displayTransform();
    if (!mine || !theirs) return;
    if (theirs->parent() != mine) theirs->setParent(mine, false);
    // Display objects of nodes without one (none today) would shift indexes; clamp.
    theirs->setSiblingIndex(std::min(index, mine->childCount() - 1));
}

// Detaches without disposing. The caller decides what becomes of the child: addChildAt() gives it
// a new parent, removeChild() disposes of it on request.
void Component::unlink(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (child->steppers_) countSteppers(-child->steppers_);
    child->parent_ = nullptr;
    if (auto* t = child->displayTransform()) t->setParent(nullptr, false);
}

void Component::removeChild(Node* child, bool dispose) {
    if (!child || child->parent_ != this) return;
    unlink(child);
    if (dispose) child->dispose();
}

void Component::removeChildAt(int index, bool dispose) {
    if (Node* c = getChildAt(index)) removeChild(c, dispose);
}

void Component::removeChildren(bool dispose) {
    // Iterates over a copy because each removal erases from children_.
    auto copy = children_;
    for (auto* c : copy) removeChild(c, dispose);
}

Node* Component::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Component::getChildIndex(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] == child) return static_cast<int>(i);
    return -1;
}

void Component::setChildIndex(Node* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    // The index is the child's final place, counted after it has been taken out: moving a to 2 in
    // [a, b, c] leaves [b, c], then [b, c, a].
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == old) return;
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, child);
    placeDisplay(child, index);
}

Node* Component::getChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// Searches depth first: a child's whole subtree is searched before its next sibling, so a deep
// match under the first child wins over a direct second child of that name.
Node* Component::findChild(std::string_view name) const {
    for (auto* c : children_) {
        if (c->name() == name) return c;
        if (auto* comp = dynamic_cast<const Component*>(c))
            if (Node* n = comp->findChild(name)) return n;
    }
    return nullptr;
}

Controller* Component::addController(std::string name, std::vector<std::string> pages, int selected) {
    // Held by unique_ptr, so the returned pointer stays valid when the vector grows.
    controllers_.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
    Controller* c = controllers_.back().get();
    // Zero or an index past the last page is not applied; the controller then keeps the page it
    // was constructed with.
    if (selected > 0 && selected < c->pageCount()) c->setSelectedIndex(selected);
    return c;
}

Controller* Component::getController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* Component::getControllerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[static_cast<size_t>(index)].get();
}

Transition* Component::addTransition(std::string name, float duration) {
    transitions_.push_back(std::make_unique<Transition>(this, std::move(name), duration));
    return transitions_.back().get();
}

Transition* Component::getTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

std::string Component::resourceURL() const { return item_ ? item_->url() : std::string(); }

// Later children lie on top, hence the walk from the back. The bound is checked again at each step
// in case hit() shortens the list. The component itself answers only when it is opaque and no
// child was hit.
Node* Component::hitLocal(engine::Vector2 p) {
    // Topmost child first; children outside the bounds are still hit.
    for (size_t i = children_.size(); i-- > 0;)
        if (i < children_.size())
            if (Node* n = children_[i]->hit(p)) return n;
    if (opaque_ && containsLocal(p)) return this;
    return nullptr;
}

void Component::dispose() {
    if (isDisposed()) return;
    // Transitions are stopped while the children still exist.
    for (auto& t : transitions_) t->stop(false);
    // A copy, so that the loop holds even if a child's disposal changes children_.
    auto copy = children_;
    for (auto* c : copy) c->dispose();
    Node::dispose();
}

void Component::constructFromResource() {
    if (!item_) return;
    const auto& d = item_->desc;
    setSize(item_->width, item_->height);
    setPivot(item_->pivotX, item_->pivotY, item_->pivotAsAnchor);
    opaque_ = item_->opaque;
    // Must be given item_->desc itself, not a copy: setup() compares addresses to recognise the
    // item's own description. It comes after the item's defaults, so an "opaque" key in the
    // description overrides item_->opaque.
    setup(d);
    buildChildren(d.value("children", nlohmann::json::array()));
}

void Component::setup(const nlohmann::json& j) {
    Node::setup(j);
    if (!j.is_object()) return;
    opaque_ = j.value("opaque", opaque_);
    batching_ = j.value("batching", batching_);
    // Controllers and transitions come with the item; an inline component (no item)
    // takes them, and its children, from its own entry.
    bool own = item_ == nullptr || &j == &item_->desc;
    // A component with an item can also be set up from another entry, such as the one placing it
    // in a parent. Stopping here keeps that entry from adding controllers and transitions on top
    // of the item's.
    if (!own) return;
    for (auto& c : j.value("controllers", nlohmann::json::array())) {
        std::vector<std::string> pages;
        for (auto& p : c.value("pages", nlohmann::json::array())) pages.push_back(p.get<std::string>());
        addController(c.value("name", ""), std::move(pages), c.value("selected", 0));
    }
    for (auto& t : j.value("transitions", nlohmann::json::array()))
        addTransition(t.value("name", ""), t.value("duration", 0.0f));
    // With an item, constructFromResource() builds the children after this returns; building them
    // here too would double them.
    if (item_ == nullptr && j.contains("children")) buildChildren(j["children"]);
}

// Works in passes: first all children are made and added, then groups and display gears are
// connected. An entry may therefore name a group that stands later in the list.
void Component::buildChildren(const nlohmann::json& list) {
    if (!list.is_array()) return;
    // Relative item references resolve in the package being built.
    std::string pkg = item_ && item_->owner ? item_->owner->name() : ObjectFactory::contextPackage();
    // Declared before the loop so that it covers every buildChild() call; an inline component has
    // no item and takes its package from contextPackage().
    ObjectFactory::PackageScope scope(pkg);
    // Entries that yield no child are skipped, so positions in the list and in children_ can
    // differ; the pairs keep each node with its entry. The pointers refer into list, which
    // outlives the call.
    std::vector<std::pair<Node*, const nlohmann::json*>> built;
    for (auto& entry : list) {
        Node* child = ObjectFactory::buildChild(entry, pkg);
        if (!child) continue;
        addChild(child);
        built.emplace_back(child, &entry);
    }
    // Groups and display gears name siblings and controllers of this component.
    for (auto& [child, entry] : built) {
        if (auto g = entry->find("group"); g != entry->end() && g->is_string()) {
            if (auto* grp = dynamic_cast<Group*>(getChild(g->get<std::string>()))) child->setGroup(grp);
            else engine::Log::warning("ui: no group " + g->get<std::string>() + " for " + child->name());
        }
        if (auto d = entry->find("display"); d != entry->end() && d->is_object()) {
            std::string cname = d->value("controller", "");
            Controller* c = getController(cname);
            // An unknown controller costs the child only its display gear; the child and its group
            // stay.
            if (!c) {
                engine::Log::warning("ui: no controller " + cname + " for " + child->name());
                continue;
            }
            std::vector<int> pages;
            // Pages may be given by index or by name, even mixed: [0, "open"] becomes 0 and the
            // index of "open". Other types are dropped.
            for (auto& p : d->value("pages", nlohmann::json::array())) {
                if (p.is_number_integer()) pages.push_back(p.get<int>());
                else if (p.is_string()) pages.push_back(c->pageIndex(p.get<std::string>()));
            }
            child->setDisplayGear(c, std::move(pages));
        }
    }
    // Groups are fitted last, once every child has its group, because a group can come before its
    // members in the list.
    for (auto& [child, entry] : built)
        if (auto* grp = dynamic_cast<Group*>(child)) grp->fitToMembers();
}

}  // namespace ui
