#pragma once
// A named-state machine: states with enter (taking the state data), execute (taking the
// frame time) and leave callables; the next state is entered at the next update, or at
// once when the machine switches immediately.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct StateFun {
    using Enter = std::function<void(const std::any&)>;
    using Execute = std::function<void(float)>;
    using Leave = std::function<void()>;

    static const Enter EmptyFunc;
    static const Execute EmptyFunc2;
    static const Leave EmptyFunc3;

    StateFun() : StateFun(nullptr, nullptr, nullptr) {}
    // A missing callable is replaced by a shared one that does nothing.
    StateFun(Enter e, Execute x, Leave l)
        : enter(e ? std::move(e) : EmptyFunc), execute(x ? std::move(x) : EmptyFunc2), leave(l ? std::move(l) : EmptyFunc3) {}

    Enter enter;
    Execute execute;
    Leave leave;
};

class SimpleFSM {
public:
    static constexpr const char* ST_NONE = "None";
    static const StateFun EmptyState;

    explicit SimpleFSM(bool bSwitchStateImm = false);

    void registerState(const std::string& stateName, StateFun::Enter enter, StateFun::Execute execute,
                       StateFun::Leave leave);
    void removeState(const std::string& stateName);
    void setNextState(const std::string& stateName, std::any stateData = {});
    void updateState(float dt);
    const std::string& getState() const { return _currentStateName; }
    const std::string& getLastState() const { return _lastStateName; }
    void dispose();
    bool isDestroyed() const { return destroyed; }

    int32_t fsmObjectId = 0;

private:
    void checkNextState();

    bool destroyed = false;
    std::map<std::string, StateFun> _states;
    std::string _nextStateName;
    std::string _currentStateName;
    std::string _lastStateName;
    bool _isSwitchingState = false;
    std::any _stateData;
    bool _bSwitchStateImm = false;
};
