#pragma once
// Offer dialog tests' world: the inventory, the demo content's dialog packages, item icons,
// opening a panel, the reward queue's next item-got, a pending offline reward, an ad point's
// success and the wait past the close animation.
#include <any>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../UiGameWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/AdvUserData.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "platform/engine/Audio.h"
#include "platform/engine/WorldRecord.h"
#include "platform/ui/Controller.h"

#include <nlohmann/json.hpp>

namespace colony::test {

class OfferDialogs : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        patchTables(R"({"item_db": {"2": {"icon": "ui://itemGot/coin", "iconHd": "ui://itemGot/coin_hd"},
                                    "1": {"icon": "ui://itemGot/diamond"}}})");
        startInventory();
        for (const char* p : {"speedall", "offlineReward", "itemGot", "main", "supoort"}) addContentPackage(p);
    }
    // Makes these sound ids audible: a sound_db row and a cached clip named by the id for
    // each, and the sound manager; soundsHeard() lists the clips played since.
    void hearSounds(std::initializer_list<const char*> ids) {
        nlohmann::json patch;
        for (const char* id : ids) patch["sound_db"][id] = {{"id", id}, {"type", 1}, {"fileName", id}};
        patchTables(patch.dump().c_str());
        if (!mainObject()->getComponent<mgrSound>()) mainObject()->addComponent<mgrSound>();
        for (const char* id : ids) mgrSound::clipCache[id] = std::make_shared<engine::AudioClip>(id, 0.1f);
    }
    std::vector<std::string> soundsHeard() const {
        std::vector<std::string> out;
        for (const auto& p : engine::WorldRecord::of(*host).plays()) out.push_back(p.clip);
        return out;
    }
    template <class P>
    engine::Ref<P> open(std::any ctx = {}) {
        engine::Ref<P> p(Director::openPanel<P>(std::move(ctx)));
        frames(2);
        return p;
    }
    // The item-got dialog the reward queue opens next: its count, after collecting it.
    int32_t collectQueued() {
        engine::Ref<PanelItemGet> got;
        host->runUntil([&got] { return bool(got = engine::Ref<PanelItemGet>(Director::findPanel<PanelItemGet>())); }, 60);
        if (!got || !got->info) return -1;
        const int32_t n = got->info->count;
        frames(2);
        got->on_click_buttonReward();
        pastClose();
        return n;
    }
    static void pendOfflineReward(int32_t minutes, int32_t coins) {
        OfflineRewardInfo r;
        r.rewardMinute = minutes;
        r.rewardCount = coins;
        mgrOfflineReward::offlineRewardDict[mgrBambooMap::getCurrBambooMapNo()] = r;
    }
    static void succeed(const char* advName) {
        AdvUserData d;
        d.advName = std::string(advName);
        MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, d);
    }
    // Runs past the close animation, after which the Director disposes the panel.
    void pastClose() { seconds(PanelBase::kCloseTime + 0.1f); }
    // Records the deliveries of these event ids from now on (payload as text where it is one).
    void watch(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            MavEventDispatcher::RegisterCommonEvent(id, [this, key = std::string(id)](const std::any& p) {
                const auto* text = std::any_cast<std::string>(&p);
                heard.push_back({key, text ? *text : std::string()});
            });
    }
    // The selected page of a controller of the panel's root (-1 without one).
    static int32_t pageOf(PanelBase* p, const char* controller = "c1") {
        ui::Controller* c = p && p->getResNode() ? p->getResNode()->getController(controller) : nullptr;
        return c ? c->selectedIndex() : -1;
    }
    int heardCount(const std::string& id) const {
        int n = 0;
        for (const auto& e : heard) n += e.first == id;
        return n;
    }

    std::vector<std::pair<std::string, std::string>> heard;
};

}  // namespace colony::test
