// Declared ahead: the channel features of the channel manager and their replies. The
// replies are registered at creation; until the features are built each is only logged,
// and vibrate and exitGame are recorded in `calls`.
#include "game/channel/mgrSdk.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStructCommands.h"
#include "platform/engine/Log.h"

using namespace SdkStruct;

namespace {
void later(const char* reply, int32_t code) {
    engine::Log::info(std::string("mgrSdk: ") + reply + " code:" + std::to_string(code));
}
}  // namespace

void mgrSdk::vibrate(const std::string& type, const std::optional<std::string>& intensity,
                     const std::optional<std::string>& userData) {
    calls.push_back({"/c/phoneVibrate", {type, intensity.value_or("light"), userData.value_or("")}});
}

void mgrSdk::exitGame() { calls.push_back({"exitGame", {}}); }

// Replies that nothing acts on.
void mgrSdk::onRecorderGameVideoResult(const R_recorderGameVideoResult&) {}
void mgrSdk::onSetHeadlineIMRankDataResult(const R_SetHeadlineIMRankDataResult&) {}
void mgrSdk::onGetHeadlineIMRankDataResult(const R_GetHeadlineIMRankDataResult&) {}
void mgrSdk::onReportEventToThirdResult(const R_ReportEventToThirdResult&) {}
void mgrSdk::onSetClipboardDataResult(const R_SetClipboardDataResult&) {}

void mgrSdk::onShareGameVideoResult(const R_shareGameVideoResult& d) { later("/c/shareGameVideoResult", d.code); }
void mgrSdk::onInstallShortcutResult(const R_installShortcutResult& d) { later("/c/installShortcutResult", d.code); }
void mgrSdk::onGetShortcutStateResult(const R_getShortcutStateResult& d) { later("/c/getShortcutStateResult", d.code); }
void mgrSdk::onShareResult(const R_shareResult& d) { later("/c/shareResult", d.code); }
void mgrSdk::onOpenJumpResult(const R_openJumpGame& d) { later("/c/openJumpResult", d.code); }
void mgrSdk::onJumpOtherGameResult(const R_jumpOtherGameNormal& d) { later("/c/jumpOtherGameResult", d.code); }
void mgrSdk::onJumpOtherGameRewardResult(const R_jumpOtherGameReward& d) {
    later("/c/jumpOtherGameRewardResult", d.code);
}
void mgrSdk::onUseCDKResult(const engine::Json& d) {
    engine::Log::info("mgrSdk: /c/useCdkey " + std::string(d.is_object() && d.contains("code") ? "answered" : "?"));
}
void mgrSdk::onPayGoodsResult(const R_openPay& d) { later("/c/payResult", d.code); }
void mgrSdk::onAddGameToMyFavoriteResult(const R_AddGameToMyFavoriteResult& d) {
    later("/c/addGameToMyFavorite", d.code);
}
void mgrSdk::onLaunchRewardResult(const R_LaunchRewardResult& d) { later("/c/launchRewardResult", d.code); }
void mgrSdk::onQueryShareResultResult(const R_QueryShareResult& d) { later("/c/queryShareResult", d.code); }

void mgrSdk::reportEventToThird(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                                const std::string& userData) {
    C_reportEventToThird cmd;
    cmd.eventId = eventId;
    cmd.attributes = attributes;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/reportEventToThird", cmd);
}
