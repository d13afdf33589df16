#pragma once
// The real game played by a script of content/scripts as the runner plays it: booted
// from a fresh save or from a record of content/Records, the timeline recorded.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "support/World.h"

namespace colony::test {

class ScriptedRun : public World {
protected:
    void TearDown() override;
    // Boots (from the record when one is given) and plays content/scripts/<name> to its
    // end; the frame time the run took.
    // channel: a channel overlay (GameBoot::useChannel) for this run.
    double playScript(const std::string& name, const std::optional<nlohmann::json>& record = std::nullopt,
                      const std::optional<std::string>& channel = std::nullopt);
    // content/Records/<name>.
    static nlohmann::json readRecord(const std::string& name);

    // The frame time of the first entry with that text at or after `from`; -1 when none.
    double at(const std::string& text, double from = 0) const;
    // The first entry starting with `prefix` at or after `from` (its text in *text); -1.
    double startingWith(const std::string& prefix, double from = 0, std::string* text = nullptr) const;
    int count(const std::string& text) const;
    // The lines a script says its timeline shows: the comment lines "#   <text>" under
    // "# Its timeline shows, in this order:" at its end ("<text> ..." stands for any entry
    // starting with <text>).
    static std::vector<std::string> shownLines(const std::string& name);
    // Each shown line of the script is in the timeline, in the script's order.
    void expectShown(const std::string& name) const;

    ScriptPlayer script;
    GameTimeline timeline;
    std::string output;  // what the script's actions printed
};

}  // namespace colony::test
