// The channel features of the channel manager: recording and video share, desktop
// shortcut, exit, share and jumps to other games, ranking, favourites, launch reward,
// share count, analytics, clipboard, vibration and the advanced setting. Gift codes and
// jump rewards are in mgrSdkRewards.cpp, purchases in mgrSdkPay.cpp.
#include "framework/build_config.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStruct.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/ui/Package.h"

using namespace SdkStruct;

namespace {

// Longer than kDebugReplyDelay: the simulated share answers after 1 s instead of 0.5 s.
constexpr float kDebugShareVideoDelay = 1.0f;
constexpr const char* kExitPackage = "main";

}  // namespace

void mgrSdk::resetFeatures() {
    bExitPanelPoped = false;
    cdkPending_ = false;
    pendingPayId_.reset();
    // Advanced, not zeroed: a timer that still holds 3 finds 4 and does nothing. Back at 0, a new
    // purchase could reach 3 again and be ended by the old timer.
    ++payGeneration_;
}

// ---------------------------------------------------------------- recording, video share

void mgrSdk::recordGameVideo(const std::string& action, int32_t durationTime) {
    // Any other action is dropped without a log line, and nothing is sent.
    if (action != RecordVideoAction::Start && action != RecordVideoAction::Stop) return;
    C_recorderGameVideo cmd;
    cmd.action = action;
    cmd.durationTime = static_cast<float>(durationTime);
    SdkBridge::sendToSdk("/c/recorderGameVideo", cmd);
}

void mgrSdk::onRecorderGameVideoResult(const R_recorderGameVideoResult&) {}

void mgrSdk::shareVideo(const std::string& userData, const std::string& videoTag) {
    // Neither refusal sends SDK_VIDEO_SHARE_FAIL: a running recording returns silently, a short
    // one shows only the toast. A recording of exactly minRecordTime is accepted.
    if (mgrVideoRecorder::isStartRecording) return;
    if (mgrVideoRecorder::lastRecordVideoTime < mgrVideoRecorder::minRecordTime) {
        mgrAlert::alertText("视频分享失败");
        engine::Log::info("录屏时长不够!");
        return;
    }
    C_shareGameVideo cmd;
    cmd.userData = userData;
    cmd.videoTag = videoTag;
    SdkBridge::sendToSdk("/c/shareGameVideo", cmd);
    // The status goes back as soon as the command is sent, without waiting for the reply, so a
    // failed share does not restore it.
    mgrVideoRecorder::recordStatus = mgrVideoRecorder::RECORD_STATUS::PRE_RECORD;
    if (build_config::DEBUG_MODE) {
        // debugReply could feed the handler but not show the extra toast, so the result is built
        // by hand here.
        debugLater(kDebugShareVideoDelay, [userData] {
            R_shareGameVideoResult r;
            r.code = 1;
            r.userData = userData;
            onShareGameVideoResult(r);
            mgrAlert::alertText("[debug]:视频分享成功");
        });
    }
}

// Every code but 1 counts as a failure. Listeners receive the userData given to shareVideo, if the
// reply carries it, else an empty text.
void mgrSdk::onShareGameVideoResult(const R_shareGameVideoResult& data) {
    if (data.code == 1) {
        engine::Log::info("分享视频成功");
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_SUC, data.userData.value_or(""));
    } else {
        engine::Log::info("分享视频失败");
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_FAIL, data.userData.value_or(""));
    }
}

// ---------------------------------------------------------------- desktop shortcut

void mgrSdk::installShortcut(const std::string& userData) {
    C_installShortcut cmd;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/installShortcut", cmd);
}

void mgrSdk::onInstallShortcutResult(const R_installShortcutResult& data) {
    // Codes 1 and 2 both count as installed. The flag is saved before the event goes out, so a
    // listener that calls isInstallShortcut already gets true.
    if (data.code == 1 || data.code == 2) {
        FileRecord::setData(RECORD_INSTALL_SHORTCUT, "1");
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, data.userData.value_or(""));
        mgrAlert::alertText("添加桌面成功~");
        return;
    }
    // A failure sends no event, so callers that wait for SDK_INSTALL_SHORTCUT_SUC hear nothing;
    // the saved flag stays as it was.
    engine::Log::warning("添加到桌面失败:" + engine::cutForLog(data.msg.value_or("")));
    mgrAlert::alertText("添加桌面失败~");
}

void mgrSdk::getShortcutState(const std::string& userData) {
    // The query needs only userData, so it borrows the install command's struct; the command name
    // tells the two apart.
    C_installShortcut cmd;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/getShortcutState", cmd);
}

void mgrSdk::onGetShortcutStateResult(const R_getShortcutStateResult& data) {
    // This overwrites the shared capability: any state but 1 switches shortcut support off. It is
    // set before the event so that listeners read the new value.
    db::tez_db::isSupportInstallShortcut = data.state == 1;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, ShortcutState{data.bHasPrompt});
}

bool mgrSdk::isInstallShortcut() {
    // Any non-empty text counts as installed. The answer comes from the save record, not from the
    // channel, so a shortcut removed later still reads as installed.
    auto v = FileRecord::getData(RECORD_INSTALL_SHORTCUT);
    return v && !v->empty();
}

// ---------------------------------------------------------------- exit

void mgrSdk::exitGame() {
    // The channel's own exit is requested directly, with no dialog and none of the conditions
    // below.
    if (db::tez_db::isThirdExit) {
        thirdExitGame();
        return;
    }
    if (bExitPanelPoped || !isChnResult || !ui::Packages::isLoaded(kExitPackage)) return;
    // Both buttons must clear this flag, or exitGame would keep returning at the check above until
    // a reset. The confirm button clears it too, because thirdExitGame only sends a request and
    // the game may keep running.
    bExitPanelPoped = true;
    mgrAlert::alertDialog(
        std::string("要离开游戏了吗？"),
        [] {
            engine::Log::info("退出游戏");
            thirdExitGame();
            bExitPanelPoped = false;
        },
        [] { bExitPanelPoped = false; });
}

void mgrSdk::thirdExitGame() { SdkBridge::sendToSdk("/c/exitGame"); }

// ---------------------------------------------------------------- share, promotion, jumps

void mgrSdk::share(const std::string& userData) {
    C_openShare cmd;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/openShare", cmd);
    // The debug reply carries code 0, so debug builds go through the SDK_SHARE_FAIL path.
    debugReply(kDebugReplyDelay, 0, userData, &onShareResult);
}

void mgrSdk::onShareResult(const R_shareResult& data) {
    MavEventDispatcher::DispatchEventImm(data.code == 1 ? BASE_MSG::SDK_SHARE_SUC : BASE_MSG::SDK_SHARE_FAIL,
                                         data.userData.value_or(""));
}

bool mgrSdk::canShare() {
    const auto& f = db::tez_db::some_function;
    // The empty test must come before f[0], since the list may have no entries.
    return db::tez_db::isShareEnabled && !f.empty() && f[0] == 1;
}

bool mgrSdk::canRewardJumpOtherGame() {
    const auto& f = db::tez_db::some_function;
    // Index 9 is valid only from 10 entries on; a list of 9 gives false without being read.
    return f.size() >= 10 && f[9] == 1;
}

void mgrSdk::openJump(const std::string& type, int32_t count) {
    C_openJumpGame cmd;
    // The game sends its own GAME_ID here, while jumpOtherGame sends the index of the game to jump
    // to.
    cmd.gameIndex = build_config::GAME_ID;
    cmd.type = type;
    cmd.count = count;
    SdkBridge::sendToSdk("/c/openJump", cmd);
}

void mgrSdk::onOpenJumpResult(const R_openJumpGame& data) {
    if (data.code == 1) {
        // The whole reply is the event's payload, so listeners must read an R_openJumpGame and not
        // a userData text.
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, data);
        return;
    }
    // The two texts are joined before the cut, so the limit applies to both together.
    engine::Log::error("互推列表获取失败：" + engine::cutForLog(data.type.value_or("") + data.msg.value_or("")));
}

void mgrSdk::jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData) {
    engine::Log::info("jumpOtherGame:" + gameIndex);
    C_jumpOtherGame cmd;
    cmd.gameIndex = gameIndex;
    cmd.type = type;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/jumpOtherGame", cmd);
}

void mgrSdk::onJumpOtherGameResult(const R_jumpOtherGameNormal& data) {
    if (data.code == 1) {
        // userData is passed as the reply holds it, without the value_or("") used for shares, so a
        // listener must expect that field's own type. A failure is only logged.
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_SUC, data.userData);
        return;
    }
    engine::Log::info(engine::cutForLog(data.msg.value_or("")));
}

// An empty JSON object goes along as the body, unlike the commands here that are sent by name
// alone.
void mgrSdk::openMoreWonderful() { SdkBridge::sendToSdk("/c/jumpLeisureSubject", engine::Json::object()); }

// ---------------------------------------------------------------- ranking, favourites, launch reward

void mgrSdk::setHeadlineIMRankData(const std::string& value, int32_t dataType, int32_t priority,
                                   const std::string& userData) {
    C_SetHeadlineIMRankData cmd;
    cmd.dataType = dataType;
    cmd.value = value;
    cmd.priority = priority;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/setHeadlineIMRankData", cmd);
    debugReply(kDebugReplyDelay, 1, userData, &onSetHeadlineIMRankDataResult);
}

// The reply is dropped, so a caller cannot learn whether the value was stored.
void mgrSdk::onSetHeadlineIMRankDataResult(const R_SetHeadlineIMRankDataResult&) {}

void mgrSdk::getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                   const std::string& rankTitle, const std::string& relationType, int32_t dataType,
                                   const std::string& userData) {
    C_GetHeadlineIMRankData cmd;
    cmd.rankType = rankType;
    cmd.dataType = dataType;
    cmd.relationType = relationType;
    cmd.suffix = suffix;
    cmd.rankTitle = rankTitle;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/getHeadlineIMRankData", cmd);
    debugReply(kDebugReplyDelay, 1, userData, &onGetHeadlineIMRankDataResult);
}

// No ranking data comes back to the game through this reply; it is ignored whatever its code.
void mgrSdk::onGetHeadlineIMRankDataResult(const R_GetHeadlineIMRankDataResult&) {}

void mgrSdk::AddGameToMyFavorite(const std::string& content, int32_t typeId, const std::string& userData) {
    C_AddGameToMyFavorite cmd;
    cmd.typeId = typeId;
    cmd.content = content;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/addGameToMyFavorite", cmd);
}

void mgrSdk::onAddGameToMyFavoriteResult(const R_AddGameToMyFavoriteResult& data) {
    // The event carries no userData, so a listener cannot tell which call succeeded. A failure
    // leaves neither an event nor a log line.
    if (data.code == 1) MavEventDispatcher::DispatchEvent(BASE_MSG::ADD_FAVORITE_SUCCESS);
}

void mgrSdk::navigateLaunchRewardScene() {
    C_NavigateLaunchRewardScene cmd;
    cmd.userData = "";
    SdkBridge::sendToSdk("/c/navigateLaunchRewardScene", cmd);
}

void mgrSdk::onLaunchRewardResult(const R_LaunchRewardResult&) {
    // Any reply marks the day, whatever it contains. The mark is set before the event is
    // dispatched, so listeners find it in place.
    mgrGame::markDailyNavigateLaunchRewardScene();
    MavEventDispatcher::DispatchEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT);
}

// ---------------------------------------------------------------- share count, analytics, clipboard

void mgrSdk::queryShare() { SdkBridge::sendToSdk("/c/queryShare"); }

void mgrSdk::onQueryShareResultResult(const R_QueryShareResult& data) {
    // The reply is forwarded unchecked, failures included; listeners must judge its content
    // themselves.
    MavEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, data);
}

void mgrSdk::reportEventToThird(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                                const std::string& userData) {
    C_reportEventToThird cmd;
    cmd.eventId = eventId;
    // Attributes are text to text, so callers must turn numbers into strings first.
    cmd.attributes = attributes;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/reportEventToThird", cmd);
}

void mgrSdk::onReportEventToThirdResult(const R_ReportEventToThirdResult&) {}

void mgrSdk::setClipboardData(const std::string& clipboardData, const std::string& userData) {
    C_SetClipboardData cmd;
    cmd.clipboardData = clipboardData;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/setClipboardData", cmd);
}

// Callers get no confirmation that the text reached the clipboard.
void mgrSdk::onSetClipboardDataResult(const R_SetClipboardDataResult&) {}

// ---------------------------------------------------------------- vibration, settings

void mgrSdk::vibrate(const std::string& type, const std::optional<std::string>& intensity,
                     const std::optional<std::string>& userData) {
    C_vibrate cmd;
    cmd.type = type;
    // Only null becomes "light"; an empty text is sent as it is.
    cmd.intensity = intensity.value_or("light");
    // A null userData is sent as JSON null, which keeps it distinct from an empty text.
    cmd.userData = userData ? engine::Json(*userData) : engine::Json();
    SdkBridge::sendToSdk("/c/phoneVibrate", cmd);
}

// The class declares no handler for a reply to this command, so callers learn nothing of the
// outcome.
void mgrSdk::openAdvancedSetting() { SdkBridge::sendToSdk("/c/openAdvancedSetting"); }
