/*
 * Turns a save record into a running, headless game that a test can touch. The record is held as
 * JSON in memory, with each owner's part stored as JSON text inside it, so an edit unpacks one
 * part, changes a field and packs it again; edits count only before the boot writes the record
 * into the preferences. The three boot calls build on each other, each waiting for a later state,
 * and the lookups, taps and log counts then work on the running game.
 */
#include "GameDriver.h"

#include "framework/core/Tools.h"
#include "framework/save/FileRecord.h"
#include "framework/view/PanelWait.h"
#include "game/startup/GameBoot.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Files.h"
#include "platform/engine/Preferences.h"
#include "platform/net/Http.h"
#include "platform/ui/Probe.h"
#include "sdk/core/MavSdkManager.h"

namespace colony::test {

namespace {
// The part of the record under `key`, parsed ({} when missing).
nlohmann::json part(const nlohmann::json& record, const char* key) {
    // A key that is absent or holds something other than a string gives an empty object, so the
    // caller can set its field straight away.
    if (!record.contains(key) || !record[key].is_string()) return nlohmann::json::object();
    return nlohmann::json::parse(record[key].get<std::string>(), nullptr, false);
}
}  // namespace

void GameDriver::TearDown() {
    net::Http::shutdown();
    World::TearDown();
}

void GameDriver::useRecord(const std::string& name) {
    const auto text = engine::Files::readText(sourceDir() + "/content/Records/" + name);
    ASSERT_TRUE(text.has_value()) << name;
    record = nlohmann::json::parse(*text);
}

void GameDriver::addPendingOfflineReward(int64_t secondsAway) {
    ASSERT_TRUE(record.is_object());
    nlohmann::json o = part(record, "mgroOfflineReward");
    // The default of 3600 puts the stamp one hour before now; the other fields of the part are
    // kept.
    o["lastCheckTimeSec"] = Tools::nowSecond() - secondsAway;
    record["mgroOfflineReward"] = o.dump();
}

void GameDriver::addDueSignIn() {
    ASSERT_TRUE(record.is_object());
    nlohmann::json s = part(record, "mgrSign");
    s["signedTime"] = Tools::nowSecond() - 86400;
    record["mgrSign"] = s.dump();
}

void GameDriver::boot() {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    // Must come before GameBoot::boot, which starts the game from the stored record. A null record
    // writes nothing.
    if (record.is_object()) engine::Preferences::setString(FileRecord::RECORD_FILE_NAME, record.dump());
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << log->dump();
    booted = true;
}

void GameDriver::bootToMap() {
    boot();
    // A failed ASSERT leaves only the function it stands in, so boot() returns here even after a
    // failure; the flag stops the wait below.
    if (!booted) return;
    ASSERT_TRUE(host->runUntil(
        [] {
            stageBase* s = mgrGame::currStageBase.get();
            PanelGame* hud = Director::findPanel<PanelGame>();
            return s && s->showSceneMapObject && hud && hud->isLoaded() && Director::findPanel<PanelWait>() == nullptr;
        },
        60 * 30))
        << log->dump();
    // The demo channel's launch-reward question holds the touches: answer no, as a player.
    ScriptPlayer::answerSdkDialog(false);
    // The condition is never true, so this just runs two frames after the answer.
    host->runUntil([] { return false; }, 2);
}

void GameDriver::bootToHud() {
    bootToMap();
    if (!booted) return;
    ASSERT_TRUE(host->runUntil(
        [] {
            PanelGame* hud = Director::findPanel<PanelGame>();
            // Exactly 1, so a HUD that is still partly transparent does not count.
            return hud && hud->rootNode()->alpha() == 1;
        },
        60 * 30))
        << log->dump();
}

ui::Node* GameDriver::find(const ui::Node* from, const std::string& path) { return ui::findByPath(path, from); }

bool GameDriver::tap(const ui::Node* from, const std::string& path, int thenFrames) {
    ui::Node* n = find(from, path);
    if (!n) {
        ADD_FAILURE() << "no node " << path;
        return false;
    }
    std::string why;
    if (!ui::tap(n, &why)) {
        ADD_FAILURE() << "cannot tap " << path << ": " << why;
        return false;
    }
    frames(thenFrames);
    return true;
}

std::string GameDriver::dumpUi(const ui::Node* from) { return ui::dumpTree(from); }

std::string GameDriver::communicationLog() {
    std::string out;
    for (const auto& e : MavSdkManager::Instance().communicationLogList) out += e.dump() + "\n";
    return out;
}

int GameDriver::sentCount(const std::string& cmd) {
    int n = 0;
    // The quotes make the match whole: "/c/install" does not count an entry that carries
    // "/c/installShortcut". An entry counts once, however often it holds the command.
    const std::string quoted = "\"" + cmd + "\"";
    for (const auto& e : MavSdkManager::Instance().communicationLogList) {
        const bool text = e.contains("log") && e["log"].is_string();
        if (text && e["log"].get<std::string>().find(quoted) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace colony::test
