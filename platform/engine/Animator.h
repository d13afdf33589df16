#pragma once
// Animators: named states on layer 0, each a clip with a length in seconds, a loop flag,
// a speed, an optional follow-up state (entered when a non-looping clip ends) and
// animation events at clip times (seconds).
//
//   - play(name) switches the current state at once; without a normalised time it starts
//     the state from its beginning unless that state is already current (then it goes
//     on); play(name, 0, t) always jumps to normalised time t.
//   - crossFade(name, d) starts a transition of d times the current clip's length; the
//     current state stays the old one until the transition ends, then the new state
//     (which ran from the start of the transition) becomes current. Without a current
//     state, or with d <= 0, it switches at once.
//   - Time: the frame's game delta (or real delta in UnscaledTime mode) times `speed`
//     times the state's speed; a tiny speed holds a pose.
//   - Animation events fire once each time the clip passes their time (every loop of a
//     looping clip, an event at 0 included when a state starts) and are delivered to
//     onAnimationEvent of every component on the animator's object.
//   - Enabling the animator (also by activating its object) enters the default state
//     and restores the parameter defaults, unless keepStateOnDisable is set.
// Every play and cross-fade request is recorded (the latest kRequestRecord kept).
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "platform/engine/AnimatorBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldExtras.h"

namespace engine {

struct AnimationEventDef {
    float time = 0;  // seconds into the clip
    std::string function;
    static const FieldList& fieldList();
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::string next;  // entered when a non-looping clip ends; empty: stay on the last frame
    std::vector<AnimationEventDef> events;
    std::vector<std::string> behaviours;  // registered StateMachineBehaviour names
    static const FieldList& fieldList();
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array names{"Normal", "UnscaledTime"};
};
template <>
struct FieldTraits<AnimatorUpdateMode> : EnumFieldTraits<AnimatorUpdateMode> {};

struct AnimatorStateInfo {
    std::string name;  // empty when there is no such state
    float length = 0;
    float normalizedTime = 0;  // keeps counting over loops
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

struct AnimatorRequest {
    enum class Kind { Play, CrossFade } kind = Kind::Play;
    std::string state;
    float value = 0;  // normalised time of a play (-1: none given), duration of a cross-fade
    int64_t frame = 0;
};

class Animator : public Component {
public:
    static constexpr size_t kRequestRecord = 64;

    std::vector<AnimatorStateDef> states;
    std::string defaultState;  // empty: the first state
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;
    std::map<std::string, float> floats;  // parameter defaults
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;

    AnimatorStateDef& addState(std::string name, float length, bool loop, std::string next = {});
    void addEvent(std::string_view state, float time, std::string function);
    bool hasState(std::string_view name) const { return find(name) >= 0; }

    void play(std::string_view name, int layer = -1, float normalizedTime = -1);
    void crossFade(std::string_view name, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void crossFadeInFixedTime(std::string_view name, float seconds, int layer = -1, float fixedTimeOffset = 0);

    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo getNextAnimatorStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    bool isCurrentState(std::string_view name) const { return getCurrentAnimatorStateInfo().isName(name); }

    void setFloat(const std::string& name, float v) { params_.floats[name] = v; }
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int v) { params_.ints[name] = v; }
    int getInteger(const std::string& name) const;
    void setBool(const std::string& name, bool v) { params_.bools[name] = v; }
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name) { params_.triggers[name] = true; }
    void resetTrigger(const std::string& name) { params_.triggers[name] = false; }
    bool isTriggerSet(const std::string& name) const;

    // Delivers an animation event now, as a clip would.
    void fireEvent(const std::string& function);
    // Advances by dt seconds of animator time (before speed); the frame update calls it.
    void advance(float dt);

    const std::deque<AnimatorRequest>& requests() const { return requests_; }
    int playCount() const { return playCount_; }
    int crossFadeCount() const { return crossFadeCount_; }
    int64_t eventsFired() const { return eventsFired_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    const FieldList* templateFields() const override;
    // The behaviour instances of a state (made on first use); empty for an unknown state.
    const std::vector<std::unique_ptr<StateMachineBehaviour>>& behavioursOf(std::string_view state);

private:
    struct Run {
        int state = -1;
        float time = 0;  // seconds into the clip, counting over loops
        bool fresh = true;
    };
    struct Params {
        std::map<std::string, float> floats;
        std::map<std::string, int> ints;
        std::map<std::string, bool> bools;
        std::map<std::string, bool> triggers;
    };
    int find(std::string_view name) const;
    int findOrWarn(std::string_view name, const char* op) const;
    bool layerOk(int layer, const char* op) const;
    float lengthOf(int state) const;
    AnimatorStateInfo infoOf(const Run& r) const;
    void advanceRun(Run& r, float d, std::vector<std::string>& fired);
    void record(AnimatorRequest::Kind kind, std::string_view state, float value);
    void enterDefault();
    void sortEvents();
    // Makes r current, with exit and enter callbacks when it is a fresh run.
    void setCurrent(const Run& r);
    std::vector<std::unique_ptr<StateMachineBehaviour>>& behaviours(int state);
    template <class F>
    void eachBehaviour(int state, F f);

    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<bool> behavioursMade_;
    Run cur_, next_;
    bool transitioning_ = false;
    float transDuration_ = 0, transElapsed_ = 0;
    Params params_;
    std::deque<AnimatorRequest> requests_;
    int playCount_ = 0, crossFadeCount_ = 0;
    int64_t eventsFired_ = 0;
};

}  // namespace engine
