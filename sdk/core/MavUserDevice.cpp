/*
 * Restores or creates the device id and fetches the channel user's open id on demand. Init leaves
 * the id in the shared instance, from which uuid() reads. getOpenId answers from the cached open
 * id when there is one and otherwise asks the registered delegate, whose answer fills the cache.
 */
#include "sdk/core/MavUserDevice.h"

#include "sdk/core/MavConfig.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"

void MavUserDevice::Init() {
    std::string stored = MavStorageManager::getStorage(STORAGE_KEY, "");
    if (!stored.empty()) {
        MavJson record = MavOutsideJson::read(stored, STORAGE_KEY);
        if (!record.is_discarded()) _uuid = MavTools::getStringValue(record, "uuid", "");
    }
    // The id is still empty when nothing was stored, the record could not be read or it has no
    // uuid; the new one is stored at once so that the next run finds it.
    if (_uuid.empty()) {
        _uuid = MavTools::generateUUID() + "_" + MavTez::tezChannelId();
        MavStorageManager::setStorage(STORAGE_KEY, MavJson({{"uuid", _uuid}}).dump());
    }
}

std::string MavUserDevice::uuid() { return Instance()._uuid; }

std::string MavUserDevice::gameName() { return MavConfig::getStringValue("s_game_name", ""); }

void MavUserDevice::setUserDelegate(Delegate* delegate) {
    // The cached open id came from the previous source; registering the same one again keeps it.
    if (delegate != _userDelegate) _channelOpenId.clear();
    _userDelegate = delegate;
}

void MavUserDevice::registerDelegate(Delegate* delegate) { Instance().setUserDelegate(delegate); }

void MavUserDevice::getOpenId(Callback success, Callback fail) {
    MavUserDevice& device = Instance();
    if (!device._channelOpenId.empty()) {
        if (success) success(device._channelOpenId);
        return;
    }
    if (!device._userDelegate) {
        if (fail) fail("MavUserDevice unsupport");
        return;
    }
    device._userDelegate->getOpenId(
        [success](const std::string& openId) {
            // An empty id leaves the cache empty, so the next call asks the delegate again.
            Instance()._channelOpenId = openId;
            if (success) success(openId);
        },
        [fail](const std::string& error) {
            if (fail) fail(error);
        });
}
