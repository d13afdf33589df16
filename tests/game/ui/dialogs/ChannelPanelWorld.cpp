/*
 * Builds the world the channel panel tests run in: a scripted SDK back end behind the command
 * bridge, config tables with known rows, pictures answered from a map, UI packages and the channel
 * managers. A test opens a panel, taps it or calls its handlers, reads the commands the back end
 * recorded and plays the platform's part with replies. The bridge is in place before the managers
 * start, so their commands reach the recorder.
 */
#include "ChannelPanelWorld.h"

#include <nlohmann/json.hpp>

#include "framework/config/tez_db.h"
#include "framework/view/MavGLoader.h"
#include "framework/view/PanelBase.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrInviteReward.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Probe.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {

void ChannelPanelWorld::SetUp() {
    UiGameWorld::SetUp();
    backend = std::make_shared<ScriptedBackend>();
    MavSdkMiddleware::setSdkBridge(backend);
    SdkBridge::init();
    auto tables = nlohmann::json::parse(defaultTables());
    tables["item_db"]["1"]["icon"] = "ui://base/icon_1";
    tables["item_db"]["2"]["icon"] = "ui://base/icon_2";
    // Keys sort as text to 1, 10, 2, 3, which differs from numeric order, and reward item 999 has
    // no row, so both cases can be tested.
    tables["invite_reward_db"] = nlohmann::json::parse(R"({
        "10": {"id": "10", "name": "c", "inviteCount": 5, "rewardItemId": "2", "rewardCount": 500},
        "2": {"id": "2", "name": "b", "inviteCount": 3, "rewardItemId": "1", "rewardCount": 20},
        "1": {"id": "1", "name": "a", "inviteCount": 1, "rewardItemId": "1", "rewardCount": 10},
        "3": {"id": "3", "name": "no item", "inviteCount": 4, "rewardItemId": "999", "rewardCount": 1}})");
    tables["adv_db"] = nlohmann::json::parse(R"({
        "banner_A": {"advName": "banner_A", "advId": "id_bA", "advType": "banner", "defaultRate": 100, "tag": "tag_bA"},
        "banner_B": {"advName": "banner_B", "advId": "id_bB", "advType": "banner", "defaultRate": 100},
        "int_I": {"advName": "int_I", "advId": "id_iI", "advType": "interstitial", "defaultRate": 100, "tag": "tag_iI"},
        "int_J": {"advName": "int_J", "advId": "id_iJ", "advType": "interstitial", "defaultRate": 100}})");
    loadTables(tables.dump());
    RegisterKez::registerClass();
    MavGLoader::registerLoaderClass();
    MavGLoader::imageRequest = [this](const std::string& url, MavGLoader::ImageCallback cb, bool) {
        // Records each address and answers within the call, with null for one that is not in the
        // map.
        pictureRequests.push_back(url);
        auto it = pictures.find(url);
        cb(it == pictures.end() ? nullptr
                                : std::make_shared<engine::Texture2D>(url, it->second.first, it->second.second));
    };
    for (const char* p : {"base", "main", "itemGot", "channel", "toutiaoreward", "PanelAddDeskTop"})
        addContentPackage(p);
    startInventory(true);
    mainObject()->addComponent<mgrInviteReward>();
    mainObject()->addComponent<mgrSdk>();
    mainObject()->addComponent<mgrAdv>();
    mgrAdv::installPanelHooks();
    frames(1);
    // Forgets the commands sent during start-up, so tests count from zero.
    backend->requests.clear();
}

void ChannelPanelWorld::TearDown() {
    MavSdkMiddleware::setSdkBridge(nullptr);
    UiGameWorld::TearDown();
}

void ChannelPanelWorld::pastClose() { seconds(PanelBase::kCloseTime + PanelBase::kOpenCompleteTime); }

// A missing node fails the test with a tree dump; a node that cannot be tapped only fills tapWhy,
// leaving the verdict to the caller.
bool ChannelPanelWorld::tapNode(const ui::Node* from, const std::string& path) {
    tapWhy.clear();
    ui::Node* n = ui::findByPath(path, from);
    if (!n) {
        ADD_FAILURE() << "no node " << path << "\n" << ui::dumpTree(from);
        return false;
    }
    if (!ui::tap(n, &tapWhy)) return false;
    frames(3);
    return true;
}

}  // namespace colony::test
