/*
 * Plays named states on a single layer, with cross-fades, timed events, per-state behaviours and
 * parameters. cur_ is the running state and next_ the target of a cross-fade; both carry a clock
 * in seconds and a fresh flag that marks a run which has not moved yet. play and crossFade set
 * these up, and update drives advance, which moves the clocks, completes a fade or follows the
 * state's next link, calls the behaviours and fires the collected events last. Enabling enters the
 * default state unless a kept state can go on.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
// Lower bound for state lengths, so that a state of length 0 can still be divided by.
constexpr float kMinLength = 1e-4f;
// Bounds the event scan when one step spans very many loops. At a length of 0.0001 s a step of 1 s
// covers 10000 loops; only the first 1001 are scanned, while the clock still moves the full
// second.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

const FieldList& AnimationEventDef::fieldList() {
    static const FieldList f{field("time", &AnimationEventDef::time), field("function", &AnimationEventDef::function)};
    return f;
}

const FieldList& AnimatorStateDef::fieldList() {
    static const FieldList f{field("name", &AnimatorStateDef::name), field("length", &AnimatorStateDef::length),
                             field("loop", &AnimatorStateDef::loop), field("speed", &AnimatorStateDef::speed),
                             field("next", &AnimatorStateDef::next), field("events", &AnimatorStateDef::events),
                             field("behaviours", &AnimatorStateDef::behaviours)};
    return f;
}

namespace {
std::map<std::string, StateBehaviourRegistry::Factory>& behaviourFactories() {
    // A function-local static exists from its first use, so factories can be registered during
    // static initialisation in any file order.
    static std::map<std::string, StateBehaviourRegistry::Factory> f;
    return f;
}
}  // namespace

bool StateBehaviourRegistry::add(const std::string& name, Factory factory) {
    // A second registration under the same name replaces the first. The constant result lets a
    // static initialiser make the call.
    behaviourFactories()[name] = std::move(factory);
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::create(const std::string& name) {
    auto it = behaviourFactories().find(name);
    if (it == behaviourFactories().end()) {
        Log::warning("Animator: state behaviour is not registered: " + name);
        return nullptr;
    }
    return it->second();
}

// Builds a state's behaviours on first use and returns the same list afterwards. An index outside
// the states gets a shared empty list, so callers need no check of their own.
std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::behaviours(int state) {
    static std::vector<std::unique_ptr<StateMachineBehaviour>> none;
    if (state < 0 || state >= static_cast<int>(states.size())) return none;
    const auto n = states.size();
    if (behaviours_.size() < n) behaviours_.resize(n), behavioursMade_.resize(n, false);
    const auto i = static_cast<size_t>(state);
    if (!behavioursMade_[i]) {
        // Set before the creation loop and whatever its outcome, so an unregistered name is warned
        // about once per state, not at each lookup.
        behavioursMade_[i] = true;
        for (const auto& name : states[i].behaviours)
            if (auto b = StateBehaviourRegistry::create(name)) behaviours_[i].push_back(std::move(b));
    }
    return behaviours_[i];
}

const std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::behavioursOf(std::string_view state) {
    return behaviours(find(state));
}

template <class F>
void Animator::eachBehaviour(int state, F f) {
    // A state whose behaviours were made and came to none (the usual case) has nothing to call.
    const auto si = static_cast<size_t>(state);
    if (state >= 0 && si < behavioursMade_.size() && behavioursMade_[si] && behaviours_[si].empty()) return;
    auto& list = behaviours(state);
    if (list.empty()) return;
    // Only the current state has a clock to report; another state is described at time 0. This is
    // why exits are announced before cur_ changes and enters after it.
    const AnimatorStateInfo info = infoOf(Run{state, cur_.state == state ? cur_.time : 0, false});
    for (size_t k = 0; k < list.size(); ++k) f(*list[k], info);
}

void Animator::setCurrent(const Run& r) {
    const int old = cur_.state;
    // A fresh run counts as entering even when the state is the same, so restarting a state sends
    // exit and then enter.
    const bool entering = r.fresh || r.state != old;
    if (entering && old >= 0)
        eachBehaviour(old, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) { b.onStateExit(*this, i, 0); });
    cur_ = r;
    if (entering && r.state >= 0)
        eachBehaviour(r.state,
                      [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) { b.onStateEnter(*this, i, 0); });
}

// Finds or creates the state by name. An existing one gets the new length, loop and next but keeps
// its events, behaviours and speed. The reference points into states, so use it before adding
// another state.
AnimatorStateDef& Animator::addState(std::string name, float length, bool loop, std::string next) {
    int i = find(name);
    if (i < 0) {
        states.push_back({});
        i = static_cast<int>(states.size()) - 1;
    }
    auto& s = states[static_cast<size_t>(i)];
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.next = std::move(next);
    return s;
}

void Animator::addEvent(std::string_view state, float time, std::string function) {
    int i = findOrWarn(state, "addEvent");
    if (i < 0) return;
    states[static_cast<size_t>(i)].events.push_back({time, std::move(function)});
    sortEvents();
}

int Animator::find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Used where a caller names a state; the follow-up of a finished state uses plain find and stays
// silent when the name is unknown.
int Animator::findOrWarn(std::string_view name, const char* op) const {
    int i = find(name);
    if (i < 0)
        Log::warning(std::string("Animator.") + op + ": state could not be found: " + std::string(name) + " (" +
                     (gameObject() ? gameObject()->name() : std::string()) + ")");
    return i;
}

bool Animator::layerOk(int layer, const char* op) const {
    // There is one layer, 0; -1 is accepted as meaning the same.
    if (layer == -1 || layer == 0) return true;
    Log::warning(std::string("Animator.") + op + ": layer " + std::to_string(layer) + " does not exist");
    return false;
}

float Animator::lengthOf(int state) const {
    return std::max(kMinLength, states[static_cast<size_t>(state)].length);
}

void Animator::record(AnimatorRequest::Kind kind, std::string_view state, float value) {
    requests_.push_back({kind, std::string(state), value, Time::frameCount()});
    // Drops the oldest entry beyond kRequestRecord. Requests are recorded before they are checked,
    // so ones with an unknown state or layer appear too.
    if (requests_.size() > kRequestRecord) requests_.pop_front();
}

void Animator::play(std::string_view name, int layer, float normalizedTime) {
    ++playCount_;
    record(AnimatorRequest::Kind::Play, name, normalizedTime);
    if (!layerOk(layer, "play")) return;
    int i = findOrWarn(name, "play");
    if (i < 0) return;
    // Cancels a running cross-fade even when the state itself is already current and simply goes
    // on.
    transitioning_ = false;
    if (normalizedTime < 0 && cur_.state == i) return;  // already playing: go on
    // The start is a fraction of the state's length: 0.5 in a state of 2 s starts at 1 s. A
    // negative value starts at 0.
    setCurrent(Run{i, std::max(0.0f, normalizedTime) * lengthOf(i), true});
}

// Takes the duration as a fraction of the current state's length and the offset as a fraction of
// the target's. From a 2 s state, 0.25 blends for 0.5 s. Until the blend ends cur_ stays the
// current state and the target runs in next_; a new cross-fade replaces that target.
void Animator::crossFade(std::string_view name, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    float seconds = cur_.state >= 0 ? normalizedTransitionDuration * lengthOf(cur_.state) : 0.0f;
    int i = find(name);
    float offset = i >= 0 ? normalizedTimeOffset * lengthOf(i) : 0.0f;
    ++crossFadeCount_;
    record(AnimatorRequest::Kind::CrossFade, name, normalizedTransitionDuration);
    if (!layerOk(layer, "crossFade")) return;
    if (findOrWarn(name, "crossFade") < 0) return;
    Run target{i, std::max(0.0f, offset), true};
    // With nothing to blend from, or no time to do it, the target is entered at once.
    if (cur_.state < 0 || seconds <= 0) {
        transitioning_ = false;
        setCurrent(target);
        return;
    }
    next_ = target;
    transitioning_ = true;
    transDuration_ = seconds;
    transElapsed_ = 0;
}

void Animator::crossFadeInFixedTime(std::string_view name, float seconds, int layer, float fixedTimeOffset) {
    int i = find(name);
    // crossFade multiplies by this same length again, so 0.3 s out of a 1.5 s state goes in as 0.2
    // and comes back as 0.3 s. Without a current state 1 merely avoids a division by nothing.
    float len = cur_.state >= 0 ? lengthOf(cur_.state) : 1.0f;
    float offset = i >= 0 ? fixedTimeOffset / lengthOf(i) : 0.0f;
    crossFade(name, seconds / len, layer, offset);
}

AnimatorStateInfo Animator::infoOf(const Run& r) const {
    AnimatorStateInfo info;
    if (r.state < 0 || r.state >= static_cast<int>(states.size())) return info;
    const auto& s = states[static_cast<size_t>(r.state)];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // Not wrapped for loops: 5 s into a 2 s loop gives 2.5, two full rounds and a half.
    info.normalizedTime = r.time / lengthOf(r.state);
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    return layer == 0 ? infoOf(cur_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    return layer == 0 && transitioning_ ? infoOf(next_) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const { return layer == 0 && transitioning_; }

float Animator::getFloat(const std::string& name) const {
    auto it = params_.floats.find(name);
    // An unknown parameter reads as 0, or false in the getters below, and is not created by the
    // read.
    return it == params_.floats.end() ? 0.0f : it->second;
}
int Animator::getInteger(const std::string& name) const {
    auto it = params_.ints.find(name);
    return it == params_.ints.end() ? 0 : it->second;
}
bool Animator::getBool(const std::string& name) const {
    auto it = params_.bools.find(name);
    return it != params_.bools.end() && it->second;
}
bool Animator::isTriggerSet(const std::string& name) const {
    auto it = params_.triggers.find(name);
    return it != params_.triggers.end() && it->second;
}

void Animator::fireEvent(const std::string& function) {
    ++eventsFired_;
    GameObject* go = gameObject();
    Ref<Animator> self(this);
    // Handlers may add or remove components, switch the object off or destroy it. The count is
    // taken up front, so components added meanwhile miss this event, and the checks are repeated
    // before each call.
    size_t n = go->components().size();
    for (size_t k = 0; k < n; ++k) {
        if (!self || !go->activeInHierarchy() || k >= go->components().size()) return;
        Component* c = go->components()[k].get();
        if (c->alive() && c->awoken()) c->onAnimationEvent(function);
    }
}

// Moves one clock and collects, without calling them, the events passed on the way. The window
// excludes its start and includes its end, so an event on a step boundary fires once; a fresh run
// includes the start too, or events at time 0 would be lost.
void Animator::advanceRun(Run& r, float d, std::vector<std::string>& fired) {
    if (r.state < 0 || d <= 0) return;
    const auto& s = states[static_cast<size_t>(r.state)];
    float len = lengthOf(r.state);
    float t0 = r.time, t1 = t0 + d * s.speed;
    // A state that does not loop stops at its end. The next step then finds no progress and
    // returns, so its last events are not repeated.
    if (!s.loop) t1 = std::min(t1, len);
    if (t1 <= t0) return;
    bool fresh = r.fresh;
    if (s.events.empty()) {
        // nothing to fire: only the clock moves
    } else if (s.loop) {
        auto first = static_cast<int64_t>(std::floor(t0 / len));
        auto last = static_cast<int64_t>(std::floor(t1 / len));
        last = std::min(last, first + kMaxLoopsPerStep);
        for (int64_t k = first; k <= last; ++k)
            for (auto& e : s.events) {
                // Places the event in loop k on the unwrapped clock. With length 2, an event at
                // 0.5 and a step from 1.8 to 2.8, loop 0 gives 0.5, already passed, and loop 1
                // gives 2.5, which fires. Times beyond the length count as the end.
                float te = static_cast<float>(k) * len + Mathf::clamp(e.time, 0, len);
                if ((fresh ? te >= t0 : te > t0) && te <= t1) fired.push_back(e.function);
            }
    } else {
        for (auto& e : s.events) {
            float te = Mathf::clamp(e.time, 0, len);
            if ((fresh ? te >= t0 : te > t0) && te <= t1) fired.push_back(e.function);
        }
    }
    r.time = t1;
    r.fresh = false;
}

void Animator::advance(float dt) {
    float d = dt * speed;
    if (cur_.state < 0 || d <= 0) return;
    if (!transitioning_) {
        // A looping state with no events whose behaviours were made and came to none: only
        // its clock moves, exactly as the general steps below would move it.
        const auto si = static_cast<size_t>(cur_.state);
        const auto& s = states[si];
        if (s.loop && s.events.empty() && si < behavioursMade_.size() && behavioursMade_[si] &&
            behaviours_[si].empty()) {
            const float t0 = cur_.time, t1 = t0 + d * s.speed;
            if (t1 <= t0) return;
            cur_.time = t1;
            cur_.fresh = false;
            return;
        }
    }
    // The full steps, out of line so that the short way above stays light.
    const auto steps = [this, d]() __attribute__((noinline)) {
        std::vector<std::string> fired;
        advanceRun(cur_, d, fired);
        if (transitioning_) {
            // Both clocks run during a blend, so the target arrives with the time it has already
            // played, and events of both states are collected, the current one's first.
            advanceRun(next_, d, fired);
            transElapsed_ += d;
            if (transElapsed_ >= transDuration_) {
                transitioning_ = false;
                // Copied because an exit behaviour may start another cross-fade and overwrite
                // next_. Exit and enter are called directly here: next_ has normally lost its
                // fresh flag by now, so setCurrent would see no change in a fade from a state to
                // itself.
                Run arrived = next_;
                const int old = cur_.state;
                if (old >= 0)
                    eachBehaviour(old, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) {
                        b.onStateExit(*this, i, 0);
                    });
                cur_ = arrived;
                eachBehaviour(cur_.state, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) {
                    b.onStateEnter(*this, i, 0);
                });
            }
        }
        if (!transitioning_ && cur_.state >= 0) {
            const auto& s = states[static_cast<size_t>(cur_.state)];
            // The follow-up starts at 0 and the rest of the step is dropped: at 0.9 of a 1 s
            // state, a step of 0.3 stops at 1 and the 0.2 left over is not passed on. With an
            // unknown next the state rests at its end.
            if (!s.loop && cur_.time >= lengthOf(cur_.state) && !s.next.empty()) {
                int n = find(s.next);
                if (n >= 0) setCurrent(Run{n, 0, true});
            }
        }
        // Runs after the switches above, so the update goes to the state that is current now.
        eachBehaviour(cur_.state, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) {
            b.onStateUpdate(*this, i, 0);
            b.onStateMove(*this, i, 0);
        });
        // Events come last, as their handlers may call play or disable the object. Each one checks
        // again, and the remaining events are dropped once the animator is gone or inactive.
        if (fired.empty()) return;
        Ref<Animator> self(this);
        for (auto& f : fired) {
            if (!self || !gameObject()->activeInHierarchy()) break;
            fireEvent(f);
        }
    };
    steps();
}

void Animator::sortEvents() {
    for (auto& s : states)
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
}

void Animator::enterDefault() {
    transitioning_ = false;
    // An empty name selects the first state. An unknown name, or no states at all, gives -1 and
    // nothing plays.
    int i = defaultState.empty() ? (states.empty() ? -1 : 0) : find(defaultState);
    cur_ = Run{};  // a disable already closed the previous state
    setCurrent(Run{i, 0, true});
    // Parameters go back to their template values, so changes made at run time do not survive a
    // re-entry.
    params_.floats = floats;
    params_.ints = ints;
    params_.bools = bools;
    params_.triggers.clear();
}

void Animator::awake() { sortEvents(); }

void Animator::onEnable() {
    sortEvents();
    // With keepStateOnDisable the animator goes on from the clock it had; onDisable leaves cur_
    // untouched for this.
    if (!keepStateOnDisable || cur_.state < 0) enterDefault();
}

void Animator::onDisable() {
    if (cur_.state < 0) return;
    eachBehaviour(cur_.state, [this](StateMachineBehaviour& b, const AnimatorStateInfo& i) {
        b.onStateExit(*this, i, 0);
        b.onStateMachineExit(*this, 0);
    });
}

void Animator::update() {
    // A delta of 0 makes advance return at once, so a halted clock brings neither behaviour
    // updates nor events.
    advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

const FieldList* Animator::templateFields() const {
    static const FieldList f{field("states", &Animator::states),
                             field("defaultState", &Animator::defaultState),
                             field("speed", &Animator::speed),
                             field("updateMode", &Animator::updateMode),
                             field("keepStateOnDisable", &Animator::keepStateOnDisable),
                             field("floats", &Animator::floats),
                             field("ints", &Animator::ints),
                             field("bools", &Animator::bools)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine
