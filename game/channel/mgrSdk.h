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
// Declared ahead here and built later: the channel features (sharing, shortcuts, jumps,
// gift codes, purchases, ...) and their replies, which are registered now and only logged.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/channel/SdkStruct.h"
#include "platform/engine/Component.h"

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
    // Where a local record that a cloud copy replaces is kept.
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

    // ---- declared ahead: channel features ----
    struct Call {
        std::string command;  // "/c/phoneVibrate", "exitGame"
        std::vector<std::string> args;
    };
    // "/c/phoneVibrate" with {type, intensity ("light" when null), userData}; no result.
    static void vibrate(const std::string& type, const std::optional<std::string>& intensity,
                        const std::optional<std::string>& userData);
    // The channel's exit or a confirmation dialog.
    static void exitGame();
    static inline std::vector<Call> calls;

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

    // ---- channel features (mgrSdkFeatures.cpp) ----
    // "/c/reportEventToThird" {eventId, attributes, userData}; the reply is ignored.
    static void reportEventToThird(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                                   const std::string& userData);

private:
    static void startChannelInfoWait();
    static void startCloudLoadWait();
    static bool cloudRecordUsable(const std::map<std::string, std::string>& record);

    static inline WaitState channelInfoWait_ = WaitState::NotStarted;
    static inline WaitState cloudLoadWait_ = WaitState::NotStarted;
    // Bumped by reset so that timers of an earlier run do nothing.
    static inline uint64_t generation_ = 0;
};
