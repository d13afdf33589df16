/*
 * Hands a text message to the components of a named object, either queued for the main thread or
 * at once; both ways end in the same lookup.
 */
#include "platform/engine/Messages.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace engine {

void Messages::send(std::string objectName, std::string method, std::string arg) {
    // The closure owns its strings, since the caller's may be gone by the time it runs. The result
    // of deliver() is dropped, so a failed send shows only in the log.
    MainThread::post([objectName = std::move(objectName), method = std::move(method), arg = std::move(arg)] {
        deliver(objectName, method, arg);
    });
}

bool Messages::deliver(const std::string& objectName, const std::string& method, const std::string& arg) {
    GameObject* obj = GameObject::find(objectName);
    if (!obj) {
        Log::warning("SendMessage: no object named " + objectName + " for " + method);
        return false;
    }
    bool taken = false;
    for (auto* c : obj->getComponents<Component>()) {
        auto* receiver = dynamic_cast<MessageReceiver*>(c);
        // The loop goes on after a receiver accepts, so several components can take one message.
        if (receiver && c->alive() && receiver->receiveMessage(method, arg)) taken = true;
    }
    if (!taken) Log::warning("SendMessage " + method + " has no receiver on " + objectName);
    return taken;
}

}  // namespace engine
