#include "platform/engine/ParticleSystem.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldRecord.h"

namespace engine {
namespace {
void note(ParticleSystem& ps, const char* kind, float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "t=%.2f", t);
    if (auto* h = ps.gameObject()->host()) WorldRecord::of(*h).addEvent(kind, ps.gameObject()->name(), buf);
}
}  // namespace

template <class F>
void ParticleSystem::each(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (auto* ps : gameObject()->getComponentsInChildren<ParticleSystem>(true))
        if (ps == this || ps->gameObject()->activeInHierarchy()) f(*ps);
}

void ParticleSystem::playSelf() {
    if (state_ == State::Playing) return;
    if (state_ == State::Stopped) time_ = 0;
    state_ = State::Playing;
    ++playCount_;
    note(*this, "particle.play", time_);
}

void ParticleSystem::stopSelf() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    note(*this, "particle.stop", time_);
}

void ParticleSystem::play(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) { p.playSelf(); });
}
void ParticleSystem::stop(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) { p.stopSelf(); });
}
void ParticleSystem::pause(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}
void ParticleSystem::clear(bool withChildren) {
    each(withChildren, [](ParticleSystem&) {});  // there are no particles to remove
}
void ParticleSystem::simulate(float t, bool withChildren, bool restart) {
    each(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) p.time_ = 0;
        p.time_ += t < 0 ? 0 : t;
        p.state_ = State::Paused;
        note(p, "particle.simulate", p.time_);
    });
}
void ParticleSystem::restart(bool withChildren) {
    simulate(0, withChildren, true);
    play(withChildren);
}

ParticleSystemRenderer& ParticleSystem::renderer() {
    if (auto* r = gameObject()->getComponent<ParticleSystemRenderer>()) return *r;
    return *gameObject()->addComponent<ParticleSystemRenderer>();
}

void ParticleSystem::onEnable() {
    if (playOnAwake) {
        state_ = State::Stopped;
        playSelf();
    }
}

void ParticleSystem::onDisable() { state_ = State::Stopped; }

void ParticleSystem::update() {
    if (state_ != State::Playing) return;
    time_ += (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulationSpeed;
    if (!loop && time_ >= duration) {
        time_ = duration;
        state_ = State::Stopped;
    }
}

const FieldList* ParticleSystem::templateFields() const {
    static const FieldList f{field("duration", &ParticleSystem::duration), field("loop", &ParticleSystem::loop),
                             field("playOnAwake", &ParticleSystem::playOnAwake),
                             field("simulationSpeed", &ParticleSystem::simulationSpeed),
                             field("useUnscaledTime", &ParticleSystem::useUnscaledTime)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
