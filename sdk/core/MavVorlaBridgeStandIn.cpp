/*
 * Answers the platform class's static calls inside the process: install puts a new object under
 * the class name, and callStatic picks the action by method name and argument count. Replies go
 * out once setReceiver has named a target and a responder is set.
 */
#include "sdk/core/MavVorlaBridgeStandIn.h"

#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "sdk/core/MavAndroidBridge.h"

std::shared_ptr<MavVorlaBridgeStandIn> MavVorlaBridgeStandIn::install(Responder responder) {
    auto standIn = std::make_shared<MavVorlaBridgeStandIn>();
    standIn->responder = std::move(responder);
    engine::JavaClasses::registerClass(MavAndroidBridge::PLATFORM_CLASS, standIn);
    return standIn;
}

std::string MavVorlaBridgeStandIn::callStatic(const std::string& method, const std::vector<std::string>& args) {
    if (method == "setReceiver" && args.size() == 2) {
        receiverObject = args[0];
        receiverMethod = args[1];
        ++setReceiverCalls;
        return {};
    }
    if (method == "receiveFromVorla" && args.size() == 1) {
        commands.push_back(args[0]);
        // The command is already recorded at this point, so it is kept even when no reply can be
        // sent.
        if (!responder || receiverObject.empty()) return {};
        for (auto& reply : responder(args[0])) engine::Messages::send(receiverObject, receiverMethod, reply);
        return {};
    }
    // A known method with a wrong number of arguments ends here too.
    engine::Log::warning("MavVorlaBridge: no static method " + method + " with " + std::to_string(args.size()) +
                         " arguments");
    return {};
}
