/*
 * Handles a gift-code request from the game's event to the reply. The listener passes the event's
 * data to requestUseCdk, which checks it and sends a GET; readServiceBody interprets the text that
 * comes back, and answer turns the outcome into the message for the game. Failures take the same
 * path as an error handed to the callback. The class keeps no state between requests.
 */
#include "sdk/core/MavModuleCDK.h"

#include "platform/net/Url.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"

namespace {

const std::string kConfigError = "配置错误，请检查配置";
const std::string kNetworkError = "网络请求失败";

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop forever. An empty `from` must not be passed, as it matches everywhere.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Text of a scalar: a string's content, a number's digits.
std::string textOf(const MavJson& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

void MavModuleCDK::OnInitModule() {
    MavSDKEventDispatcher::getInstance().addEventListener(
        MavConstant::MavCmd::CMD_USE_CDKEY, MavEvent::PRIORITY_ONE, MavEvent::holder([](MavEvent& e) {
            e.stopDispatch();
            // The pointer form of any_cast gives null instead of throwing when the event carries
            // another type. The request then runs on a null value and ends in the configuration
            // error.
            const MavJson* data = std::any_cast<MavJson>(&e.param());
            requestUseCdk(data ? *data : MavJson(), answer);
        }));
}

std::string MavModuleCDK::serviceUrl() {
    // A configured but empty address counts as missing and falls through to the host setting.
    if (auto url = MavConfig::getStringValue("s_sdk_cdk_url"); url && !url->empty()) return *url;
    std::string host = MavSettings::host(MavSettings::CDK_HOST);
    return host.empty() ? std::string() : host + SERVICE_PATH;
}

void MavModuleCDK::requestUseCdk(const MavJson& data, Answer action) {
    std::string url = serviceUrl();
    std::string appId = MavConfig::getStringValue("s_sdk_cdk_app_id", "");
    std::string userId = MavTools::getStringValue(data, "userId", "");
    std::string cdkStr = MavTools::getStringValue(data, "cdkStr", "");
    // These checks run before any network use, so a missing code or user id is reported with the
    // same text as a bad address.
    if (url.empty() || appId.empty() || userId.empty() || cdkStr.empty() || !net::Url::parse(url)) {
        action(MavError(0, kConfigError, TAG), MavJson());
        return;
    }
    if (!MavHttp::Inst) {
        action(MavError(0, kNetworkError, TAG), MavJson());
        return;
    }
    MavStringMap params = {{"userId", userId},
                           {"cdkStr", cdkStr},
                           {"appId", appId},
                           {"channelId", MavTez::tezChannelId()},
                           {"platform", "h5"}};
    // The callback holds its own copy of action, because the reply may arrive after this call has
    // returned.
    MavHttp::Inst->GetRequest(url, params, [action](bool ok, const std::string& text) {
        if (!ok) {
            MavLog::logInfo(TAG, "requestUseCdk fail");
            action(MavError(0, text.empty() ? kNetworkError : text, TAG), MavJson());
            return;
        }
        MavLog::logInfo(TAG, "requestUseCdk success");
        readServiceBody(text, action);
    });
}

// Reads the body as it is first and repairs it only when that gives no object. A properly escaped
// list must not be repaired: removing its outer quotes would leave stray backslashes and break it.
void MavModuleCDK::readServiceBody(const std::string& body, const Answer& action) {
    MavJson j = MavOutsideJson::read(body, "gift-code reply");
    if (!j.is_object()) {
        // The service sends its item list unescaped inside a string: "[...]" loses its quotes.
        std::string repaired = body;
        // Turns "message":"[{"id":1}]" into "message":[{"id":1}], which can be parsed.
        replaceAll(repaired, "\"[", "[");
        replaceAll(repaired, "]\"", "]");
        j = MavOutsideJson::read(repaired, "gift-code reply");
    }
    if (!j.is_object()) {
        action(MavError(0, kNetworkError, TAG), MavJson());
        return;
    }
    const MavJson* code = MavTools::GetJsonData(j, "code");
    const MavJson* message = MavTools::GetJsonData(j, "message");
    MavJson items = message ? *message : MavJson();
    // A list that arrived correctly escaped is still a string at this point and is parsed a second
    // time. Text that is not an array stays a string.
    if (items.is_string()) {
        MavJson list = MavOutsideJson::read(items.get_ref<const std::string&>(), "gift-code items");
        if (list.is_array()) items = std::move(list);
    }
    // textOf makes the number 0 and the string "0" equal. Success also needs a message; without
    // one the error text is "result is null" even for code 0.
    if (code && textOf(*code) == "0" && message) {
        action(std::nullopt, items);
        return;
    }
    action(MavError(0, message ? textOf(*message) : "result is null", TAG), MavJson());
}

void MavModuleCDK::answer(const std::optional<MavError>& error, const MavJson& items) {
    MavLog::logInfo(TAG, std::string("isLogin:") + (error ? "false" : "true") + ":" + (error ? "" : items.dump()));
    MavJson reply = MavJson::object();
    // The meaning flips here: the service reports success as 0, the game expects 1.
    reply["code"] = error ? 0 : 1;
    reply["message"] = error ? error->errMsg() : "兑换成功";
    if (!error) reply["data"] = items;
    MavSdkManager::SendMsgToGame(MavConstant::MavCmd::CMD_USE_CDKEY, reply, true);
}
