/*
 * Simulates a channel for the game and stores its data. OnInitModule fills in the shared channel
 * information and registers one listener per command; a listener takes the event, builds a JSON
 * answer from its data and the module's fields, and sends it through reply(). The recording, cloud
 * data and time-check answers depend on earlier commands. The storage hooks work apart from the
 * commands: text goes to the engine's preferences, bytes to files_.
 */
#include "sdk/core/MavModuleDemo.h"

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Preferences.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavChoiceDialog.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTools.h"

namespace {

using Cmd = MavConstant::MavCmd;
// Used by on() unless a command names its own priority.
constexpr int kPriority = 1000;

// Returns a reference into the event, or to a shared null value when the parameter is not a
// MavJson. Use it only while the event lives.
const MavJson& dataOf(const MavEvent& e) {
    static const MavJson none;
    const MavJson* d = std::any_cast<MavJson>(&e.param());
    return d ? *d : none;
}

// The request's text under key, "" when missing or not a text.
std::string str(const MavJson& data, const char* key) {
    const MavJson* v = MavTools::GetJsonData(data, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The request's value under key as it came, null when missing.
MavJson raw(const MavJson& data, const char* key) {
    const MavJson* v = MavTools::GetJsonData(data, key);
    return v ? *v : MavJson();
}

// Builds the usual success answer with the number 1 as code. The extra pairs are assigned last, so
// a pair named "code" or "msg" would replace the default.
MavJson ok(std::initializer_list<std::pair<const char*, MavJson>> more) {
    MavJson d = MavJson::object();
    d["code"] = 1;
    d["msg"] = "成功";
    for (auto& [k, v] : more) d[k] = v;
    return d;
}

void reply(const char* cmd, const MavJson& data, bool lineUp = true) { MavSdkManager::SendMsgToGame(cmd, data, lineUp); }

}  // namespace

void MavModuleDemo::OnInitModule() {
    MavLog::logInfo(TAG, "OnInitModule");
    // Goes straight to the engine log, so the warning appears even while the MavLog switch is off.
    engine::Log::warning(MavLog::BASE_TAG + TAG + MavLog::TAG_SPLIT +
                         "demo channel loaded: purchases and advertisements are answered with success");
    MavChannelInfo& c = MavChannelInfo::channelInfo();
    // One configured name, or "demo" without one, serves as both app and channel name.
    std::string name = MavConfig::getStringValue("s_sdk_channel_name", "demo");
    c.appName = name;
    c.channelName = name;
    c.isLoginEnabled = c.isSupportLaunchReward = c.isShareEnabled = c.isSupportRecordShare = c.isPayEnabled = true;
    c.isSupportVibrate = c.isSupportOpenUrl = c.isSupportFollowOfficialAccount = c.isSupportFavoriteGuide = true;
    c.isSupportInstallShortcut = true;
    registerCommands();
}

void MavModuleDemo::registerCommands() {
    // shared_from_this needs a module already owned by a shared_ptr, which create<T>() ensures.
    // The listeners hold only a weak pointer, so registering them does not keep the module alive.
    std::weak_ptr<MavModuleDemo> weak = std::static_pointer_cast<MavModuleDemo>(shared_from_this());
    auto on = [weak](const char* cmd, std::function<void(MavModuleDemo&, const MavJson&)> fn, int priority = kPriority) {
        MavSDKEventDispatcher::getInstance().addEventListener(
            cmd, priority, MavEvent::holder([weak, fn = std::move(fn)](MavEvent& e) {
                auto self = weak.lock();
                // A listener whose module is gone returns before stopDispatch, leaving the event
                // to other listeners.
                if (!self) return;
                e.stopDispatch();
                fn(*self, dataOf(e));
            }));
    };

    on(Cmd::CMD_OPEN_ADV, [](MavModuleDemo&, const MavJson& d) {
        MavJson advId = raw(d, "advId");
        // An empty or non-text tag falls back to the advId with its JSON type kept: advId 12
        // without a tag gives tag 12, not "12".
        MavJson tag = str(d, "tag").empty() ? advId : MavJson(str(d, "tag"));
        reply(Cmd::RECMD_OPENADV_RESULT, ok({{"advId", advId}, {"tag", tag}, {"userData", str(d, "userData")},
                                             {"type", str(d, "type")}, {"rewardType", str(d, "rewardType")}}));
        // One open command produces two messages, first the open result and then the reward
        // result.
        reply(Cmd::RECMD_REWARDADV_RESULT, ok({{"advId", advId}, {"tag", tag}, {"userData", str(d, "userData")}}));
    });
    for (auto [cmd, result] : {std::pair{Cmd::CMD_CLOSE_ADV, Cmd::RECMD_CLOSEADV_RESULT},
                               std::pair{Cmd::CMD_CLOSE_NATIVE_ADV, Cmd::RECMD_CLOSENATIVEADV_RESULT},
                               std::pair{Cmd::CMD_CLICK_NATIVE_ADV, Cmd::RECMD_CLICKNATIVEADV_RESULT}}) {
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const char* name = result;
        on(cmd, [name](MavModuleDemo&, const MavJson& d) {
            reply(name, ok({{"advId", raw(d, "advId")}, {"userData", str(d, "userData")}}));
        });
    }
    on(Cmd::CMD_USER_IS_LOGIN, [](MavModuleDemo& self, const MavJson&) {
        std::string id = self.userIsLogin ? "demo_channelUserId" : "";
        // The code is the text "1" or "0" here, unlike the number used by ok(). Without a login
        // the id is empty, and that empty id is also stored in the channel information.
        reply(Cmd::RECMD_USERISLOGIN_RESULT, {{"code", self.userIsLogin ? "1" : "0"}, {"channelUserId", id}});
        MavChannelInfo::channelInfo().setChannelUserId(id);
    });
    on(Cmd::CMD_USER_LOGIN, [](MavModuleDemo&, const MavJson&) {
        reply(Cmd::RECMD_USERLOGIN_RESULT, {{"code", "1"}});
        MavChannelInfo::channelInfo().setChannelUserId("demo_channelUserId");
    });
    on(Cmd::CMD_OPEN_SHARE, [](MavModuleDemo&, const MavJson& d) {
        reply(Cmd::RECMD_SHARE_RESULT, ok({{"userData", str(d, "userData")}}));
    });
    on(Cmd::CMD_OPEN_PAY, [](MavModuleDemo&, const MavJson& d) {
        reply(Cmd::RECMD_OPENPAY_RESULT, ok({{"payId", str(d, "payId")}, {"userData", str(d, "userData")}}));
    });
    on(Cmd::CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE, [](MavModuleDemo& self, const MavJson& d) {
        // Type 1 stands for a followed account and 2 for one that is not.
        reply(Cmd::RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT,
              {{"code", 1}, {"type", self.followOfficialAccountState ? 1 : 2}, {"userData", str(d, "userData")}});
    });
    on(Cmd::CMD_FOLLOW_OFFICIAL_ACCOUNT, [](MavModuleDemo&, const MavJson& d) {
        reply(Cmd::RECMD_FOLLOWOFFICIALACCOUNT_RESULT, {{"code", 1}, {"type", str(d, "type")}, {"userData", str(d, "userData")}});
    });
    on(Cmd::CMD_INSTALL_SHORTCUT, [](MavModuleDemo&, const MavJson& d) {
        reply(Cmd::RECMD_INSTALLSHORTCUT_RESULT, ok({{"userData", str(d, "userData")}}));
        // Stored as JSON text because CMD_GET_SHORTCUT_STATE parses it and looks for result "1".
        MavStorageManager::setStorage(SHORTCUT_KEY, R"({"result":"1"})");
    });
    on(Cmd::CMD_GET_SHORTCUT_STATE, [](MavModuleDemo&, const MavJson&) {
        MavJson stored = MavOutsideJson::read(MavStorageManager::getStorage(SHORTCUT_KEY, ""), SHORTCUT_KEY);
        bool installed = MavTools::getStringValue(stored, "result", "") == "1";
        // State 3 is sent only when the stored result is "1"; a missing or different record gives
        // 1.
        reply(Cmd::RECMD_GET_INSTALLSHORTCUT_STATE_RESULT, {{"state", installed ? 3 : 1}, {"bHasPrompt", false}});
    });
    on(Cmd::CMD_RECORDER_GAME_VIDEO, [](MavModuleDemo& self, const MavJson& d) {
        reply(Cmd::RECMD_RECORDERGAMEVIDEO_RESULT, self.recorderAnswer(d));
    });
    on(Cmd::CMD_SHARE_GAME_VIDEO, [](MavModuleDemo&, const MavJson& d) {
        reply(Cmd::RECMD_SAHREGAMEVIDEO_RESULT, ok({{"userData", str(d, "userData")}}));
    });
    on(Cmd::CMD_POST_VASTREL, [](MavModuleDemo&, const MavJson&) {
        reply(Cmd::RECMD_POSTVASTREL_RESULT, {{"code", 1}, {"msg", "success"}});
    });
    // Reports every requested id with state 1. Ids become object keys, so the number 7 turns into
    // "7", and a missing or non-array advIds gives an empty object.
    on(Cmd::CMD_GET_ADV_STATE, [](MavModuleDemo&, const MavJson& d) {
        MavJson states = MavJson::object();
        if (const MavJson* ids = MavTools::GetJsonData(d, "advIds"); ids && ids->is_array())
            for (auto& id : *ids) states[id.is_string() ? id.get<std::string>() : id.dump()] = 1;
        reply(Cmd::RECMD_GETADVSTATE_RESULT, {{"states", states}, {"userData", str(d, "userData")}});
    });
    on(Cmd::CMD_GET_CLOUD_STORAGE, [](MavModuleDemo& self, const MavJson& d) {
        // The cloud commands pass false for lineUp, where the other replies use the default of
        // true.
        reply(Cmd::RECMD_GET_CLOUD_STORAGE_RESULT, ok({{"userData", str(d, "userData")}, {"data", self.cloudData}}), false);
    });
    on(Cmd::CMD_SET_CLOUD_STORAGE, [](MavModuleDemo& self, const MavJson& d) {
        // Kept in memory only. Data that is not a text is stored as an empty string.
        self.cloudData = str(d, "data");
        reply(Cmd::RECMD_SET_CLOUD_STORAGE_RESULT, ok({{"userData", str(d, "userData")}}), false);
    });
    on(Cmd::CMD_CHECK_TIME_CHANGE, [](MavModuleDemo& self, const MavJson&) {
        ++self.checkNum;
        int64_t now = MavTools::GetTimeStamp();
        // The first three checks report no change. From the fourth on, the server time is set
        // 400000 behind, beyond the limit of 300000: with now at 1000000 the game receives 600000.
        bool changed = self.checkNum > 3;
        reply(Cmd::RECMD_CHECK_TIME_CHANGE,
              {{"bChange", changed}, {"serverTime", changed ? now - 400000 : now}, {"timeDeferenceLimit", 300000}});
    });
    on(
        Cmd::CMD_CHECK_LAUNCH_REWARD,
        [](MavModuleDemo& self, const MavJson&) {
            auto dialog = std::make_shared<MavChoiceDialog>(std::string("模拟进入侧边栏"), std::string("模拟是否返回发奖"),
                                                            std::string("取消"), std::string("确认"));
            // The callbacks hold the dialog weakly; a shared pointer in callbacks that the dialog
            // itself keeps would form a cycle and never free it.
            std::weak_ptr<MavChoiceDialog> weakDialog = dialog;
            dialog->Show(
                [weakDialog] {
                    if (auto d = weakDialog.lock()) d->Dismiss();
                    // Only this first callback sends the launch reward; the second one just
                    // dismisses the dialog.
                    reply(Cmd::CMD_LAUNCH_REWARD_RESULT, MavJson::object());
                },
                [weakDialog] {
                    if (auto d = weakDialog.lock()) d->Dismiss();
                });
            // Keeps the dialog alive after the handler returns. A new request replaces the
            // previous one.
            self.launchRewardDialog = dialog;
        },
        MavEvent::PRIORITY_ONE);
}

// Maps the action to a code: start 1, pause 2, resume 3, finished recording 4. An unknown action,
// or a stop with an unsuitable length, gives 0. Only start and stop touch the stored times, so a
// pause counts towards the length.
MavJson MavModuleDemo::recorderAnswer(const MavJson& d) {
    std::string action = str(d, "action");
    std::string type = str(d, "type");
    (void)MavTools::getBoolValue(d, "isRecordVoice", true);
    (void)MavTools::getIntValue(d, "durationTime", 300);
    int code = 0;
    std::string msg = "模拟失败";
    int64_t now = MavTools::GetTimeStamp();
    if (action == "start") {
        recordStartTime = now;
        code = 1;
        msg = "模拟成功";
    } else if (action == "pause") {
        code = 2;
        msg = "模拟成功";
    } else if (action == "resume") {
        code = 3;
        msg = "模拟成功";
    } else if (action == "stop") {
        recordStopTime = now;
        int64_t length = recordStopTime - recordStartTime;
        MavLog::logInfo(TAG, "录屏时长：" + std::to_string(length));
        bool longType = type == "2";
        // Type "2" needs at least 15000, other types 3000, and both bounds are inclusive. Start at
        // 10000 and stop at 22000 gives 12000: code 4 for type "1", but code 0 for type "2".
        int64_t min = longType ? 15000 : 3000;
        if (length >= min && length <= 300000) {
            code = 4;
            msg = "录屏完成";
        } else {
            code = 0;
            msg = longType ? "录屏时间不得低于15s或超过300s" : "录屏时间不得低于3s或超过300s";
        }
    }
    return {{"code", code}, {"msg", msg}, {"action", action}, {"type", type}};
}

// ---------------------------------------------------------------- storage

std::optional<std::string> MavModuleDemo::hook_getStorage(const std::string& key) {
    // Tells a key that was never stored, nullopt, from one that holds an empty text.
    if (!engine::Preferences::hasKey(key)) return std::nullopt;
    return engine::Preferences::getString(key);
}

bool MavModuleDemo::hook_setStorage(const std::string& key, const std::string& data) {
    // Written with the frame's other changes; false while the store cannot write.
    engine::Preferences::setString(key, data);
    return !engine::Preferences::writeFailing();
}

// Calls back before returning, and a missing file arrives as an empty text.
void MavModuleDemo::hook_readFile(const std::string& file, const TextCallback& callback) {
    std::string text = engine::Preferences::getString(file, "");
    if (callback) callback(text);
}

bool MavModuleDemo::hook_writeFile(const std::string& file, const std::string& data) {
    // A game file (the save record) is written at once, so its caller learns the result.
    engine::Preferences::setString(file, data);
    return engine::Preferences::flush();
}

void MavModuleDemo::hook_writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                               std::function<void(bool)> done) {
    // The text goes into the store, made when the store's file is written in the background.
    engine::Preferences::setStringMadeLater(file, std::move(bytes));
    // The flush follows the registration of the text so that this write includes it; done receives
    // the outcome.
    engine::Preferences::flushInBackground(std::move(done));
}

// The name alone does not tell whether it was written as text or as bytes, so it is removed from
// both stores.
void MavModuleDemo::hook_deleteFile(const std::string& file) {
    engine::Preferences::deleteKey(file);
    files_.hook_deleteFile(file);
}

// A missing file and a failed read both give an empty string rather than nullopt, so the caller
// cannot tell them apart by the result; the failure shows only in the log.
std::optional<std::string> MavModuleDemo::hook_readFileSync(const std::string& file) {
    try {
        return engine::Preferences::getString(file, "");
    } catch (const std::exception& e) {
        MavLog::logError(TAG, std::string("hook_readFileSync err：") + engine::cutForLog(e.what()));
        return std::string();
    }
}

// The byte versions pass straight to files_. Text written under the same name lives in the
// preferences and is not looked up here.
void MavModuleDemo::hook_readFile(const std::string& file, const BytesCallback& callback) {
    files_.hook_readFile(file, callback);
}
bool MavModuleDemo::hook_writeFile(const std::string& file, const MavBytes& data) { return files_.hook_writeFile(file, data); }
std::optional<MavBytes> MavModuleDemo::hook_readFileByteSync(const std::string& file) {
    return files_.hook_readFileByteSync(file);
}
