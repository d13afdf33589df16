#pragma once
// The channel manager: one component on the entry object, all state static. Its creation
// registers the channel's replies with the command bridge and hands the save record its
// cloud hooks. It asks for the base channel information and, with "/c/setVersion", for the
// channel information, whose capabilities it copies into db::tez_db before the remote
// configuration (hotfixTez_V6) overwrites fields of that record by name. It holds
// pre-paid purchase notices until the splash scene is entered (startAllLaterMsg), and keeps
// the save record in the channel's cloud (the start-up load picks the copy with the higher
// "__age__"; uploads come from the save record's flush timer).
//
// Start-up waits (the splash waits on them): the channel information and the start-up
// cloud load each end when their reply came or after a time-out (ChannelSettings). A
// channel information that times out is logged, db::tez_db keeps its defaults and start-up
// goes on; a late one is still applied. A cloud load that times out keeps the local
// record, leaves FileRecord::bCloudStorageStartupLoadedOnce false (nothing is pushed to
// the cloud in that run) and its late reply is ignored.
//
// The channel features (video share, shortcut, exit, share and jumps, gift codes,
// purchases, ranking, favourites, launch reward, share count, clipboard, vibration) send
// one command each; their replies become events, toasts, a saved flag or items. With
// build_config::DEBUG_MODE some answer themselves after a real-time delay.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/build_config.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkStruct.h"
#include "platform/engine/Component.h"

class RetriedWrite;

class mgrSdk : public engine::Component {
public:
    struct LaterMsg {
        std::string msgId;
        std::any data;
    };

    // The channel information arrived (debug builds: "/c/setVersion" was sent).
    static inline bool isChnResult = false;
    // The channel's application name in lower case; null until a non-empty one arrived.
    static inline std::optional<std::string> h5_channel;
    static inline std::optional<std::string> uuid;
    static inline std::optional<std::string> channelUserId;
    // Null until "/c/getBaseChannelInfoResult" arrived.
    static inline std::optional<SdkStruct::R_getBaseChannelInfoResult> baseChannelInfo;
    // Held messages; null once released.
    static inline std::optional<std::vector<LaterMsg>> laterMsgList = std::vector<LaterMsg>{};
    static inline bool isWhiteUser = false;
    // The last remote configuration the hot fix parsed (a JSON object); null before.
    static inline std::optional<engine::Json> TEZ_INFO;

    // Creation: the 24 replies in their order, and the save record's cloud hooks.
    void awake() override;

    static void getBaseChannelInfo();
    // "/c/setVersion"; starts the channel-information wait.
    static void setVersion();
    static void onBaseChannelInfoResult_V6(const SdkStruct::R_getBaseChannelInfoResult& data);
    static void onChannelInfoResult_V6(const SdkStruct::R_channelInfoResult& data);
    static void onTezInfoResult(const SdkStruct::R_tezInfoResult& data);
    // Writes the remote configuration's fields into db::tez_db by name, then rebuilds the
    // ad rules and sends "SDK_TEZ_CHANGED" (also for an empty or broken text).
    static void hotfixTez_V6(const std::optional<std::string>& jsonStr);
    static void onCheckDebugWhiteUserResult(const SdkStruct::R_checkDebugWhiteUserResult& data);
    // Code 1: "SDK_PAY_GOODS_SUC" with the userData text, held while the list exists.
    static void onBeforePayResult(const SdkStruct::R_PrePayResult& data);
    static void startAllLaterMsg();

    // ---- cloud save ----
    // The start-up call also starts the cloud-load wait; only its reply is used.
    static void getUserCloudStorageData(const std::string& userData);
    static void setUserCloudStorageData(const std::string& saveData, const std::string& userData, bool bImmediately);
    static void onGetUserCloudStorageDataResult(const SdkStruct::R_GetUserCloudStorageDataResult& data);
    static void onSetUserCloudStorageDataResult(const SdkStruct::R_SetUserCloudStorageDataResult& data);
    // The channel information arrived, the channel offers cloud storage and the remote
    // configuration switches it on.
    static bool isCloudStorageInUse();
    // Where a local record that a cloud copy replaces is kept. The cloud copy replaces the
    // record only once this copy is written: a failed write is logged once per run of
    // failures and tried again (RetriedWrite) while the start-up cloud load waits, up to its
    // time-out, after which the local record stays.
    static constexpr const char* CLOUD_REPLACED_BACKUP = "record_game943.bak";

    // ---- start-up waits ----
    enum class WaitState { NotStarted, Waiting, Done, TimedOut, Skipped };
    static WaitState channelInfoWait() { return channelInfoWait_; }
    static WaitState cloudLoadWait() { return cloudLoadWait_; }
    // Done or timed out.
    static bool isChannelInfoWaitOver();
    // Done, timed out, or skipped because the cloud save is not in use.
    static bool isCloudLoadWaitOver();
    // The splash's base-module wait: the channel information, then, where the cloud save is
    // in use, the start-up cloud load ("none"); checks every 0.016 s of real time and calls
    // onDone once both are over.
    static void waitForStartup(std::function<void()> onDone);

    // ---- channel features (mgrSdkFeatures.cpp, mgrSdkRewards.cpp, mgrSdkPay.cpp) ----
    // Save key: "1" once a desktop shortcut was installed.
    static constexpr const char* RECORD_INSTALL_SHORTCUT = "RECORD_INSTALL_SHORTCUT";
    // The wait reason held while a purchase is open.
    static constexpr const char* WAIT_PAY_GOODS_RESULT = "WAIT_PAY_GOODS_RESULT";
    // The exit confirmation is showing.
    static inline bool bExitPanelPoped = false;

    // Screen recording: "/c/recorderGameVideo" {action, durationTime} for "start" and
    // "stop" only; the reply is ignored.
    static void recordGameVideo(const std::string& action, int32_t durationTime);
    // Shares the last recording unless one runs; one under 5 s is refused with a toast.
    static void shareVideo(const std::string& userData, const std::string& videoTag);

    static void installShortcut(const std::string& userData);
    static void getShortcutState(const std::string& userData);
    static bool isInstallShortcut();

    // The channel's exit, or the in-game confirmation once the channel information and
    // the UI package "main" are in (one at a time).
    static void exitGame();
    // "/c/exitGame": asks the platform side to end the app.
    static void thirdExitGame();

    // "/c/openShare" with only userData set.
    static void share(const std::string& userData);
    // Sharing is on and entry 0 of some_function is 1.
    static bool canShare();
    // some_function has 10 entries or more and entry 9 is 1.
    static bool canRewardJumpOtherGame();
    static void openJump(const std::string& type, int32_t count);
    static void jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData);
    static void openMoreWonderful();

    // Redeems a gift code; an empty one only shows "请输入兑换码!". The code is masked in
    // the log. One reply is taken per redemption sent.
    static void sendCDK(const std::optional<std::string>& cdkStr);
    static bool isCdkPending() { return cdkPending_; }
    // Grants are refused for internal counters and for counts outside 1..this.
    static constexpr int64_t MAX_GRANT_COUNT = 1000000;

    // Holds WAIT_PAY_GOODS_RESULT and opens the purchase; the reply or, without one,
    // AdvPlaySettings::payTimeoutSeconds of real time releases it.
    static void openPay(const std::string& payId, const std::string& userData);
    // The purchase waiting for its reply, if any.
    static const std::optional<std::string>& pendingPayId() { return pendingPayId_; }

    static void setHeadlineIMRankData(const std::string& value, int32_t dataType, int32_t priority,
                                      const std::string& userData);
    static void getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                      const std::string& rankTitle, const std::string& relationType, int32_t dataType,
                                      const std::string& userData);
    static void AddGameToMyFavorite(const std::string& content, int32_t typeId, const std::string& userData);
    static void navigateLaunchRewardScene();
    static void queryShare();
    // "/c/reportEventToThird" {eventId, attributes, userData}; the reply is ignored.
    static void reportEventToThird(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                                   const std::string& userData);
    static void setClipboardData(const std::string& clipboardData, const std::string& userData);
    // "/c/phoneVibrate" {type, intensity ("light" when null), userData}; no reply.
    static void vibrate(const std::string& type, const std::optional<std::string>& intensity,
                        const std::optional<std::string>& userData);
    static void openAdvancedSetting();

    static void onRecorderGameVideoResult(const SdkStruct::R_recorderGameVideoResult& data);
    static void onShareGameVideoResult(const SdkStruct::R_shareGameVideoResult& data);
    static void onInstallShortcutResult(const SdkStruct::R_installShortcutResult& data);
    static void onGetShortcutStateResult(const SdkStruct::R_getShortcutStateResult& data);
    static void onShareResult(const SdkStruct::R_shareResult& data);
    static void onOpenJumpResult(const SdkStruct::R_openJumpGame& data);
    static void onJumpOtherGameResult(const SdkStruct::R_jumpOtherGameNormal& data);
    static void onJumpOtherGameRewardResult(const SdkStruct::R_jumpOtherGameReward& data);
    static void onUseCDKResult(const engine::Json& data);
    static void onPayGoodsResult(const SdkStruct::R_openPay& data);
    static void onSetHeadlineIMRankDataResult(const SdkStruct::R_SetHeadlineIMRankDataResult& data);
    static void onGetHeadlineIMRankDataResult(const SdkStruct::R_GetHeadlineIMRankDataResult& data);
    static void onAddGameToMyFavoriteResult(const SdkStruct::R_AddGameToMyFavoriteResult& data);
    static void onLaunchRewardResult(const SdkStruct::R_LaunchRewardResult& data);
    static void onQueryShareResultResult(const SdkStruct::R_QueryShareResult& data);
    static void onReportEventToThirdResult(const SdkStruct::R_ReportEventToThirdResult& data);
    static void onSetClipboardDataResult(const SdkStruct::R_SetClipboardDataResult& data);

    static void reset();

private:
    static void startChannelInfoWait();
    static void startCloudLoadWait();
    static bool cloudRecordUsable(const std::map<std::string, std::string>& record);
    // Runs `fn` after `seconds` of real time unless reset ran meanwhile (debug replies).
    static void debugLater(float seconds, std::function<void()> fn);
    static constexpr float kDebugReplyDelay = 0.5f;
    // Debug builds: feeds `handler` a result {code, userData, msg} after `seconds` of real
    // time.
    template <class R>
    static void debugReply(float seconds, int32_t code, const std::string& userData, void (*handler)(const R&),
                           std::optional<std::string> msg = std::nullopt) {
        if (!build_config::DEBUG_MODE) return;
        debugLater(seconds, [=] {
            R r;
            r.code = code;
            r.userData = userData;
            r.msg = msg;
            handler(r);
        });
    }
    static void resetFeatures();

    static inline WaitState channelInfoWait_ = WaitState::NotStarted;
    static inline WaitState cloudLoadWait_ = WaitState::NotStarted;
    // The copy of the local record that a winning cloud copy waits for (CLOUD_REPLACED_BACKUP).
    static inline std::shared_ptr<RetriedWrite> cloudBackup_;
    static void useCloudRecord(FileRecord::Record cloud, int64_t cloudAge, int64_t localAge);
    // Bumped by reset so that timers of an earlier run do nothing.
    static inline uint64_t generation_ = 0;
    static inline bool cdkPending_ = false;
    static inline std::optional<std::string> pendingPayId_;
    // Bumped per purchase so that the time-out of an answered one does nothing.
    static inline uint64_t payGeneration_ = 0;
};
