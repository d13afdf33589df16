// Boots the real game headless and queues two dialogs: the enemy-cleared dialog, which the
// demo content cannot build, then one it can. The failed one reports false and leaves no
// trace; the next one opens all the same, and the waiting overlay goes once it closes.
#include "BootedGame.h"
#include "game/ui/dialogs/PanelAgeTip.h"
#include "game/ui/dialogs/PanelEnemyCleanDialog.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/ui/Package.h"

namespace colony::test {
namespace {

using DialogQueue = BootedGame;

TEST_F(DialogQueue, AQueuedDialogThatCannotBeBuiltLetsTheNextOneOpen) {
    bootToMap();
    if (HasFatalFailure()) return;
    ASSERT_NE(Director::findPanel<PanelGame>(), nullptr);
    const bool cleanBuildable = ui::Packages::getItemByURL("ui://main/PanelEnemyCleanDialog") != nullptr;

    std::vector<std::string> heard;
    Director::openPanelByQuene<PanelEnemyCleanDialog>({}, [&](bool r) { heard.push_back(r ? "clean:1" : "clean:0"); });
    Director::openPanelByQuene<PanelAgeTip>({}, [&](bool r) { heard.push_back(r ? "age:1" : "age:0"); });
    if (cleanBuildable) {
        // The content has gained the dialog: close it so that the queue goes on.
        ASSERT_TRUE(host->runUntil([] { return Director::findPanel<PanelEnemyCleanDialog>() != nullptr; }, 600));
        host->runUntil([] { return Director::findPanel<PanelEnemyCleanDialog>()->isLoaded(); }, 600);
        Director::findPanel<PanelEnemyCleanDialog>()->close(true);
    }
    ASSERT_TRUE(host->runUntil(
        [] {
            PanelAgeTip* p = Director::findPanel<PanelAgeTip>();
            return p && p->isLoaded();
        },
        60 * 10))
        << log->dump();
    EXPECT_EQ(heard, (std::vector<std::string>{cleanBuildable ? "clean:1" : "clean:0", "age:1"}));
    EXPECT_EQ(Director::findPanel<PanelEnemyCleanDialog>(), nullptr);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelEnemyCleanDialog))), nullptr);

    Director::findPanel<PanelAgeTip>()->close(true);
    host->runUntil([] { return false; }, 2);
    EXPECT_TRUE(Director::openingWaitPanelID.empty());
    EXPECT_TRUE(Director::waitOpenPanelQueueList.empty());
    EXPECT_FALSE(Director::isWaitHeld(Director::WAIT_OPEN_PANEL));
}

}  // namespace
}  // namespace colony::test
