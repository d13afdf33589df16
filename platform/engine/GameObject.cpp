/*
 * Keeps the active state of a scene tree consistent, finds objects by name or path, attaches
 * components and hands creation and destruction to the Host. An object's own flag and its
 * ancestors' flags combine into a cached hierarchy state, refreshed from the changed object
 * downwards. A change of that state follows one order: collect the enabled components, change and
 * refresh, then have the host activate the tree or disable what was collected.
 */
#include "platform/engine/GameObject.h"

#include <array>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"

namespace engine {

// The host must not be null, because the address of its cast cache is taken here.
GameObject::GameObject(Host* host, std::string name)
    : Object(std::move(name)), host_(host), casts_(&host->casts_), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, GameObject* parent) {
    Host* h = Host::current();
    if (!h) {
        Log::error("GameObject::create without a host");
        return nullptr;
    }
    return h->createObject(std::move(name), parent);
}

// A path splits at its first slash: "a/b/c" tries each active root named "a" and passes "b/c" to
// its transform. An inactive match does not end the search, since a later root may share the name.
// Without a slash, every object of the host is a candidate, not just the roots.
GameObject* GameObject::find(std::string_view nameOrPath) {
    Host* h = Host::current();
    if (!h) return nullptr;
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto* r : h->roots())
            if (r->name() == rootName && r->activeInHierarchy())
                if (auto* t = r->transform().find(nameOrPath.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    for (auto& o : h->objects())
        if (o->alive() && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

// Works top down: the parent's cached state must already be right, and this object's state is
// stored before its children read it.
void GameObject::refreshHierarchyActive() {
    const GameObject* p = parent();
    bool on = activeSelf_ && (!p || p->hierarchyActive_);
    if (on == hierarchyActive_) return;  // descendants follow from this object's state
    hierarchyActive_ = on;
    host_->treeChanged();
    for (auto* c : transform_.children()) c->gameObject()->refreshHierarchyActive();
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_) return;
    bool was = activeInHierarchy();
    // Collected before the flag changes, because afterwards nothing in this tree counts as active.
    // Under an inactive parent both was and now are false, so just the flag is stored.
    auto enabled = was ? host_->enabledComponentsIn(this) : std::vector<Ref<Component>>{};
    activeSelf_ = on;
    refreshHierarchyActive();
    bool now = activeInHierarchy();
    if (!was && now) host_->activateTree(this);
    if (was && !now) host_->disableAll(enabled);
}

std::vector<Ref<Component>> GameObject::beforeParentChange() const {
    return activeInHierarchy() ? host_->enabledComponentsIn(const_cast<GameObject*>(this))
                               : std::vector<Ref<Component>>{};
}

// Reads the cached state without recomputing it, so the refresh must come first. A move between
// two active parents runs neither branch.
void GameObject::afterParentChange(bool wasActiveInHierarchy, const std::vector<Ref<Component>>& enabled) {
    bool now = activeInHierarchy();
    if (!wasActiveInHierarchy && now) host_->activateTree(this);
    if (wasActiveInHierarchy && !now) host_->disableAll(enabled);
}

void GameObject::setLayerRecursively(int layer) {
    layer_ = layer;
    for (auto* c : transform_.children()) c->gameObject()->setLayerRecursively(layer);
}

// One persistent ancestor is enough, so clearing the flag on a child of a persistent object has no
// effect.
bool GameObject::persistent() const {
    for (const GameObject* g = this; g; g = g->parent())
        if (g->persistent_) return true;
    return false;
}

GameObject* GameObject::child(int index) const {
    auto* t = transform_.getChild(index);
    return t ? t->gameObject() : nullptr;
}

// Looks at direct children only and, unlike find, accepts inactive ones.
GameObject* GameObject::childByName(std::string_view name) const {
    for (auto* c : transform_.children())
        if (c->gameObject()->name() == name) return c->gameObject();
    return nullptr;
}

GameObject* GameObject::findInDescendants(std::string_view name) const {
    for (auto* c : transform_.children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (auto* g = c->gameObject()->findInDescendants(name)) return g;
    }
    return nullptr;
}

// The owner is set and the component stored before the host is told, so registration sees a
// component that already belongs to this object.
void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    host_->registerComponent(raw);
}

void destroy(GameObject* obj) {
    if (obj && obj->alive()) obj->host()->destroy(obj, false);
}
// The host is reached through the owner, so a component not yet attached is ignored, as are null
// and dead ones.
void destroy(Component* c) {
    if (c && c->alive() && c->gameObject()) c->gameObject()->host()->destroy(c, false);
}
void destroyImmediate(GameObject* obj) {
    if (obj && obj->alive()) obj->host()->destroy(obj, true);
}
void destroyImmediate(Component* c) {
    if (c && c->alive() && c->gameObject()) c->gameObject()->host()->destroy(c, true);
}

namespace {
constexpr std::array<std::pair<std::string_view, int>, 8> kLayers{{{"Default", 0},
                                                                   {"TransparentFX", 1},
                                                                   {"Ignore Raycast", 2},
                                                                   {"Water", 4},
                                                                   {"UI", 5},
                                                                   {"Ground", 8},
                                                                   {"Body", 9},
                                                                   {"Foot", 10}}};
}

int layerFromName(std::string_view name) {
    for (auto& [n, v] : kLayers)
        if (n == name) return v;
    return -1;
}
// A number without an entry, such as 3, gives an empty string.
std::string layerToName(int layer) {
    for (auto& [n, v] : kLayers)
        if (v == layer) return std::string(n);
    return {};
}

}  // namespace engine
