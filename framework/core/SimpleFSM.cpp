/*
 * Runs one named state at a time and switches by comparing two names: setNextState() records a
 * target and its data, and checkNextState() leaves the old state, then enters the new one.
 * updateState() makes a pending switch first and then executes the current state. Callables are
 * copied out of the map before they run, because a callback may replace or remove its own state.
 */
#include "framework/core/SimpleFSM.h"

#include "platform/engine/Log.h"

const StateFun::Enter StateFun::EmptyFunc = [](const std::any&) {};
const StateFun::Execute StateFun::EmptyFunc2 = [](float) {};
const StateFun::Leave StateFun::EmptyFunc3 = [] {};
// Must stay below the three shared callables: its constructor copies them, and these statics are
// initialised in the order they are written.
const StateFun SimpleFSM::EmptyState{};

SimpleFSM::SimpleFSM(bool bSwitchStateImm)
    : _nextStateName(ST_NONE), _currentStateName(ST_NONE), _bSwitchStateImm(bSwitchStateImm) {
    _states[ST_NONE] = EmptyState;
}

void SimpleFSM::registerState(const std::string& stateName, StateFun::Enter enter, StateFun::Execute execute,
                              StateFun::Leave leave) {
    if (_states.count(stateName)) engine::Log::warning("警告] FSMObject.registerState state override!" + stateName);
    _states[stateName] = StateFun(std::move(enter), std::move(execute), std::move(leave));
}

void SimpleFSM::removeState(const std::string& stateName) { _states.erase(stateName); }

void SimpleFSM::setNextState(const std::string& stateName, std::any stateData) {
    // A leave callback cannot redirect the switch under way; an enter callback can, as the flag is
    // cleared by then.
    if (_isSwitchingState) {
        engine::Log::warning("FSM.setNextState[" + _nextStateName + " is busy.");
        return;
    }
    if (!_states.count(stateName)) {
        engine::Log::warning("FSM.setNextState[" + stateName + " is not exist.");
        return;
    }
    _nextStateName = stateName;
    _stateData = std::move(stateData);
    if (_bSwitchStateImm) checkNextState();
}

void SimpleFSM::checkNextState() {
    if (_nextStateName == _currentStateName) return;
    _isSwitchingState = true;
    if (auto it = _states.find(_currentStateName); it != _states.end()) {
        StateFun::Leave leave = it->second.leave;  // the state may be replaced by its own leave
        leave();
    }
    _isSwitchingState = false;
    // Taken out before enter runs, since enter may call setNextState() and store data for the
    // following switch.
    std::any data = std::move(_stateData);
    _stateData.reset();
    _lastStateName = _currentStateName;
    _currentStateName = _nextStateName;
    if (auto it = _states.find(_currentStateName); it != _states.end()) {
        StateFun::Enter enter = it->second.enter;
        enter(data);
    }
}

void SimpleFSM::updateState(float dt) {
    if (destroyed) return;
    if (_nextStateName != _currentStateName) checkNextState();
    // The names differ here when enter asked for another state without an immediate switch;
    // execute then waits for a later update.
    if (_currentStateName == _nextStateName) {
        if (auto it = _states.find(_currentStateName); it != _states.end()) {
            StateFun::Execute execute = it->second.execute;
            execute(dt);
        }
    }
}

void SimpleFSM::dispose() {
    destroyed = true;
    _states.clear();
}
