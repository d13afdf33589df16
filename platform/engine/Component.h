#pragma once
// Base of every behaviour attached to a scene object. Hooks follow the engine order:
// awake (inside the add call or instantiation when active, else at first activation),
// onEnable each activation, start before the first update, update, lateUpdate,
// onDisable, onDestroy.
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldList;
class Routine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Defined in GameObject.h, which every caller includes.
    inline bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

    // Name under which the class was registered for templates; empty when unregistered.
    std::string typeName() const;
    // Template fields of the class (null when it has none).
    virtual const FieldList* templateFields() const { return nullptr; }

    // Starts a routine hosted by this component; it runs at once up to its first wait
    // and ends when this component is destroyed. Returns its id.
    int startRoutine(Routine routine);
    void stopRoutine(int id);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions only note that the class has none, so the Host stops calling them.
    virtual void update() { baseUpdate_ = true; }
    virtual void lateUpdate() { baseLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collider&) {}
    virtual void onCollisionExit(Collider&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationFocus(bool) {}
    // The immediate-mode GUI pass of the frame (see Gui.h). The base version only notes
    // that the class has none, as update() does.
    virtual void onGUI() { baseGui_ = true; }
    // The editor's validation notice: sent after the component's values were edited
    // (by a tool or a test); nothing in a running game sends it.
    virtual void onValidate() {}
    // Animation events fired by an animator on the same object.
    virtual void onAnimationEvent(const std::string&) {}

private:
    friend class GameObject;
    friend class Host;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyQueued_ = false;
    bool enableNotified_ = false;  // onEnable ran and onDisable has not since
    bool baseUpdate_ = false;      // update() is Component's own (does nothing)
    bool baseLateUpdate_ = false;
    bool baseGui_ = false;
    uint64_t order_ = 0;  // registration order in its host
    void notifyEnable();
    void notifyDisable();
};

}  // namespace engine
