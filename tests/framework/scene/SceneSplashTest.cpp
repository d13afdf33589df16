/*
 * Runs the splash scene's start-up job and checks its order, its progress values, its waits and
 * its stop on a bad configuration. Two lists hold the evidence: SceneSplash::startOrder has the
 * job's own steps and fake->calls has the calls to the game's side, and orderIndex and callIndex
 * look up places in them. Apart from the privacy test, which calls its step directly, the tests
 * add content, start the pack and then go through runSplash. Waits are tested by holding a flag or
 * a callback, running some seconds, and letting go.
 */
#include <cmath>

#include "StartupFixture.h"
#include "framework/Main.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/mgrDownload.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {
namespace {

class SceneSplashTest : public StartupWorld {
protected:
    // Boots the entry component up to the splash scene, then runs the splash job.
    void runSplash(bool waitEntered = true) {
        host->createObject("Main")->addComponent<Main>();
        ASSERT_TRUE(until([&] { return fake->called("runSplashScene"); }, 2000));
        // Main only asks the game's side for the splash scene, so the test starts the scene itself
        // once the fake has noted the request.
        Director::runScene<SceneSplash>();
        // Tests that hold or break the job pass false, because onEnter would not come while they
        // look at the middle of it.
        if (waitEntered) {
            ASSERT_TRUE(entered());
        }
    }
    bool entered(int maxFrames = 3000) {
        // orderIndex gives -1 for a step that has not been recorded.
        return until([&] { return orderIndex("onEnter") >= 0; }, maxFrames);
    }
};

TEST_F(SceneSplashTest, RunsTheStartUpListInItsOrder) {
    addContent();
    startPack();
    runSplash();
    std::vector<std::string> expected{"templates:9"};
    for (const char* p : SceneSplash::UI_PACKAGES) expected.push_back(std::string("package:") + p);
    for (const char* s : {"initNative", "initFileRecord", "initGameCfg", "initBaseModule", "inventory", "initManager"})
        expected.push_back(s);
    for (const char* m : SceneSplash::MANAGERS) expected.push_back(std::string("manager:") + m);
    expected.push_back("privacy:none");
    expected.push_back("onEnter");
    // The whole lists are compared, so an extra, missing or swapped step fails as well.
    EXPECT_EQ(SceneSplash::startOrder, expected);

    // The game's side in order: native start, base modules, inventory before the managers.
    std::vector<std::string> game;
    // Drops the calls made on the way to the splash scene, so the list begins with the job's own
    // first call.
    for (const auto& c : fake->calls)
        if (c != "initSdkBridge" && c != "addChannelManager" && c != "getBaseChannelInfo" && c != "runSplashScene")
            game.push_back(c);
    std::vector<std::string> want{"initWebRequest", "initStatistics", "addAdManager", "setVersion",
                                  "waitChannelStartup", "addInventory"};
    // mgrDownload does not show up among the fake's calls: it is a real component on Main's
    // object, looked up below.
    for (const char* m : SceneSplash::MANAGERS)
        if (std::string_view(m) != "mgrDownload") want.push_back(std::string("manager:") + m);
    want.insert(want.end(), {"initToasts", "startAllLaterMsg"});
    EXPECT_EQ(game, want);
    EXPECT_NE(Main::Inst->gameObject()->getComponent<mgrDownload>(), nullptr);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(FileRecord::record.has_value());
}

TEST_F(SceneSplashTest, ProgressRisesOneSeventyThirdPerEntryAndEndsAtOne) {
    addContent();
    startPack();
    runSplash();
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.front(), 1.0f / 73);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    std::vector<int> steps;
    for (size_t i = 0; i < progress.size(); ++i) {
        // Times 73, each value must be a whole number but for float rounding: 2/73 gives 2.
        float k = progress[i] * 73;
        EXPECT_NEAR(k, std::round(k), 1e-3) << i;
        steps.push_back(static_cast<int>(std::lround(k)));
        if (i) {
            // Equal neighbours are allowed, so the same progress may be reported twice.
            EXPECT_GE(progress[i], progress[i - 1]);
        }
    }
    // Rising values alone could still jump over a step, so each k from 1 to 73 must turn up.
    for (int k = 1; k <= 73; ++k) EXPECT_NE(std::find(steps.begin(), steps.end(), k), steps.end()) << k;
}

TEST_F(SceneSplashTest, TheSdkWaitHasNoTimeOutButSaysWhatItWaitsForEveryTenSeconds) {
    addContent();
    startPack();
    // Set before the job starts, or it could pass the wait before the test looks.
    MavSdkMiddleware::isAllowStartGame = false;
    runSplash(false);
    // initNative is the last step before the wait, so the 25 seconds are counted from about its
    // start. Lines at 10 s and 20 s make two.
    ASSERT_TRUE(until([&] { return orderIndex("initNative") >= 0; }));
    seconds(25);
    EXPECT_EQ(orderIndex("initFileRecord"), -1);
    EXPECT_EQ(log->count("still waiting for the SDK to allow the game to start"), 2);
    MavSdkMiddleware::isAllowStartGame = true;
    EXPECT_TRUE(entered());
}

TEST_F(SceneSplashTest, AConfigurationThatFailsStopsStartUpWithAClearError) {
    // An empty configuration text, which makes the load fail.
    addContent("");
    startPack();
    std::vector<std::string> errors;
    MavEventDispatcher::RegisterCommonEvent(SceneSplash::RES_LOAD_ERROR, [&](const std::any& p) {
        // The pointer form of any_cast gives null for another payload type where the reference
        // form would throw.
        if (const auto* s = std::any_cast<std::string>(&p)) errors.push_back(*s);
    });
    runSplash(false);
    ASSERT_TRUE(until([&] { return !errors.empty(); }));
    // Runs on after the error, to show that it is reported once and that no later step follows.
    seconds(3);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "start-up stopped: the configuration Assets/Game/cfg/allCfgDb.json could not be loaded"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "start-up stopped"));
    EXPECT_EQ(orderIndex("initBaseModule"), -1);
    EXPECT_FALSE(fake->called("addInventory"));
    EXPECT_FALSE(fake->called("manager:mgrSound"));
}

TEST_F(SceneSplashTest, TheInventoryWaitsForTheChannelAndComesBeforeTheManagers) {
    addContent();
    startPack();
    // The fake keeps the channel's callback in heldChannel, and calling that below lets the job go
    // on.
    fake->holdChannel = true;
    runSplash(false);
    ASSERT_TRUE(until([&] { return fake->called("waitChannelStartup"); }));
    seconds(2);
    EXPECT_FALSE(fake->called("addInventory"));
    EXPECT_EQ(orderIndex("initManager"), -1);
    fake->heldChannel();
    ASSERT_TRUE(entered());
    EXPECT_LT(callIndex("addInventory"), callIndex("manager:mgrSound"));
    EXPECT_LT(callIndex("manager:mgrSound"), callIndex("manager:mgrDebug"));
    EXPECT_LT(callIndex("manager:mgrResearch"), callIndex("manager:mgrOfflineReward"));
}

TEST_F(SceneSplashTest, ThePrivacyPromptOpensOnlyWhenSwitchedOnAndNotYetAgreed) {
    // Only the value 1 switches the prompt on, as the case with 2 shows. An empty answer counts as
    // not agreed, just like no answer.
    struct Case {
        int32_t autoAlert;
        const char* agreed;  // null: no value
        bool prompt;
    } cases[] = {{1, nullptr, true}, {1, "", true}, {1, "1", false}, {0, nullptr, false}, {2, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoAlert << " " << (c.agreed ? c.agreed : "null"));
        SceneSplash::startOrder.clear();
        // called() looks through the whole list, so a prompt opened by an earlier case would count
        // for this one.
        fake->calls.clear();
        db::tez_db::b_auto_alert_advanced_setting = c.autoAlert;
        FileRecord::init([](bool) {});
        if (c.agreed) FileRecord::setData("bAgree", c.agreed);
        bool reported = false;
        SceneSplash::enterPrivacyTip([&](bool) { reported = true; });
        EXPECT_TRUE(reported);  // at once: loading finishes underneath the prompt
        EXPECT_EQ(fake->called("openPrivacyTip"), c.prompt);
        // Drops the answer, so that the next case starts without the agreement set here.
        FileRecord::reset();
    }
}

TEST_F(SceneSplashTest, EnteringSetsTheClickSoundAndOpensTheGameOnTheHandOver) {
    addContent();
    startPack();
    runSplash();
    EXPECT_EQ(ExportViewTool::default_click_sound, "click.wav");
    EXPECT_TRUE(mgrDownload::bStartAutoDownload);
    EXPECT_FALSE(fake->called("openGamePanel"));
    // The immediate dispatch runs the listeners inside the call, so the panel can be checked
    // without another frame.
    MavEventDispatcher::DispatchEventImm(SceneSplash::WAIT_LOADING_CLOSE);
    EXPECT_TRUE(fake->called("openGamePanel"));
}

}  // namespace
}  // namespace colony::test
