// Boots the real game headless and queues two dialogs: first one whose item the demo
// content's main package does not hold, then the age tip, which it does. The first reports
// false and leaves no trace (no stack entry, no per-class record, no queue slot); the age
// tip opens all the same, and the queue's waiting overlay goes once it closes.
#include <string>
#include <typeindex>
#include <vector>

#include "BootedGame.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelAgeTip.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/ui/Package.h"

namespace colony::test {
namespace {

// A queued dialog of the main package that the demo content cannot build.
class PanelNotInContent : public PanelBase {
public:
    static constexpr const char* URL = "ui://main/PanelNotInContent";
    std::string getSourceName() override { return URL; }
    EXPORT_NODES(PanelNotInContent)
};

using DialogQueue = BootedGame;

TEST_F(DialogQueue, AQueuedDialogThatCannotBeBuiltLetsTheNextOneOpen) {
    bootToMap();
    if (HasFatalFailure()) return;
    ASSERT_NE(Director::findPanel<PanelGame>(), nullptr);
    ASSERT_NE(ui::Packages::getByName("main"), nullptr) << "the demo's main package is loaded";
    ASSERT_EQ(ui::Packages::getItemByURL(PanelNotInContent::URL), nullptr);
    ASSERT_TRUE(Director::waitOpenPanelQueueList.empty());

    std::vector<std::string> heard;
    Director::openPanelByQuene<PanelNotInContent>({}, [&](bool r) { heard.push_back(r ? "missing:1" : "missing:0"); });
    Director::openPanelByQuene<PanelAgeTip>({}, [&](bool r) { heard.push_back(r ? "age:1" : "age:0"); });
    ASSERT_TRUE(host->runUntil(
        [] {
            PanelAgeTip* p = Director::findPanel<PanelAgeTip>();
            return p && p->isLoaded();
        },
        60 * 10))
        << "the age tip waits behind the failed dialog; heard " << heard.size() << "\n"
        << log->dump();
    EXPECT_EQ(heard, (std::vector<std::string>{"missing:0", "age:1"}));
    EXPECT_EQ(Director::findPanel<PanelNotInContent>(), nullptr);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelNotInContent))), nullptr);

    Director::findPanel<PanelAgeTip>()->close(true);
    host->runUntil([] { return false; }, 2);
    EXPECT_TRUE(Director::openingWaitPanelID.empty());
    EXPECT_TRUE(Director::waitOpenPanelQueueList.empty());
    EXPECT_FALSE(Director::isWaitHeld(Director::WAIT_OPEN_PANEL));
}

}  // namespace
}  // namespace colony::test
