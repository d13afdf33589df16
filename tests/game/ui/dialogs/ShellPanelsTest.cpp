// The shell panels (the splash and the two warp panels): nothing in the game opens them,
// so each is opened here once from the demo content's packages, with its constructor's
// layer, style and animation, its notices and its close.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../UiGameWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/ui/dialogs/PanelSplash.h"
#include "game/ui/dialogs/PanelWarpWithWhite.h"
#include "game/ui/dialogs/PanelWarpWithoutAnim.h"

namespace colony::test {
namespace {

// Takes three panels through one table-driven test, where a row holds the panel's name, a typed
// opener and the expected title and style. Director builds the panel from the packages added in
// SetUp, while the result callback and the view manager's notices are recorded. The notice list is
// shared between rows, so it is cleared before each open.
class ShellPanels : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        for (const char* p : {"base", "load"}) addContentPackage(p);
        // Both events write to one list under different prefixes, so their order can be checked as
        // well as their number.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, [this](const std::any& e) {
            if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e)) notices.push_back("open " + *s);
        });
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, [this](const std::any& e) {
            if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e)) notices.push_back("close " + *s);
        });
    }
    std::vector<std::string> notices;
};

struct Shell {
    const char* name;
    // The panel's class is hidden inside the function, which lets openers of different classes sit
    // in one vector.
    std::function<PanelBase*(SuccessCallback)> open;
    const char* title;
    PANEL_STYLE style;
};

template <class P>
std::function<PanelBase*(SuccessCallback)> opener() {
    // The empty first argument is the context: these panels are opened without one.
    return [](SuccessCallback cb) -> PanelBase* { return Director::openPanel<P>({}, std::move(cb)); };
}

TEST_F(ShellPanels, EachOpensFromItsPackageWithItsSettingsAndCloses) {
    const std::vector<Shell> shells{
        {"PanelSplash", opener<PanelSplash>(), "新主界面", PANEL_STYLE::FULL},
        {"PanelWarpWithWhite", opener<PanelWarpWithWhite>(), "无效界面", PANEL_STYLE::DIALOG},
        {"PanelWarpWithoutAnim", opener<PanelWarpWithoutAnim>(), "无效界面", PANEL_STYLE::DIALOG},
    };
    for (const Shell& s : shells) {
        SCOPED_TRACE(s.name);
        notices.clear();
        // A list and not a flag, so a callback that runs twice, or with false, fails the
        // comparison with {true}.
        std::vector<bool> heard;
        engine::Ref<PanelBase> p(s.open([&heard](bool r) { heard.push_back(r); }));
        frames(2);
        ASSERT_TRUE(p);
        EXPECT_EQ(heard, std::vector<bool>{true});
        EXPECT_TRUE(p->isLoaded());
        ASSERT_TRUE(p->resNode) << "built from its package item";
        EXPECT_EQ(p->resNode->name(), s.name);
        EXPECT_EQ(p->PANEL_NAME(), s.title);
        EXPECT_EQ(p->panelStyle, s.style);
        EXPECT_EQ(p->panelLayer, PANEL_LAYER::UI);
        EXPECT_FALSE(p->bOpenAndCloseAnim);
        ASSERT_FALSE(Director::stackOf(PANEL_LAYER::UI).empty());
        // The panel just opened must be the last entry of its layer's stack.
        EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).back().get(), p.get());
        EXPECT_EQ(notices, std::vector<std::string>{"open " + p->viewName});

        // The splash's three notices reach it and change nothing.
        for (const char* id : {"ADV_SHOW_SUC", "SDK_GET_SHORTCUT_STATE_SUC", "SDK_INSTALL_SHORTCUT_SUC"})
            MavEventDispatcher::DispatchEventImm(id, std::any());
        // Still loaded after the notices, with the open notice the one entry so far.
        EXPECT_TRUE(p->isLoaded());

        p->close(false);
        frames(2);
        EXPECT_FALSE(p) << "no close animation: gone at once";
        EXPECT_EQ(notices.size(), 2u);
        // Searching backwards from position 0 tests the beginning of the text alone; the view name
        // after "close " is not compared.
        EXPECT_EQ(notices.back().rfind("close ", 0), 0u);
    }
}

}  // namespace
}  // namespace colony::test
