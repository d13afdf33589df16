#pragma once
// End-to-end driver: boots the real game headless from content/ (optionally from a save
// record of content/Records, edited before the boot), waits for panels, finds nodes by
// name path below a panel, taps them as a player would, prints the UI tree and reads the
// in-process SDK's communication log.
#include <string>

#include <nlohmann/json.hpp>

#include "framework/view/Director.h"
#include "support/World.h"

namespace ui {
class Node;
}

namespace colony::test {

class GameDriver : public World {
protected:
    void TearDown() override;

    // Takes content/Records/<name> as the save record of the next boot.
    void useRecord(const std::string& name);
    // Edits of the record taken (each owner's part is JSON text under its key):
    // the last offline stamp of map 0 secondsAway earlier, so an offline reward is due;
    // the last sign-in a day earlier, so the next day's sign-in is due.
    void addPendingOfflineReward(int64_t secondsAway = 3600);
    void addDueSignIn();

    // Packs and boots (with the record, when one was taken) and runs to the loading
    // hand-over. Sets `booted`.
    void boot();
    // boot(), then until the map is shown, the waiting overlay is gone and the HUD loaded
    // (it stays transparent while the start-up chain's dialogs run).
    void bootToMap();
    // bootToMap(), then until the HUD is visible.
    void bootToHud();

    template <class T>
    T* waitPanel(int maxFrames = 60 * 30) {
        T* found = nullptr;
        host->runUntil(
            [&found] {
                found = Director::findPanel<T>();
                return found != nullptr;
            },
            maxFrames);
        return found;
    }
    // ui::findByPath below the node.
    static ui::Node* find(const ui::Node* from, const std::string& path);
    // Taps the node found below `from` and runs `thenFrames` frames; false (with the
    // reason in the test's failure output) when it cannot be tapped.
    bool tap(const ui::Node* from, const std::string& path, int thenFrames = 3);
    // The UI tree below the node (the whole stage when null).
    static std::string dumpUi(const ui::Node* from = nullptr);
    // Every entry of the in-process SDK's communication log, one per line.
    static std::string communicationLog();
    // How many log entries carry the command.
    static int sentCount(const std::string& cmd);

    nlohmann::json record;  // the record to boot with; null for a fresh player
    bool booted = false;
};

}  // namespace colony::test
