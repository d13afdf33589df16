/*
 * Keeps a play state and a clock for each particle system and exposes its settings as template
 * fields. The public calls fan out through each() to this system and, on request, those below it,
 * where they change state_ and time_. Each frame update() advances the clock of a playing system
 * and ends a non-looping one at its duration. Explicit plays, stops and simulations that take
 * effect also leave an event in the host's WorldRecord.
 */
#include "platform/engine/ParticleSystem.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldRecord.h"

namespace engine {
namespace {
// Records the clock with two decimals, such as "t=1.25"; an object without a host records nothing.
void note(ParticleSystem& ps, const char* kind, float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "t=%.2f", t);
    if (auto* h = ps.gameObject()->host()) WorldRecord::of(*h).addEvent(kind, ps.gameObject()->name(), buf);
}
}  // namespace

// This system is visited even when its object is inactive; the others are skipped unless active in
// the hierarchy.
template <class F>
void ParticleSystem::each(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (auto* ps : gameObject()->getComponentsInChildren<ParticleSystem>(true))
        if (ps == this || ps->gameObject()->activeInHierarchy()) f(*ps);
}

// A playing system ignores the call, so neither the count nor the record grows. A resume from
// pause keeps time_ but still counts as a play.
void ParticleSystem::playSelf() {
    if (state_ == State::Playing) return;
    if (state_ == State::Stopped) time_ = 0;
    state_ = State::Playing;
    ++playCount_;
    note(*this, "particle.play", time_);
}

// time_ is kept, so time() tells where the system stopped until the next play rewinds it.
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
        // A stopped system must not become paused, or the next play would resume at its old time
        // instead of starting from 0.
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}
void ParticleSystem::clear(bool withChildren) {
    each(withChildren, [](ParticleSystem&) {});  // there are no particles to remove
}
void ParticleSystem::simulate(float t, bool withChildren, bool restart) {
    each(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) p.time_ = 0;
        // t is added as given, without simulationSpeed or a check against duration: from 1.5
        // without restart, simulate(2) gives 3.5. A negative t counts as 0.
        p.time_ += t < 0 ? 0 : t;
        p.state_ = State::Paused;
        note(p, "particle.simulate", p.time_);
    });
}
void ParticleSystem::restart(bool withChildren) {
    // Leaves every visited system paused at 0. Without this step play() would return early for one
    // already playing and its clock would run on.
    simulate(0, withChildren, true);
    play(withChildren);
}

ParticleSystemRenderer& ParticleSystem::renderer() {
    if (auto* r = gameObject()->getComponent<ParticleSystemRenderer>()) return *r;
    return *gameObject()->addComponent<ParticleSystemRenderer>();
}

void ParticleSystem::onEnable() {
    if (playOnAwake) {
        // Set to Stopped first so that playSelf() cannot return early or resume: each enable
        // starts from 0 and records a play, even after a play() made while inactive.
        state_ = State::Stopped;
        playSelf();
    }
}

// Sets the state directly, so unlike stop() this records no event.
void ParticleSystem::onDisable() { state_ = State::Stopped; }

void ParticleSystem::update() {
    if (state_ != State::Playing) return;
    time_ += (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulationSpeed;
    // With duration 5 and time 4.9, a 0.1 s frame at speed 2 reaches 5.1, which is clamped to 5
    // and stopped without an event. A looping system's time is not wrapped and grows past
    // duration.
    if (!loop && time_ >= duration) {
        time_ = duration;
        state_ = State::Stopped;
    }
}

const char* minMaxCurveModeName(MinMaxCurve::Mode mode) {
    switch (mode) {
        case MinMaxCurve::Mode::Constant: return "Constant";
        case MinMaxCurve::Mode::Curve: return "Curve";
        case MinMaxCurve::Mode::TwoCurves: return "TwoCurves";
        case MinMaxCurve::Mode::TwoConstants: return "TwoConstants";
    }
    // Reached when mode holds a number outside the enum, which a cast can produce.
    return "Constant";
}

namespace {
// The start-lifetime curve's members as template fields of the particle system.
template <float MinMaxCurve::*M>
FieldDesc lifetimeField(std::string name) {
    return FieldDesc{std::move(name), "float",
                     [](const void* obj, const FieldContext&) -> Json {
                         return static_cast<const ParticleSystem*>(obj)->startLifetime.*M;
                     },
                     [](void* obj, const Json& j, const FieldContext&) {
                         // A value of the wrong type is refused before anything is written, so the
                         // field keeps its previous value.
                         if (!j.is_number()) return false;
                         static_cast<ParticleSystem*>(obj)->startLifetime.*M = j.get<float>();
                         return true;
                     }};
}

FieldDesc lifetimeModeField() {
    return FieldDesc{"startLifetimeMode", "int32",
                     [](const void* obj, const FieldContext&) -> Json {
                         return static_cast<int>(static_cast<const ParticleSystem*>(obj)->startLifetime.mode);
                     },
                     [](void* obj, const Json& j, const FieldContext&) {
                         if (!j.is_number_integer()) return false;
                         int m = j.get<int>();
                         // Checked before the cast so that mode holds a named enumerator; 4, for
                         // example, is refused and the old mode stays.
                         if (m < 0 || m > 3) return false;
                         static_cast<ParticleSystem*>(obj)->startLifetime.mode = static_cast<MinMaxCurve::Mode>(m);
                         return true;
                     }};
}
}  // namespace

const FieldList* ParticleSystem::templateFields() const {
    // Built once and shared by every instance, which works because the accessors receive the
    // object as an argument.
    static const FieldList f{field("duration", &ParticleSystem::duration), field("loop", &ParticleSystem::loop),
                             field("playOnAwake", &ParticleSystem::playOnAwake),
                             field("simulationSpeed", &ParticleSystem::simulationSpeed),
                             field("useUnscaledTime", &ParticleSystem::useUnscaledTime),
                             lifetimeModeField(),
                             lifetimeField<&MinMaxCurve::constant>("startLifetime"),
                             lifetimeField<&MinMaxCurve::constantMin>("startLifetimeMin"),
                             lifetimeField<&MinMaxCurve::constantMax>("startLifetimeMax")};
    return &f;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
