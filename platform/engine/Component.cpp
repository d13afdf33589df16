/*
 * Turns changes of a component's enabled flag into onEnable and onDisable calls, and forwards
 * transform and routine requests to the owning object and its host. The enableNotified_ flag keeps
 * the two hooks alternating, so a repeated notice does nothing.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Taken before the flag changes, since the hooks answer a transition.
    bool was = isActiveAndEnabled();
    enabled_ = on;
    if (on && owner_) owner_->host()->startCheck_ = true;  // it may now start
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (!was && isActiveAndEnabled()) notifyEnable();
    if (was && !isActiveAndEnabled()) notifyDisable();
}

void Component::notifyEnable() {
    if (enableNotified_) return;
    // Set before the hook, so a setEnabled(false) inside onEnable still reaches onDisable.
    enableNotified_ = true;
    onEnable();
}

void Component::notifyDisable() {
    if (!enableNotified_) return;
    enableNotified_ = false;
    onDisable();
}

std::string Component::typeName() const { return ComponentRegistry::nameOf(*this); }

int Component::startRoutine(Routine routine) { return owner_->host()->routines().start(this, std::move(routine)); }
void Component::stopRoutine(int id) { owner_->host()->routines().stop(id); }
void Component::stopAllRoutines() { owner_->host()->routines().stopAll(this); }

}  // namespace engine
