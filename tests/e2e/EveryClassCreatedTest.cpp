// Plays every script of content/scripts as its runner line says (record, fresh start,
// seed), each on a fresh world, checks the lines each script says its timeline shows, and
// then that every component class, UI item class and panel class the program registers
// was created at least once by one of them. What no script reached is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "ScriptedRun.h"
#include "framework/view/PanelRegistry.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/Files.h"
#include "platform/engine/ComponentCreations.h"
#include "platform/engine/Random.h"

namespace colony::test {
namespace {

// Classes no script can create, with the reason.
const std::map<std::string, std::string>& unreachable() {
    static const std::map<std::string, std::string> list{
        // Nothing in the game opens them.
        {"PanelAdDialog", "the ad prompt dialog has no opener"},
        {"PanelAdDrive", "the ad vehicle's trigger only notes the ant, so its drive panel never opens"},
        {"PanelAdGrandfatherDialog", "the diamond grandfather's video panel: nothing in the game opens it"},
        {"PanelAdGrandfatherChestDialog", "the chest grandfather's video panel: nothing in the game opens it"},
        {"PanelShare", "the recording share panel: nothing in the game opens it"},
        {"PanelAddDeskTop", "the add-to-desktop prompt: nothing in the game opens it"},
        {"PanelGoTipDialog", "the go-and-get notice: nothing in the game opens it"},
        {"PanelItemNowEnoughDialog", "the item-shortage notice: nothing in the game opens it or fills its context"},
        {"PanelExperience", "the challenge dialog: nothing in the game opens it"},
        {"PanelMovieDialog", "the story dialog: nothing in the game opens it or fills its steps"},
        {"CustomMaskLoader", "the picture frame of the share panel, which nothing opens"},
        {"CustomScoreBar", "the number alert's item: nothing in the game calls the number alert"},
        {"CustomMusicSlider", "the settings bind the toolkit's sliders: no screen of the game places the music slider"},
        // What the demo channel never answers: its module answers every ad with a plain success and
        // has no cross-promotion list; native results come only from the ad manager's debug mode,
        // which the shipped build never switches on.
        {"PanelLocalInterstitial", "the native interstitial opens only on a native-ad result"},
        {"CustomTryPlayWechat", "a game of the cross-promotion list, which the demo channel does not give"},
        // Base classes, registered for templates but made only as their subclasses.
        {"baseRoleScript", "the base of the ants, enemies, guards and the boss"},
        {"baseAssistantPlayerScript", "the base of the helper ants"},
        {"baseCarryAreaScript", "the base of the carry areas"},
        {"baseDropAreaScript", "the base of the meat drop areas"},
        // The developer tools' own components (their UI items are the "ui://debug/" rows).
        {"MainTest", "the developers' test scene entry"},
        {"TestTools", "the developers' test helper"},
        {"FpsGUI", "the developers' frame counter"},
        {"Game2PageScript", "an empty marker only the developers' test scene places"},
        // Toolkit components only the SDK's developer panel (a tester's tool) uses.
        {"Image", "the SDK developer panel's backgrounds"},
        {"Dropdown", "the SDK developer panel's choices"},
        {"InputField", "the SDK developer panel's inputs"},
        {"ContentSizeFitter", "the SDK developer panel's text window"},
        {"EventTrigger", "the SDK developer panel's input events"},
    };
    return list;
}

// Classes the game can create but no script reaches yet, with what would reach each. The
// list only shrinks: a listed class that a script creates fails the test until it is
// taken off. Empty: every class the game can create is reached by a script.
const std::map<std::string, std::string>& notYetReached() {
    static const std::map<std::string, std::string> list{};
    return list;
}

bool developerItem(const std::string& className) {
    for (const auto& row : RegisterKez::rows())
        if (row.className == className) return std::string(row.url).rfind("ui://debug/", 0) == 0;
    return false;
}

// The runner line of a script's header: "#   colony [--record FILE] [--fresh] [--seed N]
// [--channel FILE] ...".
struct RunnerLine {
    std::optional<std::string> record;   // under content/Records
    std::optional<std::string> channel;  // relative to the source folder
    std::optional<uint32_t> seed;
    bool found = false;
};

RunnerLine runnerLine(const std::string& path) {
    RunnerLine run;
    const auto text = engine::Files::readText(path);
    if (!text) return run;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#   colony ", 0) != 0) continue;
        run.found = true;
        std::istringstream words(line.substr(4));
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        for (size_t i = 1; i + 1 < w.size(); ++i) {
            if (w[i] == "--record") run.record = std::filesystem::path(w[i + 1]).filename().string();
            if (w[i] == "--seed") run.seed = static_cast<uint32_t>(std::stoul(w[i + 1]));
            if (w[i] == "--channel") run.channel = w[i + 1];
        }
        break;
    }
    return run;
}

std::vector<std::string> scriptNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Creation counts of every registered class, by registry.
std::map<std::string, int> createdCounts() {
    std::map<std::string, int> counts;
    for (const auto& name : engine::ComponentCreations::registeredNames())
        counts["component " + name] = engine::ComponentCreations::count(name);
    for (const auto& name : RegisterKez::classNames()) counts["UI class " + name] = RegisterKez::createdCount(name);
    for (const auto& name : PanelRegistry::names()) counts["panel " + name] = PanelRegistry::createdCount(name);
    return counts;
}

class EveryClassCreated : public ScriptedRun {};

TEST_F(EveryClassCreated, EveryScriptTogetherCreatesEveryRegisteredClass) {
    const std::map<std::string, int> before = createdCounts();
    const std::string dir = sourceDir() + "/content/scripts";
    const std::vector<std::string> names = scriptNames(dir);
    ASSERT_FALSE(names.empty());
    bool first = true;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const RunnerLine run = runnerLine(dir + "/" + name);
        EXPECT_TRUE(run.found) << name << " has no runner line in its header";
        if (!first) {
            ScriptedRun::TearDown();
            World::SetUp();
            script = ScriptPlayer();
            timeline = GameTimeline();
            output.clear();
        }
        first = false;
        // A day after the records were made, as a player comes back to them: the offline
        // reward and the sign-in the scripts answer are due.
        engine::WallClock::setFakeDate(2026, 3, 3, 10, 0, 0);
        if (run.seed) engine::Random::seed(*run.seed);
        std::optional<std::string> channel;
        if (run.channel) {
            channel = engine::Files::readText(sourceDir() + "/" + *run.channel);
            EXPECT_TRUE(channel.has_value()) << name << ": cannot read " << *run.channel;
        }
        playScript(name, run.record ? std::optional<nlohmann::json>(readRecord(*run.record)) : std::nullopt, channel);
        EXPECT_GE(at("map ready"), 0) << name << " never reached the map";
        expectShown(name);
    }

    std::vector<std::string> never;
    std::set<std::string> listed;
    for (const auto& [key, count] : createdCounts()) {
        const std::string className = key.substr(key.rfind(' ') + 1);
        const auto b = before.find(key);
        const int made = count - (b == before.end() ? 0 : b->second);
        if (unreachable().count(className) || developerItem(className)) {
            listed.insert(className);
            EXPECT_EQ(made, 0) << key << " is listed as unreachable, yet a script created it";
            continue;
        }
        if (notYetReached().count(className)) {
            listed.insert(className);
            EXPECT_EQ(made, 0) << key << " is listed as not yet reached, yet a script created it: take it off the list";
            continue;
        }
        if (made <= 0) never.push_back(key);
    }
    std::string list;
    for (const auto& n : never) list += "\n  " + n;
    EXPECT_TRUE(never.empty()) << never.size() << " registered classes no script created:" << list;
    // The gap, shown on every run.
    std::string gap;
    for (const auto& [className, what] : notYetReached()) gap += "\n  " + className + ": " + what;
    std::cout << notYetReached().size() << " classes not yet reached by any script:" << gap << "\n";
    RecordProperty("not_yet_reached", static_cast<int>(notYetReached().size()));
    for (const auto& [className, what] : notYetReached())
        EXPECT_TRUE(listed.count(className)) << className << " is listed as not yet reached but not registered";
    for (const auto& [className, reason] : notYetReached())
        EXPECT_FALSE(unreachable().count(className)) << className << " is in both lists";
    // Every exception names a class the program still registers (the developer tools'
    // components only when they are linked).
    const std::set<std::string> developerTools{"MainTest", "TestTools", "FpsGUI"};
    for (const auto& [className, reason] : unreachable())
        EXPECT_TRUE(listed.count(className) || developerTools.count(className))
            << className << " is listed as unreachable but not registered";
}

}  // namespace
}  // namespace colony::test
