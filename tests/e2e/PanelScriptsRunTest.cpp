// Plays the panel scripts from content/Records/returning_player.json: settings.txt (the
// settings dialog opened by the HUD's button, its id copy and gift-code exchange tapped,
// closed by its button, the game paused only while it was open) and message-dialogs.txt
// (the back key's leave-the-game question, answered no twice).
#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "platform/engine/Time.h"

namespace colony::test {
namespace {

class PanelScripts : public ScriptedRun {};

TEST_F(PanelScripts, TheSettingsOpenFromTheHudTakeTheirTapsAndCloseByTheirButton) {
    playScript("settings.txt", readRecord("returning_player.json"));
    expectShown("settings.txt");
    EXPECT_EQ(count("panel opened: PanelSetting"), 1);
    EXPECT_TRUE(log->contains("---> on_click_buttonCopy")) << log->dump();
    EXPECT_TRUE(log->contains("---> on_click_buttonExchange")) << log->dump();
    EXPECT_EQ(count("toast: 请输入兑换码!"), 1) << "an empty gift code asks for one";
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the pause ends with the dialog";
    EXPECT_EQ(output.find("tap PanelSetting"), std::string::npos) << output;
    EXPECT_EQ(output.find("tap PanelGame"), std::string::npos) << output;
}

TEST_F(PanelScripts, TheBackKeyAsksBeforeLeavingAndNoKeepsTheGame) {
    playScript("message-dialogs.txt", readRecord("returning_player.json"));
    expectShown("message-dialogs.txt");
    EXPECT_EQ(count("panel opened: PanelDialog"), 2) << "asked again after the first no";
    EXPECT_FALSE(log->contains("退出游戏")) << "the game was not left";
    EXPECT_EQ(output.find("tap PanelDialog"), std::string::npos) << output;
}

}  // namespace
}  // namespace colony::test
