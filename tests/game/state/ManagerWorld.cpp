/*
 * Runs a test's managers on the entry object and collects what they play and send. start() keeps
 * its callback and game flag, and restartAll() replays them, so both runs have the same managers.
 * Sounds pass through three stages: withSounds() adds table rows, mgrSound is added ahead of the
 * test's managers, and the clips are put in the cache after the first frame. Results are read back
 * through soundsHeard() and the events that the watch() listeners append.
 */
#include "ManagerWorld.h"

#include "framework/core/MavEventDispatcher.h"
#include <gtest/gtest.h>

#include "game/state/mgrSound.h"
#include "platform/ui/Package.h"
#include "platform/engine/Audio.h"
#include "platform/engine/WorldRecord.h"

namespace colony::test {

void ManagerWorld::start(std::function<void(engine::GameObject*)> addManagers, bool withGame) {
    add_ = std::move(addManagers);
    withGame_ = withGame;
    startInventory(withGame);
    startSounds();
    add_(mainObject());
    frames(1);
    readySounds();
}

// Needs an earlier start(), since calling an empty std::function throws. restart() has destroyed
// the old entry object, so mainObject() returns the new one here.
void ManagerWorld::restartAll(double secondsLater) {
    restart(secondsLater, withGame_);
    startSounds();
    add_(mainObject());
    frames(1);
    readySounds();
}

void ManagerWorld::withSounds(const std::vector<std::string>& ids) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::object();
    // The file name equals the id, so clip names read from the world record are already the sound
    // ids.
    for (const auto& id : ids) rows[id] = {{"id", id}, {"fileName", id}};
    withTables(nlohmann::ordered_json{{"sound_db", rows}}.dump());
    sounds_ = ids;
}

// Does nothing unless withSounds() was called, and adds no second mgrSound to the same object.
void ManagerWorld::startSounds() {
    if (!sounds_.empty() && !mainObject()->getComponent<mgrSound>()) mainObject()->addComponent<mgrSound>();
}

void ManagerWorld::readySounds() {
    for (const auto& id : sounds_) mgrSound::clipCache[id] = std::make_shared<engine::AudioClip>(id, 0.1f);
}

void ManagerWorld::withDialogs(const std::string& package, const std::vector<std::string>& names) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& n : names) items.push_back({{"name", n}, {"width", 720}, {"height", 1280}});
    // Answers an asset request at once with null, so no real files are needed.
    auto noAssets = [](const std::string&, const std::string&, ui::AssetType, ui::AssetLoaded done) { done(nullptr); };
    ASSERT_NE(ui::Packages::addPackage(nlohmann::ordered_json{{"name", package}, {"items", items}}.dump(),
                                       "Assets/Game/kev/" + package + "/" + package, noAssets),
              nullptr);
}

std::vector<std::string> ManagerWorld::soundsHeard() const {
    std::vector<std::string> out;
    for (const auto& p : engine::WorldRecord::of(*host).plays()) out.push_back(p.clip);
    return out;
}

void ManagerWorld::watch(const std::vector<std::string>& ids) {
    for (const auto& id : ids)
        MavEventDispatcher::RegisterCommonEvent(id, [this, id](const std::any& p) { events.push_back({id, p}); });
}

std::vector<std::string> ManagerWorld::eventIds() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
}

std::vector<ManagerWorld::Event> ManagerWorld::eventsOf(const std::string& id) const {
    std::vector<Event> out;
    for (const auto& e : events)
        if (e.id == id) out.push_back(e);
    return out;
}

std::string ManagerWorld::textOf(const std::any& payload) {
    if (const auto* s = std::any_cast<std::string>(&payload)) return *s;
    if (const auto* v = std::any_cast<std::vector<std::string>>(&payload)) {
        std::string out;
        for (const auto& t : *v) out += (out.empty() ? "" : ",") + t;
        return out;
    }
    return payload.has_value() ? "<other>" : "<none>";
}

}  // namespace colony::test
