#pragma once
// Scene objects: a name, an active flag, a layer and tag, a transform and components.
// Every object is owned by the Host it was created in; code keeps Ref<> handles.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/CastCache.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Host;

class GameObject : public Object {
public:
    // Creates an active object in the current host, under the parent when given.
    static GameObject* create(std::string name = "GameObject", GameObject* parent = nullptr);
    // First active object with this name (or "a/b" path from a root), null when none.
    static GameObject* find(std::string_view nameOrPath);

    ~GameObject() override;

    Host* host() const { return host_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierarchyActive_ && alive(); }
    void setActive(bool on);

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void setLayerRecursively(int layer);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // Kept across scene loads.
    bool persistent() const;
    void setPersistent(bool on) { persistent_ = on; }

    // Children
    int childCount() const { return transform_.childCount(); }
    GameObject* child(int index) const;
    GameObject* childByName(std::string_view name) const;
    // Depth first, pre-order, root excluded; first match wins.
    GameObject* findInDescendants(std::string_view name) const;

    // Components
    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = casts_->cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = casts_->cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // First T on this object or its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : transform_.children())
            if (auto* t = c->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    // First T on this object or its ancestors.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent()) {
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (auto* t = g->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Host;
    friend class Component;
    friend class Transform;
    GameObject(Host* host, std::string name);
    // Enable/disable hooks when re-parenting changes the active state.
    std::vector<Ref<Component>> beforeParentChange() const;
    void afterParentChange(bool wasActiveInHierarchy, const std::vector<Ref<Component>>& enabled);
    void attach(std::unique_ptr<Component> c);
    // Recomputes the cached hierarchy state of this object and its descendants.
    void refreshHierarchyActive();
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = casts_->cast<T>(c.get())) out.push_back(t);
        for (auto* ch : transform_.children()) ch->gameObject()->collect<T>(out, includeInactive);
    }

    Host* host_;
    CastCache* casts_;  // the host's
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;  // this object and every ancestor are active
    bool persistent_ = false;
    bool destroyQueued_ = false;
};

// Deferred destruction at the end of the frame.
void destroy(GameObject* obj);
void destroy(Component* c);
// Destruction now: hooks run and handles read null at once.
void destroyImmediate(GameObject* obj);
void destroyImmediate(Component* c);

// Named layers: "Default" 0, "UI" 5, "Ground" 8, "Body" 9, "Foot" 10; -1 when unknown.
int layerFromName(std::string_view name);
std::string layerToName(int layer);

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && alive() && owner_ && owner_->activeInHierarchy();
}

}  // namespace engine
