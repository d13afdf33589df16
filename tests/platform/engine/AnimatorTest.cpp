/*
 * Drives an animator built from a JSON template through game frames or direct advance calls, and
 * checks its current state, its normalized time and the callbacks it makes. The fixture gives each
 * test a fresh actor with an event sink on the same object, which stores clip events in the order
 * they fire. Tests of state behaviours build further actors from changed copies of the template.
 * Their behaviours write to one list shared by all instances, so it has to be cleared before a
 * sequence is compared.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimatorBehaviour.h"
#include "platform/engine/Template.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Sits on the animator's own object, where clip events are delivered, and keeps the names without
// times, so order and number are what the tests can compare.
struct EventSink : engine::Component {
    std::vector<std::string> got;
    void onAnimationEvent(const std::string& name) override { got.push_back(name); }
};

// The attack events are listed late one first, so a correct order in the sink proves that they
// fire by time and not by position. Some tests reach states by index (0 idle, 1 run, 3 die), so
// the order of the states must stay. The state "dead" neither loops nor names a follow-up, which
// makes it the place where the machine comes to rest.
const char* kActor = R"({
  "name": "enemy",
  "components": [
    {"type": "Animator", "defaultState": "idle", "floats": {"PlayerAtkSpeed": 1},
     "states": [
       {"name": "idle", "length": 2, "loop": true},
       {"name": "run", "length": 0.5, "loop": true},
       {"name": "attack", "length": 1, "loop": true,
        "events": [{"time": 0.9, "function": "attackComplete"}, {"time": 0.4, "function": "attack"}]},
       {"name": "die", "length": 0.5, "next": "dead"},
       {"name": "dead", "length": 1}
     ]}
  ]
})";

class Animators : public World {
protected:
    // The base set-up runs first, so the world is ready before the actor is instantiated.
    void SetUp() override {
        World::SetUp();
        obj = engine::instantiate(nlohmann::json::parse(kActor));
        anim = obj->getComponent<engine::Animator>();
        sink = obj->addComponent<EventSink>();
    }
    engine::GameObject* obj = nullptr;
    engine::Animator* anim = nullptr;
    EventSink* sink = nullptr;
};

}  // namespace

TEST_F(Animators, LoopingAttackCallsItsEventsOncePerLoop) {
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isCurrentState("idle"));
    EXPECT_FLOAT_EQ(anim->getFloat("PlayerAtkSpeed"), 1);
    frames(1);
    anim->play("attack", 0, 0);
    // Three seconds are three loops of the 1 s clip. The last event is due at 2.9 s, so six calls
    // fit in.
    seconds(3.0f);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"attack", "attackComplete", "attack", "attackComplete", "attack",
                                                   "attackComplete"}));
    // Double speed: twice the blows in the same time.
    sink->got.clear();
    // At speed 2 one second covers two loops, starting near a loop boundary, so the 0.4 s mark is
    // passed twice.
    anim->speed = 2;
    seconds(1.0f);
    EXPECT_EQ(std::count(sink->got.begin(), sink->got.end(), "attack"), 2);
}

TEST_F(Animators, PlaySwitchesAtOnceAndCrossFadeAtTheEndOfItsTransition) {
    frames(1);
    anim->play("run");
    EXPECT_TRUE(anim->isCurrentState("run"));

    // 0.5 of the 0.5 s run clip: 0.25 s of transition.
    anim->crossFade("attack", 0.5f, 0);
    EXPECT_TRUE(anim->isCurrentState("run"));
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_TRUE(anim->getNextAnimatorStateInfo().isName("attack"));
    // 0.2 s is still inside the 0.25 s transition, and the next 0.1 s brings the total to 0.3 s,
    // past its end. Until then the old state counts as the current one and the target is visible
    // only as the next state.
    seconds(0.2f);
    EXPECT_TRUE(anim->isCurrentState("run"));
    seconds(0.1f);
    EXPECT_TRUE(anim->isCurrentState("attack"));
    EXPECT_FALSE(anim->isInTransition());
    // The new state ran from the start of the transition.
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1.5f / 60);

    // play without a time goes on in the current state; with time 0 it restarts.
    seconds(0.2f);
    // Read just before the calls, with no frame in between, so an exact comparison can tell going
    // on from restarting.
    float t = anim->getCurrentAnimatorStateInfo().normalizedTime;
    anim->play("attack");
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo().normalizedTime, t);
    anim->play("attack", 0, 0);
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo().normalizedTime, 0);

    // A play during a cross-fade cancels it.
    anim->crossFade("idle", 0.5f);
    // The target differs from both the running state and the fade's target, so it is clear which
    // request won.
    anim->play("run", 0, 0.5f);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_TRUE(anim->isCurrentState("run"));
    ASSERT_GE(anim->requests().size(), 2u);
    EXPECT_EQ(anim->requests().back().kind, engine::AnimatorRequest::Kind::Play);
    // The fades to attack and to idle both count, including the one that was cancelled: the
    // counter follows requests, not finished transitions.
    EXPECT_EQ(anim->crossFadeCount(), 2);

    // Unknown states change nothing.
    anim->play("fly");
    // An unknown name leaves the running state alone and is reported by a warning that contains
    // it.
    EXPECT_TRUE(anim->isCurrentState("run"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "fly"));
}

TEST_F(Animators, ClockModesSpeedAndFollowUpStates) {
    frames(1);
    engine::Time::setTimeScale(0);
    anim->play("attack", 0, 0);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo().normalizedTime, 0);  // game time stands still
    EXPECT_TRUE(sink->got.empty());
    // Unscaled time runs on although the time scale is still 0. Half a second passes the event at
    // 0.4 s but not the one at 0.9 s, so exactly one call is expected.
    anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    seconds(0.5f);
    EXPECT_EQ(sink->got, std::vector<std::string>{"attack"});
    engine::Time::setTimeScale(1);

    // A tiny speed holds the pose.
    anim->speed = 0.000001f;
    anim->play("attack", 0, 0.25f);
    // Two seconds at this speed add about 0.000002 of a loop, far below the tolerance.
    seconds(2.0f);
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);

    // A non-looping clip hands over to its follow-up state when it ends.
    anim->speed = 1;
    anim->play("die", 0, 0);
    // The clip lasts 0.5 s: after 0.4 s it is still playing, and after 0.6 s in all its follow-up
    // has taken over.
    seconds(0.4f);
    EXPECT_TRUE(anim->isCurrentState("die"));
    seconds(0.2f);
    EXPECT_TRUE(anim->isCurrentState("dead"));
    seconds(2.0f);
    EXPECT_TRUE(anim->isCurrentState("dead"));
    // Two more seconds are longer than the 1 s clip. With no loop and no follow-up, the time stops
    // at exactly 1 instead of counting on.
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo().normalizedTime, 1);
}

TEST_F(Animators, ReactivationRestoresDefaultsAndTestsCanFireEvents) {
    frames(1);
    anim->play("attack", 0, 0);
    anim->setFloat("PlayerAtkSpeed", 3);
    anim->setTrigger("hit");
    EXPECT_TRUE(anim->isTriggerSet("hit"));
    // Switching the object off and on drops the state, the float and the trigger set above: the
    // state goes back to idle and the float from 3 to the 1 given in the template.
    obj->setActive(false);
    obj->setActive(true);
    EXPECT_TRUE(anim->isCurrentState("idle"));
    EXPECT_FLOAT_EQ(anim->getFloat("PlayerAtkSpeed"), 1);
    EXPECT_FALSE(anim->isTriggerSet("hit"));

    // Calls the receiver directly, without any clip having to reach the event's time.
    anim->fireEvent("attack");
    EXPECT_EQ(sink->got, std::vector<std::string>{"attack"});
    // Inactive animators neither advance nor fire.
    anim->play("attack", 0, 0);
    obj->setActive(false);
    seconds(2.0f);
    // Two seconds of the attack clip would have added four events. The single entry is the one
    // fired by hand.
    EXPECT_EQ(sink->got.size(), 1u);
}

namespace {
// Records the callbacks of every instance, in order.
std::vector<std::string> behaviourCalls;
// Writes the kind of callback and the state's name as one string, so a whole sequence can be
// compared as a list of texts.
struct RecordingBehaviour : engine::StateMachineBehaviour {
    void onStateEnter(engine::Animator&, const engine::AnimatorStateInfo& i, int) override {
        behaviourCalls.push_back("enter " + i.name);
    }
    void onStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& i, int) override {
        behaviourCalls.push_back("update " + i.name);
    }
    void onStateMove(engine::Animator&, const engine::AnimatorStateInfo& i, int) override {
        behaviourCalls.push_back("move " + i.name);
    }
    void onStateExit(engine::Animator&, const engine::AnimatorStateInfo& i, int) override {
        behaviourCalls.push_back("exit " + i.name);
    }
    // Leaving the machine comes without state information, so the entry carries no state name.
    void onStateMachineExit(engine::Animator&, int) override { behaviourCalls.push_back("machine exit"); }
};
// Makes the class known by name, which is how the templates below attach it to a state.
ENGINE_REGISTER_STATE_BEHAVIOUR(RecordingBehaviour);
}  // namespace

TEST_F(Animators, StateBehavioursFollowEnterUpdateMoveExitAndTheMachineExitOnDisable) {
    // The list is global and keeps entries from earlier tests in the same process.
    behaviourCalls.clear();
    auto t = nlohmann::json::parse(kActor);
    t["components"][0]["states"][1]["behaviours"] = {"RecordingBehaviour"};
    // Pairs a known name with an unknown one: the unknown one is logged and skipped, while the
    // other still gets attached.
    t["components"][0]["states"][3]["behaviours"] = {"RecordingBehaviour", "NoSuchBehaviour"};
    auto* o = engine::instantiate(t);
    auto* a = o->getComponent<engine::Animator>();
    frames(1);
    EXPECT_TRUE(behaviourCalls.empty());  // idle has none
    a->play("run");
    frames(1);
    EXPECT_EQ(behaviourCalls, (std::vector<std::string>{"enter run", "update run", "move run"}));
    behaviourCalls.clear();
    a->play("die");  // ends into "dead" after 0.5 s
    // 0.6 s outlasts the 0.5 s clip, so the run includes the hand-over to "dead". The old state's
    // exit must come before the new state's enter, and "die" is left exactly once.
    seconds(0.6f);
    ASSERT_GE(behaviourCalls.size(), 3u);
    EXPECT_EQ(behaviourCalls[0], "exit run");
    EXPECT_EQ(behaviourCalls[1], "enter die");
    EXPECT_EQ(std::count(behaviourCalls.begin(), behaviourCalls.end(), "exit die"), 1);
    EXPECT_TRUE(log->contains("NoSuchBehaviour"));
    EXPECT_EQ(a->behavioursOf("die").size(), 1u);

    a->play("run");
    behaviourCalls.clear();
    // Disabling first exits the running state and then the machine. Clearing after play keeps the
    // enter call out of this comparison.
    o->setActive(false);
    EXPECT_EQ(behaviourCalls, (std::vector<std::string>{"exit run", "machine exit"}));
}

// A looping state with nothing to call takes a short way; its twin, whose state has a
// behaviour, takes the full steps. Both clocks must agree bit for bit, also after the
// state gains an event and around a cross-fade.
TEST_F(Animators, LoopingStatesWithNothingToCallKeepTheClockOfTheFullSteps) {
    behaviourCalls.clear();
    auto quiet = nlohmann::json::parse(kActor);
    auto busy = quiet;
    busy["components"][0]["states"][0]["behaviours"] = {"RecordingBehaviour"};
    busy["components"][0]["states"][1]["behaviours"] = {"RecordingBehaviour"};
    auto* qo = engine::instantiate(quiet);
    auto* bo = engine::instantiate(busy);
    auto* q = qo->getComponent<engine::Animator>();
    auto* b = bo->getComponent<engine::Animator>();
    auto* qs = qo->addComponent<EventSink>();
    auto* bs = bo->addComponent<EventSink>();
    frames(1);
    // If the behaviours weren't attached, both animators would take the short way and the
    // comparison would prove nothing.
    ASSERT_FALSE(behaviourCalls.empty()) << "the twin runs the full steps";
    q->speed = b->speed = 1.5f;
    // Compares the bits rather than the float values, so the smallest rounding difference shows,
    // and two equal NaN patterns count as equal although NaN never equals itself as a float.
    const auto clock = [](engine::Animator* a) {
        return std::bit_cast<uint32_t>(a->getCurrentAnimatorStateInfo().normalizedTime);
    };
    // Calls advance directly, which allows step sizes that the frame loop wouldn't deliver, and
    // compares clock, state and events after every step.
    const auto step = [&](float dt) {
        q->advance(dt);
        b->advance(dt);
        EXPECT_EQ(clock(q), clock(b)) << "dt " << dt;
        EXPECT_EQ(q->getCurrentAnimatorStateInfo().name, b->getCurrentAnimatorStateInfo().name);
        EXPECT_EQ(qs->got, bs->got);
    };
    // Covers a zero step, a negative one, one too small to matter much and one across several
    // loops: 3.7 s at speed 1.5 is 5.55 s, or about 2.8 rounds of the 2 s idle clip.
    for (float dt : {0.25f, 0.0f, -0.5f, 0.3f, 3.7f, 1e-9f, 0.016f}) step(dt);

    // An event added to the running state fires the same way in both.
    q->addEvent("idle", 0.1f, "ping");
    b->addEvent("idle", 0.1f, "ping");
    for (float dt : {0.5f, 2.0f, 0.01f}) step(dt);
    EXPECT_FALSE(qs->got.empty());

    // Through a cross-fade into a state without events and on.
    q->crossFade("run", 0.2f);
    b->crossFade("run", 0.2f);
    for (float dt : {0.05f, 0.05f, 0.2f, 0.4f, 1.0f}) step(dt);
    EXPECT_TRUE(q->isCurrentState("run"));

    // Each non-finite step is followed by a normal one, so both ways must also agree on the clock
    // they carry on from afterwards.
    for (float dt : {std::numeric_limits<float>::infinity(), 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f})
        step(dt);
}
