#include "game/channel/SdkBridge.h"

#include <array>
#include <typeinfo>

#include "framework/core/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace {

const bool kReset = engine::StaticReset::add("SdkBridge", [] { SdkBridge::reset(); });

// Replies the SDK side sends that have no handler in the game: what the in-process core
// and the platform side answer besides the registered replies, and the default answers
// to commands that no channel module handles.
constexpr std::array<std::string_view, 20> kKnownUnhandled{
    "/c/rewardAdvResult",
    "/c/closeAdvResult",
    "/c/closeNativeAdvResult",
    "/c/postVastrelResult",
    "/c/getAdvStateResult",
    "/c/lifeCycle",
    "/c/userLoginResult",
    "/c/userIsLoginResult",
    "/c/followOfficialAccountResult",
    "/c/getFollowOfficialAccountStateResult",
    "/c/checkTimeChangeResult",
    "/c/phoneVibrateResult",
    "/c/openAdvancedSettingResult",
    "/c/exitGameResult",
    "/c/openShareResult",
    "/c/jumpLeisureSubjectResult",
    "/c/useCdkeyResult",
    "/c/openPayResult",
    "/c/addGameToMyFavoriteResult",
    "/c/navigateLaunchRewardSceneResult",
};

std::string excerpt(bool masked, std::string_view text) {
    if (masked) return "(" + std::to_string(text.size()) + " bytes, masked)";
    return SdkStruct::cutForLog(text);
}

}  // namespace

std::string SdkBridge::MSG_STRUCT::toJsonText() const {
    return "{\"cmd\":" + SdkStruct::dumpJson(engine::Json(cmd)) + ",\"data\":" + data + "}";
}

std::unordered_map<std::string, std::unique_ptr<SdkBridge::ParserBase>>& SdkBridge::callbacks() {
    static std::unordered_map<std::string, std::unique_ptr<ParserBase>> map;
    return map;
}

std::vector<std::string>& SdkBridge::registrationOrder() {
    static std::vector<std::string> order;
    return order;
}

bool SdkBridge::isKnownUnhandled(std::string_view cmd) {
    for (auto name : kKnownUnhandled)
        if (name == cmd) return true;
    return false;
}

void SdkBridge::init() {
    if (Inst) return;
    auto* go = engine::GameObject::create("SdkBridge");
    go->setPersistent(true);
    Inst = go->addComponent<SdkBridge>();
    MavSdkMiddleware::responeCallBack = [](const std::string& text) { recieveFromSdk(text); };
    MavSdkMiddleware::initMavsdk();
}

bool SdkBridge::isAllowStartGame() { return MavSdkMiddleware::isAllowStartGame; }

void SdkBridge::sendToSdk(const std::string& cmd, std::nullptr_t) {
    sendText(cmd, [] { return std::string("null"); });
}

void SdkBridge::sendToSdk(const std::string& cmd, const engine::Json& data) {
    sendText(cmd, [&] { return SdkStruct::dumpJson(data); });
}

void SdkBridge::sendText(const std::string& cmd, const std::function<std::string()>& data) {
    try {
        MSG_STRUCT msg(cmd);
        msg.data = data();
        MavSdkMiddleware::request(msg.toJsonText(), nullptr);
    } catch (const std::exception& e) {
        engine::Log::error("SDKBridge.sendToSdk [" + cmd + "] failed: " + forLog(cmd, e.what()));
    }
}

std::string SdkBridge::forLog(const std::string& cmd, std::string_view text) {
    return excerpt(MavSdkManager::isSecretBearing(cmd), text);
}

void SdkBridge::logParseFailure(const std::string& cmd, const std::string& text, const std::exception& e) {
    engine::Log::error(Format::format("解析[{0}]失败", forLog(cmd, text)));
    engine::Log::error(forLog(cmd, e.what()));
}

void SdkBridge::recieveFromSdk(const std::string& jsonStr) {
    engine::Json msg;
    try {
        msg = engine::parseLimitedJson<engine::Json>(jsonStr);
    } catch (const std::exception& e) {
        // Without a readable "cmd", a text that names a reply carrying secrets is masked whole.
        bool masked = MavSdkManager::mentionsSecretBearing(jsonStr);
        engine::Log::error("解析sdk消息失败:" + excerpt(masked, e.what()));
        engine::Log::error(excerpt(masked, jsonStr));
        return;
    }
    if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
        engine::Log::error("SDKBridge.recieveFromSdk:消息没有cmd字段.");
        return;
    }
    if (!msg.contains("data") || msg["data"].is_null()) {
        engine::Log::error("SDKBridge.recieveFromSdk:消息没有data字段.");
        return;
    }
    const std::string cmd = msg["cmd"].get<std::string>();
    auto it = callbacks().find(cmd);
    if (it == callbacks().end()) {
        if (isKnownUnhandled(cmd))
            engine::Log::info("SDKBridge.recieveFromSdk: no handler wanted for " + cmd);
        else
            engine::Log::warning("SDKBridge.recieveFromSdk can't find callback with cmd: " + cmd);
        return;
    }
    ParserBase* parser = it->second.get();
    try {
        parser->parse(SdkStruct::dumpJson(msg["data"]));
    } catch (const std::exception& e) {
        engine::Log::error(Format::format("执行cmd:[{0}]异常", cmd));
        engine::Log::error(forLog(cmd, e.what()));
        engine::Log::error(std::string("exception type: ") + typeid(e).name());
    } catch (...) {
        engine::Log::error(Format::format("执行cmd:[{0}]异常", cmd));
        engine::Log::error("unknown exception");
    }
}

void SdkBridge::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void SdkBridge::reset() {
    Inst = nullptr;
    callbacks().clear();
    registrationOrder().clear();
}
