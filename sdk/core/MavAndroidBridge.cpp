/*
 * Carries JSON texts between the game and a Java class on Android. Init stores the reply callback
 * and adds the component, whose awake looks up the class and registers this object as the
 * receiver. Outgoing texts use that class, and replies come back through receiveMessage to the
 * stored callback.
 */
#include "sdk/core/MavAndroidBridge.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("MavAndroidBridge", [] { MavAndroidBridge::reset(); });
}  // namespace

void MavAndroidBridge::Init(std::function<void(const std::string&)> resCallback) {
    // A repeated Init is ignored along with its callback; the first one stays until reset.
    if (bInited) return;
    bInited = true;
    // Stored before the component is added, so a reply that follows registration at once finds its
    // callback.
    responeCallback = std::move(resCallback);
    engine::GameObject* obj = engine::GameObject::create(OBJECT_NAME);
    obj->setPersistent(true);
    Inst = obj->addComponent<MavAndroidBridge>();
}

void MavAndroidBridge::awake() {
    if (mavVorlaBridge) {
        engine::Log::error("MavAndroidBridge duplicate create mavVorlaBridge.");
        mavVorlaBridge->dispose();
        mavVorlaBridge.reset();
    }
    mavVorlaBridge = engine::JavaClass::find(PLATFORM_CLASS);
    // Without the class, sendToSdk drops its texts silently.
    if (!mavVorlaBridge) return;
    mavVorlaBridge->callStatic("setReceiver", {OBJECT_NAME, RECEIVER_METHOD});
    engine::Log::info("MavAndroidBridge android inited.");
}

void MavAndroidBridge::sendToSdk(const std::string& jsonStr) {
    if (mavVorlaBridge) mavVorlaBridge->callStatic("receiveFromVorla", {jsonStr});
}

void MavAndroidBridge::android2vorla(const std::string& jsonStr) {
    if (responeCallback) responeCallback(jsonStr);
}

bool MavAndroidBridge::receiveMessage(const std::string& method, const std::string& arg) {
    if (method != RECEIVER_METHOD) return false;
    android2vorla(arg);
    return true;
}

void MavAndroidBridge::reset() {
    bInited = false;
    Inst.reset();
    responeCallback = nullptr;
    mavVorlaBridge.reset();
}
