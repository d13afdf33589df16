#pragma once
// Fixture for the slot manager: the advertisement fixture with the scripted module loaded
// as a channel module of the SDK core, a remote list set through the configuration and
// announced as a remote-configuration change, and requests whose results are kept.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavSdkManager.h"
#include "support/ads/AdsFixture.h"
#include "support/ads/ScriptedSdkModule.h"

namespace colony::test {

class AdsManagerFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        MavSdkManager::Instance().moduleObjectCache.push_back(MavModuleBase::create<ScriptedSdkModule>());
        MavAdvManager::Instance().creatAdvBase();
    }

    static MavAdvManager& manager() { return MavAdvManager::Instance(); }

    // The list as "o_sdk_adv_show_list", then "/sdk/tez_did_change".
    static void useList(const std::string& listJson) { useListValue(MavJson::parse(listJson)); }
    static void useListValue(const MavJson& list) {
        configure({{MavAdvManager::SHOW_LIST_KEY, list}});
        MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_SDK_TEZ_DID_CHANGE);
    }

    // Opens a request; its item is appended to `results` each time the callback runs.
    void open(const std::string& advId, const MavJson& data = MavJson::object()) {
        MavAdvManager::openAdv(advId, data, [this](MavAdvItem& item) { results.push_back(item); });
    }
    // The messages of an item's errors.
    static std::vector<std::string> messages(const MavAdvItem& item) {
        std::vector<std::string> out;
        for (auto& e : item.errList) out.push_back(e.errMsg());
        return out;
    }
    static std::vector<std::string> sources(const MavAdvItem& item) {
        std::vector<std::string> out;
        for (auto& e : item.errList) out.push_back(e.desc());
        return out;
    }
    // A counter of the current period.
    static double count(const std::string& key) { return MavAdvExpManager::Instance().getStoreValue(key); }

    std::vector<MavAdvItem> results;
};

}  // namespace colony::test
