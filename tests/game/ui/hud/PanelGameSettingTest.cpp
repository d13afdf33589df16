// The HUD's settings button and the settings dialog's debug entry reach the developer
// menu only through the debug-menu hook; this program links no developer tools, so the
// hook is empty and the player gets the settings as with the remote switch off.
#include <gtest/gtest.h>

#include "framework/config/tez_db.h"
#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/mgrSdk.h"
#include "game/ui/DebugMenuHook.h"
#include "game/ui/UiGameWorld.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "game/ui/hud/PanelGame.h"

namespace colony::test {
namespace {

// Installs a stand-in menu for one test and puts the empty hook back.
struct FakeMenu {
    int opened = 0;
    FakeMenu() {
        DebugMenuHook::install([this] {
            ++opened;
            return true;
        });
    }
    ~FakeMenu() { DebugMenuHook::install(nullptr); }
};

class SettingButton : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        ui::Packages::addPackage(R"({"name": "setting", "items": [{"name": "PanelSetting", "width": 720, "height": 1280}]})",
                                 "test", nullptr);
    }
    bool settingsQueued() {
        frames(2);
        return Director::findPanel<PanelSetting>() != nullptr;
    }
};

TEST_F(SettingButton, WithoutTheDeveloperToolsTheEntryPointOpensNothing) {
    EXPECT_FALSE(DebugMenuHook::installed());
    EXPECT_FALSE(DebugMenuHook::openDebugMenu());
}

TEST_F(SettingButton, RemoteSwitchWithoutTheDeveloperToolsStillQueuesTheSettings) {
    db::tez_db::b_click_setting_show_debug = 1;
    auto* hud = ui::make<PanelGame>();
    hud->on_click_buttonSetting();
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "---> on_click_buttonSetting"));
    EXPECT_TRUE(settingsQueued());
}

TEST_F(SettingButton, RemoteSwitchOpensTheMenuThroughTheHookInsteadOfTheSettings) {
    FakeMenu menu;
    auto* hud = ui::make<PanelGame>();
    db::tez_db::b_click_setting_show_debug = 1;
    hud->on_click_buttonSetting();
    EXPECT_EQ(menu.opened, 1);
    EXPECT_FALSE(settingsQueued());
    db::tez_db::b_click_setting_show_debug = 0;
    hud->on_click_buttonSetting();
    EXPECT_EQ(menu.opened, 1) << "switch off: the settings";
    EXPECT_TRUE(settingsQueued());
}

TEST_F(SettingButton, DebugEntryOpensTheMenuOnlyForTestersAndOnlyWithTheTools) {
    auto* setting = Director::openPanel<PanelSetting>();
    frames(2);
    mgrSdk::isWhiteUser = true;
    setting->onClickDebugNode();  // no tools: nothing, the settings stay
    frames(2);
    EXPECT_FALSE(setting->isClosing());
    {
        FakeMenu menu;
        mgrSdk::isWhiteUser = false;
        setting->onClickDebugNode();
        EXPECT_EQ(menu.opened, 0);
        mgrSdk::isWhiteUser = true;
        setting->onClickDebugNode();
        EXPECT_EQ(menu.opened, 1);
        EXPECT_TRUE(setting->isClosing() || Director::findPanel<PanelSetting>() == nullptr);
    }
}

TEST_F(SettingButton, DebugItemsWithoutTheirClassesAreAnInfoLine) {
    RegisterKez::registerClass();
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "RegisterKez: no class CustomEditorOption for ui://debug/CustomEditorOption"));
    EXPECT_FALSE(log->contains(engine::LogLevel::Warning, "ui://debug/"));
}

}  // namespace
}  // namespace colony::test
