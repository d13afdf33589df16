#include "ScriptedRun.h"

#include <algorithm>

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

double ScriptedRun::playScript(const std::string& name, const std::optional<nlohmann::json>& record) {
    std::string error;
    EXPECT_TRUE(script.load(sourceDir() + "/content/scripts/" + name, &error)) << error;
    EXPECT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(record ? std::optional<std::string>(record->dump()) : std::nullopt);
    EXPECT_TRUE(GameBoot::boot(&error)) << error;
    if (!error.empty()) return 0;
    timeline.start();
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

}  // namespace colony::test
