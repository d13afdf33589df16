// MavSdkManager: command handling, replies, the communication log and the commands the
// manager answers itself.
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTimer.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

namespace {

using Cmd = MavConstant::MavCmd;

const MavJson& dataOf(const MavEvent& e) {
    static const MavJson none;
    const MavJson* data = std::any_cast<MavJson>(&e.param());
    return data ? *data : none;
}

void listen(const std::string& name, std::function<void(MavEvent&, const MavJson&)> fn) {
    MavSDKEventDispatcher::getInstance().addEventListener(
        name, MavEvent::PRIORITY_ONE, MavEvent::holder([fn = std::move(fn)](MavEvent& e) { fn(e, dataOf(e)); }));
}

std::string text(const MavJson& data, const char* key, const std::string& def = "") {
    return MavTools::getStringValue(data, key, def);
}

// The command's value as it came, or "" when missing.
MavJson raw(const MavJson& data, const char* key) {
    const MavJson* v = MavTools::GetJsonData(data, key);
    return v ? *v : MavJson("");
}

MavJson closeAnswer(const MavJson& data) {
    MavJson advId = raw(data, "advId");
    MavJson tag = MavTools::GetJsonData(data, "tag") ? raw(data, "tag") : advId;
    return {{"code", 1}, {"msg", "成功"}, {"advId", advId}, {"tag", tag}, {"userData", raw(data, "userData")}};
}

void maskKey(MavJson& data, const char* key) {
    if (data.is_object() && data.contains(key)) data[key] = "***";
}

}  // namespace

// ---------------------------------------------------------------- requests

void MavSdkManager::JsonAPI(const std::string& requestS) {
    MavLog::logInfo(TAG, "requestS = " + maskSecrets(requestS));
    try {
        MavJson request = engine::parseLimitedJson<MavJson>(requestS);
        if (!request.is_object()) throw std::invalid_argument("not a JSON object");
        if (!request.contains("cmd")) throw std::invalid_argument("key 'cmd' not found");
        if (!request.contains("data")) throw std::invalid_argument("key 'data' not found");
        if (!request["cmd"].is_string()) throw std::invalid_argument("'cmd' is not a text");
        std::string cmd = request["cmd"].get<std::string>();
        if (cmd.rfind("/c/", 0) != 0) {
            MavLog::logWarning(TAG, "refused: not a game command: " + engine::cutForLog(cmd));
            return;
        }
        MavJson data = request["data"];
        MavJson shown = data;
        maskSecretData(cmd, shown);
        MavLog::logInfo(TAG, "cmd = " + cmd + "; data = " + engine::cutForLog(shown.dump()));
        CacheCommunicationLog(requestS);
        if (MavSDKEventDispatcher::getInstance().dispatchEvent(cmd, data)) return;
        MavLog::logWarning(TAG, UNSUPPORTED_MSG);
        SendMsgToGame(cmd + "Result", {{"code", 0}, {"msg", UNSUPPORTED_MSG}}, true);
    } catch (const std::exception& e) {
        bool masked = mentionsSecretBearing(requestS);
        MavLog::logError(TAG, "请求数据不合法: " + (masked ? std::string("(masked)") : engine::cutForLog(e.what())));
    }
}

bool MavSdkManager::isSecretBearing(std::string_view cmd) {
    return cmd == Cmd::CMD_USE_CDKEY || cmd == Cmd::CMD_SET_CLOUD_STORAGE || cmd == Cmd::RECMD_GET_CLOUD_STORAGE_RESULT;
}

bool MavSdkManager::mentionsSecretBearing(std::string_view text) {
    for (std::string_view cmd : {Cmd::CMD_USE_CDKEY, Cmd::CMD_SET_CLOUD_STORAGE, Cmd::RECMD_GET_CLOUD_STORAGE_RESULT})
        if (text.find(cmd) != std::string_view::npos) return true;
    return false;
}

void MavSdkManager::maskSecretData(std::string_view cmd, MavJson& data) {
    if (cmd == Cmd::CMD_USE_CDKEY) maskKey(data, "cdkStr");
    else if (cmd == Cmd::CMD_SET_CLOUD_STORAGE || cmd == Cmd::RECMD_GET_CLOUD_STORAGE_RESULT) maskKey(data, "data");
}

std::string MavSdkManager::maskSecrets(const std::string& text) {
    // A text that cannot be read as a command is masked whole when it names one with secrets.
    auto unreadable = [&] {
        return mentionsSecretBearing(text) ? "(" + std::to_string(text.size()) + " bytes, masked)" : engine::cutForLog(text);
    };
    if (engine::jsonLimitBreach(text)) return unreadable();
    MavJson j = MavJson::parse(text, nullptr, false);
    if (!j.is_object()) return unreadable();
    const MavJson* cmd = MavTools::GetJsonData(j, "cmd");
    if (!cmd || !cmd->is_string() || !j.contains("data")) return engine::cutForLog(text);
    const std::string& name = cmd->get_ref<const std::string&>();
    if (!isSecretBearing(name)) return engine::cutForLog(text);
    maskSecretData(name, j["data"]);
    return engine::cutForLog(j.dump());
}

// ---------------------------------------------------------------- replies

void MavSdkManager::SendMsgToGame(const std::string& cmd, const MavJson& data, bool lineUp) {
    MavJson reply = MavJson::object();
    reply["cmd"] = cmd;
    reply["data"] = data.is_null() ? MavJson::object() : data;
    // Texts taken from outside may hold invalid UTF-8: written replaced, never thrown on.
    std::string text = reply.dump(-1, ' ', false, MavJson::error_handler_t::replace);
    MavLog::logInfo(TAG, "SendMsgToGame:" + maskSecrets(text));
    CacheCommunicationLog(text);
    MavSdkManager& self = Instance();
    if (lineUp) {
        self.responseCacheList.push_back(std::move(text));
        return;
    }
    engine::Ref<MavSdkManager> ref(&self);
    MavTimer::callLater(kDirectReplyDelay, [ref, text] {
        if (ref) ref->deliver(text);
    });
}

void MavSdkManager::deliver(const std::string& text) {
    if (responeCallback) responeCallback(text);
}

void MavSdkManager::pump() {
    if (!isSetVersion) return;
    while (!responseCacheList.empty()) {
        std::string text = std::move(responseCacheList.front());
        responseCacheList.pop_front();
        MavLog::logInfo(TAG, "responseS:" + maskSecrets(text));
        deliver(text);
    }
}

void MavSdkManager::CacheCommunicationLog(const std::string& text) {
    auto& log = Instance().communicationLogList;
    log.push_back({{"time", MavTools::GetTime("yyyy/MM/dd-HH:mm:ss")}, {"log", maskSecrets(text)}});
    while (log.size() > kCommunicationLogLimit) log.pop_front();
}

// ---------------------------------------------------------------- reply data

MavJson MavSdkManager::baseChannelInfo() {
    auto merged = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge);
    MavJson d = MavJson::object();
    d["appName"] = merged->appName;
    d["gameName"] = MavUserDevice::gameName();
    d["gameId"] = MavConfig::getStringValue("s_sdk_tez_game_id", "");
    d["gameLanguage"] = merged->gameLanguage;
    d["channelName"] = merged->channelName;
    d["isShowLicenceInfo"] = MavConfig::getIntValue("i_sdk_licence_info_mode", 0) == 1;
    d["licenceInfo"] = MavConfig::getStringValue("s_sdk_licence_info", "");
    d["isShowAgeLevelInfo"] = MavConfig::getIntValue("i_sdk_age_level_info_mode", 0) == 1;
    d["ageLevelInfo"] = MavConfig::getStringValue("s_sdk_age_level_info", "");
    d["isStartGameByTouch"] = MavConfig::getIntValue("i_sdk_start_game_by_touch", 1) == 1;
    return d;
}

MavJson MavSdkManager::channelInfo(const std::string& tezInfo) {
    auto m = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge);
    MavJson payInfo = MavConfig::GetJsonData("o_sdk_pay_info");
    MavJson d = MavJson::object();
    d["appName"] = m->appName;
    d["cardType"] = m->cardType;
    d["isPayEnabled"] = m->isPayEnabled;
    d["payInfo"] = payInfo.is_null() ? MavJson::object() : payInfo;
    d["isShareEnabled"] = m->isShareEnabled;
    d["isSupportRecordShare"] = m->isSupportRecordShare;
    d["isSupportInstallShortcut"] = m->isSupportInstallShortcut;
    d["isSupportFollowOfficialAccount"] = m->isSupportFollowOfficialAccount;
    d["isSupportFavoriteGuide"] = m->isSupportFavoriteGuide;
    d["isSupportHeadlineImRank"] = m->isSupportHeadlineImRank;
    d["isSupportLaunchReward"] = m->isSupportLaunchReward;
    d["mavsdkVersion"] = MavConfig::getStringValue("s_sdk_version", "");
    d["packageVersion"] = MavConfig::getStringValue("s_sdk_app_version_name", "");
    d["tezChannelId"] = MavTez::tezChannelId();
    d["tezInfo"] = tezInfo;
    d["uuid"] = MavUserDevice::uuid();
    d["gameLanguage"] = m->gameLanguage;
    for (const char* k : {"isThirdExit", "isAbout", "isMoreGame", "isMavMoreGame"}) d[k] = false;
    d["sdcardPath"] = "";
    d["isShowUrlAdIcon"] = false;
    d["cdkChannelId"] = "";
    for (const char* k : {"isJumpLeisureEnabled", "isUseSdkRank", "isSupportClipboardData", "isSupportFindMinigames"})
        d[k] = false;
    d["findMinigamesImageUrl"] = "";
    d["isSupportRecommendationBtn"] = false;
    d["is4399Watermark"] = false;
    d["referenceBannerHeight"] = 0;
    d["channelUserId"] = "";
    d["isNewUser"] = false;
    d["loginDays"] = 0;
    for (const char* k : {"isSupportChannelMoreGameBox", "isSupportChannelBlockAd", "isSupportJumpList",
                          "isSupportSubscribe", "isSupportGridAd", "isSupportVideoRank"})
        d[k] = false;
    d["customerServiceInfo"] = MavJson::array();
    d["isSupportContentSecurityCheck"] = false;
    d["appIdOrPkgName"] = "";
    d["isSupportVibrate"] = m->isSupportVibrate;
    d["isSupportOpenUrl"] = false;
    return d;
}

MavJson MavSdkManager::tezInfo(const std::string& tez) {
    MavJson d = MavJson::object();
    d["isShowUrlAdIcon"] = !MavConfig::getStringValue("s_sdk_adv_h5_url", "").empty();
    d["isMavMoreGame"] = !MavConfig::getStringValue("s_sdk_mav_more_game_url", "").empty();
    d["isSupportJumpList"] = !MavConfig::getStringValue("s_sdk_inner_promotion_data", "").empty();
    d["tezInfo"] = tez;
    return d;
}

// ---------------------------------------------------------------- handlers

void MavSdkManager::registerCoreListeners() {
    engine::Ref<MavSdkManager> ref(this);
    listen(Cmd::CMD_SERVERSION, [ref](MavEvent&, const MavJson&) {
        if (!ref) return;
        ref->isSetVersion = true;
        MavTez::getTrimTezString([ref](const std::string& tez) {
            if (!ref) return;
            SendMsgToGame(Cmd::RECMD_CHANNELINFO_RESULT, channelInfo(tez), true);
            ref->registerAfterVersionListeners();
            if (MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge)->isSupportLaunchReward)
                MavSDKEventDispatcher::getInstance().dispatchEvent(Cmd::CMD_CHECK_LAUNCH_REWARD, MavJson::object());
        });
    });
    listen(Cmd::CMD_POST_VASTREL, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        bool accepted = false;
        if (data.is_array()) {
            std::vector<std::string> values;
            for (auto& v : data) values.push_back(v.is_string() ? v.get<std::string>() : v.dump());
            accepted = MavStatisManager::Instance().postStatisTypeNameData(values);
        }
        SendMsgToGame(Cmd::RECMD_POSTVASTREL_RESULT,
                      accepted ? MavJson{{"code", 1}, {"msg", "success"}} : MavJson{{"code", 0}, {"msg", "failed"}}, true);
    });
    listen(Cmd::CMD_GET_ADV_STATE, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        MavJson states = MavJson::object();
        if (const MavJson* ids = MavTools::GetJsonData(data, "advIds"); ids && ids->is_array())
            for (auto& id : *ids)
                if (id.is_string()) states[id.get<std::string>()] = 1;
        SendMsgToGame(Cmd::RECMD_GETADVSTATE_RESULT, {{"states", states}, {"userData", text(data, "userData")}}, true);
    });
    listen(Cmd::CMD_SDK_ON_GAME_RESUME, [ref](MavEvent&, const MavJson&) {
        if (!ref || ref->isGameShow) return;
        ref->isGameShow = true;
        SendMsgToGame(Cmd::RECMD_LIFECYCLE, {{"lifeCycle", "onGameResume"}}, true);
    });
    listen(Cmd::CMD_SDK_ON_GAME_PAUSE, [ref](MavEvent&, const MavJson&) {
        if (!ref || !ref->isGameShow) return;
        ref->isGameShow = false;
        SendMsgToGame(Cmd::RECMD_LIFECYCLE, {{"lifeCycle", "onGamePause"}}, true);
    });
}

void MavSdkManager::registerAfterVersionListeners() {
    listen(Cmd::CMD_SDK_TEZ_DID_CHANGE, [](MavEvent&, const MavJson&) {
        SendMsgToGame(Cmd::RECMD_TEZINFO_RESULT, tezInfo(MavTez::mergeJsonString()), true);
    });
    listen(Cmd::CMD_OPEN_ADV, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        std::string advId = text(data, "advId");
        MavAdvManager::openAdv(advId, data, [data](MavAdvItem& item) {
            MavLog::logError(TAG, "error:" + item.errStack().dump());
            bool ok = item.state == MavAdvItem::ItemState::success;
            MavJson result = MavJson::object();
            result["code"] = ok ? 1 : 0;
            result["msg"] = ok ? "成功" : "失败";
            result["advId"] = item.advId;
            result["tag"] = item.tag;
            result["userData"] = text(data, "userData");
            if (ok) {
                result["type"] = text(data, "type");
                result["rewardType"] = text(data, "rewardType");
                result["actualShowCount"] = item.actualShowCount;
            }
            SendMsgToGame(Cmd::RECMD_OPENADV_RESULT, result, true);
            if (ok)
                SendMsgToGame(Cmd::RECMD_REWARDADV_RESULT,
                              {{"code", 1}, {"msg", "成功"}, {"advId", item.advId}, {"tag", item.tag},
                               {"actualShowCount", item.actualShowCount}, {"userData", text(data, "userData")}},
                              true);
        });
    });
    listen(Cmd::CMD_CLOSE_ADV, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        MavAdvManager::closeAdv(text(data, "advId"), MavTools::getIntValue(data, "closeType", 0) == 1);
        SendMsgToGame(Cmd::RECMD_CLOSEADV_RESULT, closeAnswer(data), true);
    });
    listen(Cmd::CMD_CLOSE_NATIVE_ADV, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        // The game's record says whether the player closed it.
        MavAdvManager::closeAdv(text(data, "advId"), MavTools::getIntValue(data, "closeType", 0) == 1);
        SendMsgToGame(Cmd::RECMD_CLOSENATIVEADV_RESULT, closeAnswer(data), true);
    });
    listen(Cmd::CMD_CLICK_NATIVE_ADV, [](MavEvent& e, const MavJson& data) {
        e.stopDispatch();
        MavAdvManager::clickAdv(text(data, "advId"));
        SendMsgToGame(Cmd::RECMD_CLICKNATIVEADV_RESULT, closeAnswer(data), true);
    });
}
