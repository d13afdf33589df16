/*
 * Boots Main in a test world and steps it frame by frame from the first SDK calls to the request
 * for the splash scene. The tests prepare content, orientation and bundle faults first, then call
 * bootMain, because Main begins its sequence in the first frames. What happened is read from the
 * fake's call list, the log, the Director's layers and the counter label. The last tests cover
 * what a second Main does and what UI captures need from the entry component.
 */
#include <algorithm>

#include "StartupFixture.h"
#include "framework/Main.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/helpers/ToolsUI.h"
#include "framework/res/BundleFaults.h"
#include "framework/view/Director.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace colony::test {
namespace {

class MainTest : public StartupWorld {
protected:
    // The boot object: Main with a background that holds a counter label and a picture.
    Main* bootMain(bool withBg = true) {
        auto* go = host->createObject("Main");
        engine::GameObject* bg = nullptr;
        if (withBg) {
            bg = host->createObject("mainBg", go);
            host->createObject("picture", bg);
            auto* labelObj = host->createObject("label", bg);
            // An unusual scale, so that the first test can see it return to 1 once the counter has
            // stopped.
            labelObj->transform().setLocalScale({3, 3, 3});
            label = labelObj->addComponent<engine::TextMesh>();
        }
        Main* m = go->addComponent<Main>();
        // Set after addComponent, so Main has its background by the first frame but not while the
        // component is being added.
        m->mainBg = bg;
        return m;
    }
    bool runUntilCalled(const std::string& call, int maxFrames = 2000) {
        // At 60 frames a second, 2000 frames are about 33 seconds.
        return until([&] { return fake->called(call); }, maxFrames);
    }
    // Set by bootMain only when it builds a background, and null until then.
    engine::TextMesh* label = nullptr;
};

TEST_F(MainTest, StartsTheChannelThenTheBundlesThenWaitsForPortrait) {
    addContent();
    startPack();
    engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
    bootMain();
    frames(1);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"initSdkBridge", "addChannelManager", "getBaseChannelInfo"}));
    EXPECT_NE(AssetBundleManager::Inst, nullptr);
    EXPECT_TRUE(log->contains("time:"));

    // Held in landscape (and upside down): nothing starts.
    seconds(2);
    engine::Screen::setOrientation(engine::ScreenOrientation::PortraitUpsideDown);
    seconds(1);
    // The manifest is ready by now, so it is the orientation alone that holds the start back.
    EXPECT_TRUE(AssetBundleManager::manifestReady());
    EXPECT_FALSE(log->contains("startGame"));
    EXPECT_TRUE(Director::layers2D.empty());

    engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
    // Taken at the turn to portrait, so the time spent in landscape does not count.
    const double turned = engine::Time::unscaledTime();
    ASSERT_TRUE(until([&] { return log->contains("------------------ startGame ------------------"); }));
    const double started = engine::Time::unscaledTime() - turned;
    // The wait is 0.5 s at least. At most it is 0.1 + 0.5 = 0.6 s, and the bound of 0.62 leaves
    // room for about one frame of 1/60 s.
    EXPECT_GE(started, 0.5);
    EXPECT_LE(started, 0.62);  // the next 0.1 s check, then 0.5 s
    EXPECT_EQ(Director::layers2D.size(), 7u);
    EXPECT_TRUE(log->contains("--------------enterScene"));
    ASSERT_TRUE(runUntilCalled("runSplashScene"));
    // The loading package is in: the background's children are hidden, the counter stops.
    Main* m = Main::Inst;
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->mainBg->child(0)->activeSelf());
    EXPECT_FALSE(m->mainBg->child(1)->activeSelf());
    EXPECT_EQ(m->currFontFakeTimer, nullptr);
    EXPECT_EQ(label->gameObject()->transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(MainTest, TheLoadingPackageIsRetriedEveryThreeSecondsWhileTheCounterRestarts) {
    addContent();
    startPack();
    BundleFaults::missing.insert("assets_game_kev_load");
    BundleFaults::delayFrames["assets_game_kev_load"] = 30;  // each answer takes 0.5 s
    Main* m = bootMain();
    std::vector<int> shown;  // the counter's values, tick by tick
    int lastValue = -1;
    double firstFailure = -1;
    // Twenty seconds of frames at most, so a load that never succeeds ends in a failed assertion
    // and not in an endless loop.
    for (int f = 0; f < 60 * 20 && !fake->called("runSplashScene"); ++f) {
        frames(1);
        // Keeps the time of the first failure only, as the log line stays there in all later
        // frames.
        if (firstFailure < 0 && log->contains("did not load")) firstFailure = engine::Time::unscaledTime();
        if (m->loadAttempts() == 3 && BundleFaults::missing.count("assets_game_kev_load"))
            BundleFaults::missing.clear();  // the third attempt loads
        // std::stoi throws on an empty text. On "42%" it reads 42 and stops at the sign.
        if (label->text.empty()) continue;
        int v = std::stoi(label->text);
        // Only changes are kept. The start value of -1 equals no shown number, so the first one is
        // kept too.
        if (v != lastValue) shown.push_back(v);
        lastValue = v;
    }
    ASSERT_TRUE(fake->called("runSplashScene"));
    EXPECT_EQ(m->loadAttempts(), 3);
    EXPECT_EQ(log->count("did not load"), 2);
    // Two retries 3 s apart, each answered 0.5 s later.
    const double after = engine::Time::unscaledTime() - firstFailure;
    // From the first failure: 3 s gap, 0.5 s answer, 3 s gap, 0.5 s answer, 7.0 s together. The
    // bounds allow for whole frames and the late reading of the clock.
    EXPECT_GE(after, 6.9);
    EXPECT_LE(after, 7.2);
    // Counts up from 1 %, starts again after each failure, never above 99 %.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1);
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 99);
    int restarts = 0;
    // A value lower than the one before it marks a restart: 1, 2, 3, 1, 2 holds one.
    for (size_t i = 1; i < shown.size(); ++i) restarts += shown[i] < shown[i - 1] ? 1 : 0;
    EXPECT_EQ(restarts, 2);
}

TEST_F(MainTest, TheCounterStopsAtNinetyNinePercent) {
    addContent();
    startPack();
    // A dropped answer is no failure, so there is no retry and the counter is not restarted on its
    // way up.
    BundleFaults::dropped.insert("assets_game_kev_load");  // never answers
    bootMain();
    seconds(14);
    EXPECT_EQ(label->text, "99%");
    EXPECT_FALSE(fake->called("runSplashScene"));
}

TEST_F(MainTest, WithoutABackgroundStartUpGoesOnWithoutTheCounter) {
    addContent();
    startPack();
    Main* m = bootMain(false);
    ASSERT_TRUE(runUntilCalled("runSplashScene"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "no mainBg"));
    EXPECT_EQ(m->counterLabel(), nullptr);
    EXPECT_EQ(m->fakeProgressValue, 0);
}

TEST_F(MainTest, ASecondInstancePumpsTheBusButRunsNoStartSequence) {
    addContent();
    startPack();
    Main* first = bootMain();
    // Added after the first, which therefore keeps Main::Inst and the start sequence.
    auto* other = host->createObject("Other")->addComponent<Main>();
    EXPECT_EQ(Main::Inst, first);
    EXPECT_TRUE(first->runsStartSequence());
    EXPECT_FALSE(other->runsStartSequence());
    frames(2);
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "initSdkBridge"), 1);
    int delivered = 0;
    MavEventDispatcher::RegisterCommonEvent("MSG_TEST", [&] { ++delivered; });
    // The first instance goes before the event is dispatched, so only the second is left to
    // deliver it.
    host->destroy(first->gameObject(), true);
    MavEventDispatcher::DispatchEvent("MSG_TEST");
    frames(1);
    EXPECT_EQ(delivered, 1);  // pumped by the second instance
}

// UI captures run on the entry component while it lives; without it they answer null at once.
TEST_F(MainTest, TheEntryComponentHostsUiCaptures) {
    addContent();
    startPack();
    Main* m = bootMain();
    auto* node = ui::make<ui::Component>();
    node->setSize(40, 20);
    ui::Root::inst().addChild(node);
    // A list and not a single pointer, so that no answer yet (empty) differs from an answer of
    // null.
    std::vector<std::shared_ptr<engine::Texture2D>> got;
    ToolsUI::drawToTexture(node, 2.0f, [&](std::shared_ptr<engine::Texture2D> t) { got.push_back(std::move(t)); });
    EXPECT_TRUE(got.empty());  // two frames
    frames(3);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    // The node's width of 40 times the scale of 2.
    EXPECT_EQ(got[0]->width, 80);

    host->destroy(m->gameObject(), true);
    frames(1);
    ToolsUI::drawToTexture(node, 1.0f, [&](std::shared_ptr<engine::Texture2D> t) { got.push_back(std::move(t)); });
    // No frame has run since the call, so the null answer came from inside it.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], nullptr);
}

}  // namespace
}  // namespace colony::test
