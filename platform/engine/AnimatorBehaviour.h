#pragma once
// Animator state behaviours: classes registered by name that an animator state lists in
// its "behaviours" field. The animator makes one instance per listed name and state and
// calls it: onStateEnter when the state becomes current, onStateUpdate and onStateMove
// every advance while it is current, onStateExit when another state replaces it, and
// onStateExit then onStateMachineExit when the animator is disabled with it current.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void onStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void onStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void onStateMove(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void onStateMachineExit(Animator& animator, int stateMachinePathHash) {
        (void)animator, (void)stateMachinePathHash;
    }
};

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static bool add(const std::string& name, Factory factory);
    // Null (logged) for a name nobody registered.
    static std::unique_ptr<StateMachineBehaviour> create(const std::string& name);
};

}  // namespace engine

// Registers a behaviour class under its own name. Use once, in the class's .cpp file.
#define ENGINE_REGISTER_STATE_BEHAVIOUR(Type)                                                              \
    static const bool engine_behaviour_registered_##Type = ::engine::StateBehaviourRegistry::add(          \
        #Type, []() -> std::unique_ptr<::engine::StateMachineBehaviour> { return std::make_unique<Type>(); })
