/*
 * Keeps callbacks in a table under generated keys and runs them when a JSON message names one.
 * Registration passes through add(), which creates the scene object if needed; messages enter at
 * receiveMessage() and are parsed, looked up and checked in recieveFromJS(). A message that fails
 * a check is logged and dropped, and its callback stays registered.
 */
#include "sdk/core/MavJSBridge.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavTools.h"

namespace {
const bool kReset = engine::StaticReset::add("MavJSBridge", [] { MavJSBridge::Instance.reset(); });

// Number kinds are not converted: 3 fits Integer and 3.5 fits Float.
bool matches(MavJSBridge::Kind kind, const MavJson& v) {
    switch (kind) {
        case MavJSBridge::Kind::Text: return v.is_string();
        case MavJSBridge::Kind::Integer: return v.is_number_integer();
        case MavJSBridge::Kind::Float: return v.is_number_float();
        case MavJSBridge::Kind::Boolean: return v.is_boolean();
    }
    return false;
}
}  // namespace

void MavJSBridge::startWork() {
    MavLog::logInfo(TAG, "startWork");
    if (Instance) return;
    engine::GameObject* obj = engine::GameObject::create(OBJECT_NAME);
    obj->setPersistent(true);
    Instance = obj->addComponent<MavJSBridge>();
}

std::string MavJSBridge::add(std::vector<Kind> params, std::function<void(const std::vector<MavJson>&)> action,
                             bool allTime) {
    // Must come first, since the next line dereferences Instance.
    startWork();
    MavJSBridge& self = *Instance;
    // Raised before use, so the first key ends in 1. Removal never lowers it, so an instance does
    // not hand out a key twice.
    ++self.code;
    std::string key = KEY_PREFIX + std::to_string(self.code);
    self.callBackDic[key] = JSBridgeItem{key, allTime, std::move(params), std::move(action)};
    return key;
}

void MavJSBridge::removeCallback(const std::string& key) {
    if (Instance) Instance->callBackDic.erase(key);
}

void MavJSBridge::recieveFromJS(const std::string& jsonStr) {
    // Empty input becomes an object without a key and ends in the warning below.
    MavJson j = MavOutsideJson::read(jsonStr.empty() ? "{}" : jsonStr, "recieveFromJS");
    std::string key = MavTools::getStringValue(j, "key", "");
    auto it = callBackDic.find(key);
    if (key.empty() || it == callBackDic.end()) {
        MavLog::logWarning(TAG, "recieveFromJS not contain key:" + key);
        return;
    }
    const MavJson* values = MavTools::GetJsonData(j, "values");
    if (!values || !values->is_array()) {
        MavLog::logWarning(TAG, "recieveFromJS values:" + key);
        return;
    }
    std::vector<MavJson> args;
    for (auto& v : *values) {
        if (v.is_object() || v.is_array()) {
            MavLog::logWarning(TAG, "args type not matching:" + v.dump());
            return;
        }
        args.push_back(v);
    }
    const JSBridgeItem& item = it->second;
    if (args.size() != item.params.size()) {
        MavLog::logWarning(TAG, "args size not matching:" + key);
        return;
    }
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].is_null() && !matches(item.params[i], args[i])) {
            MavLog::logWarning(TAG, "args type not matching:" + (args[i].is_string() ? args[i].get<std::string>() : args[i].dump()));
            return;
        }
    // Copied because erasing destroys the entry that item refers to. Erasing before the call means
    // a one-shot callback cannot be reached again from inside itself.
    auto action = item.action;
    if (!item.allTime) callBackDic.erase(it);
    if (action) action(args);
}

// True means the method name was known, even when the message itself was dropped.
bool MavJSBridge::receiveMessage(const std::string& method, const std::string& arg) {
    if (method != "recieveFromJS") return false;
    recieveFromJS(arg);
    return true;
}
