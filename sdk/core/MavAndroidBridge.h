#pragma once
// The engine side of the platform-side back end: holds the handle to the platform class
// "com.tamrook.common.MavVorlaBridge", sends it command texts through its static
// "receiveFromVorla" and receives its replies through the method "android2vorla" of the
// persistent scene object "MavAndroidBridge".
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/JavaInterop.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Ref.h"

class MavAndroidBridge : public engine::Component, public engine::MessageReceiver {
public:
    static inline const std::string OBJECT_NAME = "MavAndroidBridge";
    static inline const std::string RECEIVER_METHOD = "android2vorla";
    static inline const std::string PLATFORM_CLASS = "com.tamrook.common.MavVorlaBridge";

    static inline bool bInited = false;
    static inline engine::Ref<MavAndroidBridge> Inst;
    static inline std::function<void(const std::string&)> responeCallback;
    static inline std::shared_ptr<engine::JavaClass> mavVorlaBridge;

    // Creates the receiver once; a later call keeps the first reply sink.
    static void Init(std::function<void(const std::string&)> resCallback);
    // Passes the text to the platform class; dropped while there is no handle.
    static void sendToSdk(const std::string& jsonStr);
    // The receiver method: passes the reply text to the sink when one is set.
    void android2vorla(const std::string& jsonStr);

    void awake() override;
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    static void reset();
};
