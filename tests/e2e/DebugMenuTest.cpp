// The developer menu in the booted game: after the hand-over the game's entry point opens
// it over the main panel, once however often it is asked, and its coin cheat adds to the
// inventory. Without the developer tools the entry point opens nothing.
#include <gtest/gtest.h>

#include "framework/view/Director.h"
#include "framework/view/PanelWait.h"
#include "game/startup/GameBoot.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mItem.h"
#include "game/ui/DebugMenuHook.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/net/Http.h"
#include "platform/ui/List.h"
#include "platform/ui/Probe.h"
#include "support/World.h"

namespace colony::test {
namespace {

class DebugMenuBoot : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // The open panels whose item is "DebugMain".
    static std::vector<PanelBase*> menus() {
        std::vector<PanelBase*> out;
        for (PanelBase* p : Director::getPanels())
            if (p->viewName == "DebugMain") out.push_back(p);
        return out;
    }
};

TEST_F(DebugMenuBoot, EntryPointOpensOneMenuOverTheMainPanelAndItsCoinCheatAddsTen) {
#if !COLONY_DEVTOOLS
    EXPECT_FALSE(DebugMenuHook::openDebugMenu());
    GTEST_SKIP() << "built without the developer tools";
#endif
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << log->dump();
    ASSERT_TRUE(host->runUntil([] { return Director::findPanel<PanelGame>() != nullptr; }, 60 * 10));
    host->runUntil([] { return Director::findPanel<PanelWait>() == nullptr; }, 60 * 30);

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DebugMenuHook::openDebugMenu());
    ASSERT_TRUE(host->runUntil([] { return !menus().empty() && menus()[0]->isLoaded(); }, 60 * 10)) << log->dump();
    EXPECT_TRUE(DebugMenuHook::openDebugMenu());
    host->run(0.5f);
    auto open = menus();
    ASSERT_EQ(open.size(), 1u);
    PanelBase* menu = open[0];
    EXPECT_GT(menu->panelLayer, Director::findPanel<PanelGame>()->panelLayer) << "over the main panel";

    auto* list = dynamic_cast<ui::List*>(menu->findChild("cc_btnList"));
    ASSERT_NE(list, nullptr);
    ui::Node* cheat = nullptr;
    for (int i = 0; i < list->numChildren(); ++i)
        if (list->getChildAt(i)->text() == "加10黄水晶") cheat = list->getChildAt(i);
    ASSERT_NE(cheat, nullptr) << ui::dumpTree(menu);
    int32_t before = mItem::Inst->getItemAmount("2");
    ScriptPlayer::answerSdkDialog(false);  // the launch-reward question holds the touches
    host->run(0.1f);
    std::string why;
    ASSERT_TRUE(ui::tap(cheat, &why)) << why;
    host->run(0.5f);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), before + 10);
    EXPECT_TRUE(menus().empty()) << "the entry closed the menu";
}

}  // namespace
}  // namespace colony::test
