#pragma once
// What the current channel can do, in three views: the channel view the loaded module
// fills in, the SDK view derived from the configuration switches (refreshed on every
// "/sdk/tez_did_change"), and the merged view, where a capability is on only when both
// allow it.
#include <memory>
#include <string>

class MavChannelInfo {
public:
    enum class Type { channel = 0, sdk = 1, merge = 2 };

    static inline const std::string TAG = "Base/MavChannelInfo";

    explicit MavChannelInfo(Type type);
    MavChannelInfo(const MavChannelInfo&) = default;
    MavChannelInfo& operator=(const MavChannelInfo&) = default;

    static const char* typeName(Type type);

    // The live channel view and the SDK view (created on first use).
    static MavChannelInfo& channelInfo();
    static MavChannelInfo& sdkInfo();
    // channel: the live view; sdk: a copy of the SDK view; merge: a new merged record;
    // any other value: null.
    static std::shared_ptr<MavChannelInfo> getTypeInfo(Type type);

    // Only on the SDK view: capabilities from the effective configuration.
    void updateSDKInfo();
    // Stores the channel user id; a non-empty one posts the login statistics record.
    void setChannelUserId(const std::string& userId);

    static void resetStatics();

    Type type;
    std::string channelUserId;
    std::string appName;
    std::string channelName;
    std::string gameLanguage = "zh-cn";
    std::string equipmentModel;
    std::string platformVersionMessage;
    std::string osVersionMessage;
    int cardType = 0;
    bool isLoginEnabled = false;
    bool isLifeCycleEnabled = false;
    bool isShareEnabled = false;
    bool isSupportRecordShare = false;
    bool isPayEnabled = false;
    bool isSupportVibrate = false;
    bool isSupportOpenUrl = false;
    bool isSupportFollowOfficialAccount = false;
    bool isSupportFavoriteGuide = false;
    bool isSupportInstallShortcut = false;
    bool isSupportVastrelEncrypt = true;
    bool isSupportHeadlineImRank = false;
    bool isSupportLaunchReward = false;

private:
    static std::shared_ptr<MavChannelInfo>& channelSlot();
    static std::shared_ptr<MavChannelInfo>& sdkSlot();
};
