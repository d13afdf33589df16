#pragma once
// Our own platform side for builds and tests without a phone: a platform class registered
// as "com.tamrook.common.MavVorlaBridge" with the two static methods the platform-side
// back end relies on. "setReceiver" stores the object and method for replies;
// "receiveFromVorla" records the command text and sends each reply of the responder to
// the receiver as a message, which the engine delivers on the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/JavaInterop.h"

class MavVorlaBridgeStandIn : public engine::JavaClassImpl {
public:
    // Reply texts for one command text (none for a command without an answer).
    using Responder = std::function<std::vector<std::string>(const std::string& cmd)>;

    // Registers a new stand-in under the platform class name and returns it.
    static std::shared_ptr<MavVorlaBridgeStandIn> install(Responder responder = nullptr);

    std::string callStatic(const std::string& method, const std::vector<std::string>& args) override;

    Responder responder;
    std::vector<std::string> commands;   // every command text received, in order
    std::string receiverObject;          // from setReceiver
    std::string receiverMethod;
    int setReceiverCalls = 0;
};
