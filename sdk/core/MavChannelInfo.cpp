/*
 * Keeps two long-lived records, one for the channel and one for the SDK, and builds merged copies
 * on request. Creating either record also creates the other. The SDK record reads its switches
 * from MavConfig when built and again on each configuration event, while the channel record starts
 * from the defaults. A merged record is a snapshot, so callers need to fetch a new one to see
 * later changes.
 */
#include "sdk/core/MavChannelInfo.h"

#include <vector>

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavTools.h"

namespace {
const bool registered = engine::StaticReset::add("MavChannelInfo", [] { MavChannelInfo::resetStatics(); });
}  // namespace

std::shared_ptr<MavChannelInfo>& MavChannelInfo::channelSlot() {
    static std::shared_ptr<MavChannelInfo> slot;
    return slot;
}

std::shared_ptr<MavChannelInfo>& MavChannelInfo::sdkSlot() {
    static std::shared_ptr<MavChannelInfo> slot;
    return slot;
}

void MavChannelInfo::resetStatics() {
    channelSlot().reset();
    sdkSlot().reset();
}

MavChannelInfo& MavChannelInfo::channelInfo() {
    auto& slot = channelSlot();
    if (!slot) {
        // The slot is filled before sdkInfo is called. sdkInfo calls back into channelInfo, and
        // the filled slot is what ends that mutual recursion.
        slot = std::make_shared<MavChannelInfo>(Type::channel);
        sdkInfo();
    }
    return *slot;
}

MavChannelInfo& MavChannelInfo::sdkInfo() {
    auto& slot = sdkSlot();
    if (!slot) {
        slot = std::make_shared<MavChannelInfo>(Type::sdk);
        channelInfo();
    }
    return *slot;
}

const char* MavChannelInfo::typeName(Type type) {
    switch (type) {
        case Type::channel: return "channel";
        case Type::sdk: return "sdk";
        case Type::merge: return "merge";
    }
    return "";
}

MavChannelInfo::MavChannelInfo(Type t)
    : type(t), equipmentModel(MavTools::CurrentDeviceModel()), osVersionMessage(MavTools::OperatingSystem()) {
    MavLog::logInfo(TAG, std::string("Init type:") + typeName(t));
    // Only the SDK record listens for changes. Copies made by getTypeInfo use the copy constructor
    // and so add no listeners.
    if (t != Type::sdk) return;
    auto holder = std::make_shared<MavEvent::MavEventCallBack>([](MavEvent&) {
        // Looks the record up in its slot instead of capturing this, so an event arriving after
        // resetStatics finds null and does nothing.
        if (auto& sdk = sdkSlot()) sdk->updateSDKInfo();
    });
    MavSDKEventDispatcher::getInstance().addEventListener("/sdk/tez_did_change", 1, holder);
    updateSDKInfo();
}

void MavChannelInfo::updateSDKInfo() {
    if (type != Type::sdk) return;
    // Only the value 1 switches a capability on; 0, 2 or a missing key with default 0 leave it
    // off. Launch reward defaults to 1 and so is on unless configured otherwise.
    auto on = [](const char* key, int def) { return MavConfig::getIntValue(key, def) == 1; };
    isLoginEnabled = true;
    isLifeCycleEnabled = false;
    isShareEnabled = on("i_sdk_share_mode", 0);
    isSupportRecordShare = on("i_sdk_support_record_share", 0);
    isPayEnabled = on("i_sdk_pay_mode", 0);
    isSupportVibrate = on("i_sdk_phone_vibrate", 0);
    isSupportOpenUrl = on("i_sdk_support_open_url", 0);
    isSupportFollowOfficialAccount = on("i_sdk_support_offical_account", 0);
    isSupportFavoriteGuide = on("i_sdk_support_favorite_guide", 0);
    isSupportInstallShortcut = on("i_sdk_installShortcut_mode", 0);
    isSupportLaunchReward = on("i_sdk_launchReward_mode", 1);
}

std::shared_ptr<MavChannelInfo> MavChannelInfo::getTypeInfo(Type t) {
    switch (t) {
        case Type::channel:
            channelInfo();
            return channelSlot();
        case Type::sdk: return std::make_shared<MavChannelInfo>(sdkInfo());
        case Type::merge: {
            const MavChannelInfo& ch = channelInfo();
            const MavChannelInfo& sdk = sdkInfo();
            // Starts from the channel record, so names, language, user id and the flags not
            // combined below come from the channel. With sharing on in the channel but
            // i_sdk_share_mode at 0, the merged flag is off.
            auto m = std::make_shared<MavChannelInfo>(ch);
            m->type = Type::merge;
            m->isLoginEnabled = ch.isLoginEnabled && sdk.isLoginEnabled;
            m->isShareEnabled = ch.isShareEnabled && sdk.isShareEnabled;
            m->isSupportRecordShare = ch.isSupportRecordShare && sdk.isSupportRecordShare;
            m->isPayEnabled = ch.isPayEnabled && sdk.isPayEnabled;
            m->isSupportVibrate = ch.isSupportVibrate && sdk.isSupportVibrate;
            m->isSupportOpenUrl = ch.isSupportOpenUrl && sdk.isSupportOpenUrl;
            m->isSupportFollowOfficialAccount = ch.isSupportFollowOfficialAccount && sdk.isSupportFollowOfficialAccount;
            m->isSupportFavoriteGuide = ch.isSupportFavoriteGuide && sdk.isSupportFavoriteGuide;
            m->isSupportInstallShortcut = ch.isSupportInstallShortcut && sdk.isSupportInstallShortcut;
            m->isSupportLaunchReward = ch.isSupportLaunchReward && sdk.isSupportLaunchReward;
            return m;
        }
    }
    return nullptr;
}

void MavChannelInfo::setChannelUserId(const std::string& userId) {
    channelUserId = userId;
    // An empty id clears the stored one without a record. Setting the same id again posts again.
    if (userId.empty()) return;
    MavStatisManager::Instance().postStatisTypeNameData({"commonEvent", "203", "1", userId, "0"});
}
