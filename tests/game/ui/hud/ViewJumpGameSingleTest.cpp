// The jump-game icon on the demo content's item, talking to a scripted platform side:
// its requests every 4.1 s, the wobble, the lists it accepts and the tap.
#include <gtest/gtest.h>

#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/ChannelWorld.h"
#include "game/ui/hud/ViewJumpGameSingle.h"
#include "platform/engine/Files.h"
#include "platform/ui/Package.h"
#include "platform/ui/Probe.h"
#include "platform/ui/UI.h"

namespace colony::test {
namespace {

using engine::Json;

// Loads the channel package from the content folder and puts one live icon on the root. The tests
// then play the platform by hand: answer() delivers a reply and requests() counts what the icon
// has asked for.
class JumpIcon : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        engine::Screen::setSize(720, 1280);
        ui::Root::inst().applyScreenSize();
        const std::string key = "Assets/Game/kev/channel/channel";
        auto text = engine::Files::readText(sourceDir() + "/content/" + key + "_kez.bytes");
        // A fatal failure at this or a later assert ends SetUp, and gtest then skips the test
        // body, so the tests can use view and its loader without checking them again.
        ASSERT_TRUE(text);
        ASSERT_NE(ui::Packages::addPackage(*text, key, nullptr), nullptr);
        addMgrSdk();
        frames(1);
        // Cleared after the sdk manager has had its frame and before the view exists, so the
        // counts in the tests start with the view's own first request.
        backend->requests.clear();
        view = ui::make<ViewJumpGameSingle>();
        ui::Root::inst().addChild(view);
        view->setPosition(300, 300);
        view->create(nullptr);
        ASSERT_TRUE(view->isLoaded());
        ASSERT_NE(view->loaderIcon.get(), nullptr);
    }
    void answer(const std::string& type, const Json& list) const {
        Json data{{"code", 1}, {"type", type}};
        // A null list leaves jumpInfo out of the reply altogether, which is a different case from
        // an empty array; the list test sends both.
        if (!list.is_null()) data["jumpInfo"] = list;
        backend->reply("/c/openJumpResult", data);
    }
    size_t requests() const { return backend->sent("/c/openJump").size(); }

    ViewJumpGameSingle* view = nullptr;
};

TEST_F(JumpIcon, AsksForTheSingleListAtOnceAndEveryCycle) {
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(backend->sent("/c/openJump")[0]["data"], (Json{{"gameIndex", "943"}, {"type", "single"}, {"count", 0}}));
    EXPECT_FALSE(view->loaderIcon->visible());
    // Just short of the 4.1 s cycle, so the count must still be 1. The next steps add up to 4.15 s
    // and 8.25 s, right after requests fall due at 4.1 and 8.2.
    seconds(4.0f);
    EXPECT_EQ(requests(), 1u);
    seconds(0.15f);
    EXPECT_EQ(requests(), 2u);
    seconds(4.1f);
    EXPECT_EQ(requests(), 3u);
    EXPECT_FALSE(view->loaderIcon->visible()) << "a list that never comes leaves the icon hidden";
}

TEST_F(JumpIcon, WobblesAfterTheFirstWait) {
    ui::Loader* icon = view->loaderIcon.get();
    // The steps add up, and each later one stops in the middle of a turn, so the checks use signs
    // and loose limits instead of exact angles.
    seconds(1.45f);
    EXPECT_EQ(icon->rotation(), 0);
    seconds(0.1f);  // 1.55: turning to 5
    EXPECT_GT(icon->rotation(), 0);
    seconds(0.2f);  // 1.75: turning to -5
    EXPECT_LT(icon->rotation(), -3);
    seconds(0.2f);  // 1.95: turning to 5
    EXPECT_GT(icon->rotation(), 3);
    seconds(0.25f);  // 2.2: still again
    EXPECT_NEAR(icon->rotation(), 0, 0.01f);
}

TEST_F(JumpIcon, ShowsTheFirstGameOfASingleList) {
    answer("single", Json::array({{{"index", "77"}, {"url", "http://img/77.png"}}, {{"index", "78"}, {"url", "u78"}}}));
    ASSERT_TRUE(view->loaderIcon->visible());
    EXPECT_EQ(view->loaderIcon->url(), "http://img/77.png");

    answer("banner", Json::array({{{"index", "9"}, {"url", "u9"}}}));
    EXPECT_EQ(view->loaderIcon->url(), "http://img/77.png") << "other types change nothing";

    answer("single", Json::array());
    EXPECT_FALSE(view->loaderIcon->visible());
    ASSERT_TRUE(view->datas.has_value());
    // Hiding the icon does not clear datas, so a hidden icon does not mean that no list is held.
    EXPECT_EQ(view->datas->front().index, "77") << "an empty list keeps the last one";
    answer("single", Json());
    EXPECT_FALSE(view->loaderIcon->visible());
    answer("single", Json::array({{{"index", "5"}, {"url", "u5"}}}));
    EXPECT_TRUE(view->loaderIcon->visible());
}

TEST_F(JumpIcon, TapOpensTheFirstGame) {
    answer("single", Json::array({{{"index", "77"}, {"url", "u77"}}, {{"index", "78"}, {"url", "u78"}}}));
    std::string why;
    ASSERT_TRUE(ui::tap(view->loaderIcon.get(), &why)) << why;
    frames(2);
    const auto sent = backend->sent("/c/jumpOtherGame");
    ASSERT_EQ(sent.size(), 1u);
    // The index comes from the first entry of the list, 77 and not 78, and goes back as the same
    // string that the platform supplied.
    EXPECT_EQ(sent[0]["data"], (Json{{"gameIndex", "77"}, {"type", "single"}, {"userData", ""}}));
}

TEST_F(JumpIcon, DisposeStopsTheCycle) {
    view->dispose();
    EXPECT_EQ(view->rotationTween, nullptr);
    seconds(5);
    // Only the request made on creation remains: 5 s is longer than one cycle, so a timer still
    // running would have made it 2.
    EXPECT_EQ(requests(), 1u);
    answer("single", Json::array({{{"index", "77"}, {"url", "u77"}}}));  // nobody listens any more
}

}  // namespace
}  // namespace colony::test
