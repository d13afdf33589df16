// Plays content/scripts/settings.txt from content/Records/returning_player.json: the
// settings dialog opened by the HUD's button, its id copy and gift-code exchange tapped,
// closed by its button, the game paused only while it was open.
#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "platform/engine/Time.h"

namespace colony::test {
namespace {

class SettingsRun : public ScriptedRun {};

TEST_F(SettingsRun, TheSettingsOpenFromTheHudTakeTheirTapsAndCloseByTheirButton) {
    playScript("settings.txt", readRecord("returning_player.json"));
    expectShown("settings.txt");
    EXPECT_EQ(count("panel opened: PanelSetting"), 1);
    EXPECT_TRUE(log->contains("---> on_click_buttonCopy")) << log->dump();
    EXPECT_TRUE(log->contains("---> on_click_buttonExchange")) << log->dump();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the pause ends with the dialog";
    EXPECT_EQ(output.find("tap PanelSetting"), std::string::npos) << output;
    EXPECT_EQ(output.find("tap PanelGame"), std::string::npos) << output;
}

}  // namespace
}  // namespace colony::test
