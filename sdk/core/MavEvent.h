#pragma once
// One event dispatched on the SDK event bus, and the callback holder that listeners
// register (the holder's identity is what the bus compares for duplicates).
#include <any>
#include <functional>
#include <memory>
#include <string>

class MavEvent {
public:
    using CallBack = std::function<void(MavEvent&)>;

    class MavEventCallBack {
    public:
        explicit MavEventCallBack(CallBack cb) : callBack(std::move(cb)) {}
        void onCall(MavEvent& e) const {
            if (callBack) callBack(e);
        }
        CallBack callBack;
    };

    static constexpr int PRIORITY_ONE = 1;
    static constexpr int PRIORITY_TWO = 2;
    static constexpr int PRIORITY_NONE = -1;
    static constexpr int PRIORITY_DISABLE = -2;
    static constexpr const char* TEST_EVENT1 = "eventTest1";
    static constexpr const char* TEST_EVENT2 = "eventTest2";
    static constexpr const char* TEST_EVENT3 = "eventTest3";
    static constexpr const char* MC_SHOW_GAME_SDK_COMMUNICATIONS = "eventMcShowGameSdkCommunications";
    static inline const std::string MODULE_CLOSE_ADV = "eventModuleCloseAdv";

    MavEvent(std::string eventName, std::any param) : eventName_(std::move(eventName)), param_(std::move(param)) {}

    const std::string& eventName() const { return eventName_; }
    const std::any& param() const { return param_; }
    const std::any& eventParam() const { return eventParam_; }
    bool isStopDispacth() const { return isStopDispacth_; }

    void stopDispatch() { isStopDispacth_ = true; }
    // An empty value is ignored; otherwise it is kept and, unless bDonotStop, the event stops.
    void setReturnValue(std::any value, bool bDonotStop = false) {
        if (!value.has_value()) return;
        returnValue_ = std::move(value);
        if (!bDonotStop) stopDispatch();
    }
    const std::any& getReturnValue() const { return returnValue_; }

    // A new holder for a callback.
    static std::shared_ptr<MavEventCallBack> holder(CallBack cb) {
        return std::make_shared<MavEventCallBack>(std::move(cb));
    }

private:
    std::string eventName_;
    bool isStopDispacth_ = false;
    std::any eventParam_;
    std::any returnValue_;
    std::any param_;
};

// One registration on the bus.
class MavEventListener {
public:
    MavEventListener(std::string eventName, int priority, bool isOnce,
                     std::shared_ptr<MavEvent::MavEventCallBack> callBack)
        : eventName_(std::move(eventName)), priority_(priority), callBack_(std::move(callBack)), bOnce_(isOnce) {}

    const std::string& eventName() const { return eventName_; }
    int priority() const { return priority_; }
    const std::shared_ptr<MavEvent::MavEventCallBack>& callBack() const { return callBack_; }
    bool isOnce() const { return bOnce_; }

    bool isCall = false;  // a one-shot listener that has run

private:
    std::string eventName_;
    int priority_;
    std::shared_ptr<MavEvent::MavEventCallBack> callBack_;
    bool bOnce_;
};
