#pragma once
// Particle systems: play state and time only (no particles). play() starts a stopped
// system from time 0 and resumes a paused one; simulate(t, withChildren, restart) moves
// the time (from 0 when restarting) and leaves the system paused, so "simulate(0, true,
// true) then play()" restarts it from the beginning. A non-looping system stops by itself
// once its duration has passed. Deactivating the object stops it; playOnAwake plays it
// at every enable. Plays, stops and simulations are written to the WorldRecord as
// "particle.play", "particle.stop", "particle.simulate" with the object's name.
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

class ParticleSystemRenderer;

// A value of the main module given as a constant, a curve, two curves or two constants;
// only the constants are kept (curves are not evaluated headless).
struct MinMaxCurve {
    enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
    Mode mode = Mode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
};
const char* minMaxCurveModeName(MinMaxCurve::Mode mode);

class ParticleSystem : public Component {
public:
    // Lifetime of each particle at its birth (template fields "startLifetime",
    // "startLifetimeMode" 0..3, "startLifetimeMin", "startLifetimeMax").
    MinMaxCurve startLifetime{MinMaxCurve::Mode::Constant, 5, 0, 5};
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    void simulate(float t, bool withChildren = true, bool restart = true);
    // simulate(0, true, true) and play(): from the beginning.
    void restart(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing && isActiveAndEnabled(); }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    float time() const { return time_; }
    void setTime(float t) { time_ = t < 0 ? 0 : t; }
    int playCount() const { return playCount_; }

    // The renderer on the same object; one is added when missing.
    ParticleSystemRenderer& renderer();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    const FieldList* templateFields() const override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void each(bool withChildren, F f);
    void playSelf();
    void stopSelf();

    State state_ = State::Stopped;
    float time_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
