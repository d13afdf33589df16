/*
 * Boots the game, plays a script in it and lets a test question what happened. playScript fills
 * the two members the rest depends on: timeline, which the lookups read, and output, the text the
 * script's actions printed. The lookups therefore mean something once playScript has run.
 * expectShown draws its expectations from the script's own comments through shownLines and walks
 * the timeline with them in order, and TearDown adds a last check of output.
 */
#include "ScriptedRun.h"

#include <algorithm>
#include <sstream>

#include "game/startup/GameBoot.h"
#include "platform/engine/Files.h"
#include "platform/net/Http.h"

namespace colony::test {

void ScriptedRun::TearDown() {
    // A covered node is not tapped: a script that meets one does not do what it says.
    EXPECT_EQ(output.find(" is covered by "), std::string::npos) << output;
    net::Http::shutdown();
    World::TearDown();
}

nlohmann::json ScriptedRun::readRecord(const std::string& name) {
    const auto text = engine::Files::readText(sourceDir() + "/content/Records/" + name);
    EXPECT_TRUE(text.has_value()) << name;
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

double ScriptedRun::playScript(const std::string& name, const std::optional<nlohmann::json>& record,
                               const std::optional<std::string>& channel) {
    std::string error;
    // The EXPECTs record a failure and go on; what stops the run is the shared error string. Text
    // left in it by a step makes the check after boot return 0, before the timeline starts.
    EXPECT_TRUE(script.load(sourceDir() + "/content/scripts/" + name, &error)) << error;
    EXPECT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(record ? std::optional<std::string>(record->dump()) : std::nullopt);
    if (channel) {
        EXPECT_TRUE(GameBoot::useChannel(*channel, &error)) << error;
    }
    EXPECT_TRUE(GameBoot::boot(&error)) << error;
    if (!error.empty()) return 0;
    timeline.start();
    // Appends, so a second play in one test adds to the text of the first.
    script.output = [this](const std::string& s) { output += s; };
    return GameBoot::play(*host, &script, &timeline, std::nullopt);
}

double ScriptedRun::at(const std::string& text, double from) const {
    for (const auto& e : timeline.entries())
        if (e.t >= from && e.text == text) return e.t;
    return -1;
}

double ScriptedRun::startingWith(const std::string& prefix, double from, std::string* text) const {
    for (const auto& e : timeline.entries())
        if (e.t >= from && e.text.rfind(prefix, 0) == 0) {
            if (text) *text = e.text;
            return e.t;
        }
    return -1;
}

int ScriptedRun::count(const std::string& text) const {
    const auto texts = timeline.texts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

std::vector<std::string> ScriptedRun::shownLines(const std::string& name) {
    const auto text = engine::Files::readText(sourceDir() + "/content/scripts/" + name);
    std::vector<std::string> out;
    if (!text) return out;
    std::istringstream in(*text);
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "# Its timeline shows, in this order:") {
            inBlock = true;
            // A later marker line starts afresh, so the last block of a script counts.
            out.clear();
        } else if (inBlock && line.rfind("#   ", 0) == 0) {
            // "#   panel opened: PanelSetting" yields "panel opened: PanelSetting"; the first line
            // without this prefix ends the block.
            out.push_back(line.substr(4));
        } else {
            inBlock = false;
        }
    }
    return out;
}

void ScriptedRun::expectShown(const std::string& name) const {
    const std::vector<std::string> lines = shownLines(name);
    ASSERT_FALSE(lines.empty()) << name << " says nothing of its timeline";
    const auto& entries = timeline.entries();
    size_t next = 0;
    for (const std::string& line : lines) {
        // "research 1 ..." searches for the prefix "research 1". A line needs more than the four
        // characters of the suffix, or the prefix would be empty and match every entry.
        const bool prefix = line.size() > 4 && line.compare(line.size() - 4, 4, " ...") == 0;
        const std::string want = prefix ? line.substr(0, line.size() - 4) : line;
        auto it = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(next), entries.end(), [&](const auto& e) {
            return prefix ? e.text.rfind(want, 0) == 0 : e.text == want;
        });
        if (it == entries.end()) {
            std::string all;
            for (const auto& e : entries) all += "\n  " + e.text;
            ADD_FAILURE() << name << ": no \"" << line << "\" after entry " << next << " of the timeline:" << all;
            return;
        }
        // Searching on behind the match enforces the order and makes a line listed twice need two
        // entries: a match at index 3 continues from 4.
        next = static_cast<size_t>(it - entries.begin()) + 1;
    }
}

}  // namespace colony::test
