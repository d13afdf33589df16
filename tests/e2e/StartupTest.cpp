// Boots the real game headless from content/ through the splash list to the hand-over.
#include <algorithm>
#include <map>
#include <memory>

#include "framework/config/tez_db.h"
#include "framework/save/FileRecord.h"
#include "framework/scene/SceneSplash.h"
#include "framework/view/Director.h"
#include "game/channel/ChannelSettings.h"
#include "game/startup/GameBoot.h"
#include "game/state/mItem.h"
#include "game/ui/dialogs/PanelLoading.h"
#include "game/ui/dialogs/PanelPrivacyTip.h"
#include "platform/net/Http.h"
#include "platform/ui/Probe.h"
#include "sdk/core/MavSDKBridge.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "support/MemoryPlatform.h"
#include "support/World.h"

namespace colony::test {
namespace {


// Starts the game in a run folder of its own and checks what the start leaves behind: the recorded
// step order, progress values, panel events, camera, save record and channel defaults. A test
// first installs the channel bridge and time-out it needs, then boots, then runs frames until the
// hand-over, and only after that reads most of the records. Much of what is read is static state
// of the game, so the test that starts the game twice resets it between the runs.
class Startup : public World {
protected:
    void SetUp() override {
        World::SetUp();
        workDir = persistentDir + "/run";
    }
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // A failed ASSERT here leaves only this helper, not the test, so callers go on to assert
    // untilHandover() themselves.
    void bootGame() {
        std::string error;
        ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", workDir, &error)) << error;
        ASSERT_TRUE(GameBoot::boot(&error)) << error;
    }
    // The limit counts frames, 3600 by default, so a start that hangs ends in false instead of
    // looping for ever.
    bool untilHandover(int maxFrames = 60 * 60) {
        return host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, maxFrames);
    }
    // Gives the position of the first match, or -1 for a step that was never recorded; a check for
    // >= 0 therefore means "this step ran".
    static int orderIndex(const std::string& what) {
        const auto& o = SceneSplash::startOrder;
        auto it = std::find(o.begin(), o.end(), what);
        return it == o.end() ? -1 : static_cast<int>(it - o.begin());
    }
    static std::vector<std::string> panelEvents() {
        std::vector<std::string> out;
        for (const auto& e : GameBoot::events())
            if (e.kind == "open" || e.kind == "close") out.push_back(e.kind + ":" + e.text);
        return out;
    }
    std::string workDir;
};

TEST_F(Startup, BootsThroughTheSplashListToTheHandOverInOrder) {
    bootGame();
    ASSERT_TRUE(untilHandover()) << log->dump();

    // Templates first (all nine in before the first step), then the steps in order.
    std::vector<std::string> head(SceneSplash::startOrder.begin(), SceneSplash::startOrder.begin() + 6);
    std::vector<std::string> want{"templates:9"};
    for (const char* p : SceneSplash::UI_PACKAGES) want.push_back(std::string("package:") + p);
    EXPECT_EQ(head, want);
    // The head took entries 0 to 5, so the first step must come at 6 or later. Other entries may
    // stand between these steps; the managers below allow no gaps.
    int last = 5;
    for (const char* s : {"initNative", "initFileRecord", "initGameCfg", "initBaseModule", "inventory", "initManager"}) {
        int i = orderIndex(s);
        EXPECT_GT(i, last) << s;
        last = i;
    }
    // With initManager at 11, say, the first manager must be at 12, the next at 13 and so on.
    for (const char* m : SceneSplash::MANAGERS) {
        int i = orderIndex(std::string("manager:") + m);
        EXPECT_EQ(i, last + 1) << m;  // every manager exists and comes in the table's order
        last = i;
    }
    EXPECT_EQ(orderIndex("privacy:none"), last + 1);
    EXPECT_EQ(orderIndex("onEnter"), last + 2);
    ASSERT_NE(mItem::Inst, nullptr);

    // "RES_LOAD_PROGRESS" rises step by step and ends at 1.
    auto p = GameBoot::progressValues();
    ASSERT_GE(p.size(), 73u);
    // Equal neighbours count as sorted: progress may stand still but must not drop.
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    EXPECT_FLOAT_EQ(p.back(), 1.0f);

    // The loading panel hands over and closes; the main game panel is asked for behind
    // the waiting overlay.
    host->runUntil([] { return Director::findPanel<PanelLoading>() == nullptr; }, 120);
    // The wait above may run out without a word; the "close:PanelLoading" check below is what
    // catches that.
    auto events = panelEvents();
    EXPECT_EQ(events.front(), "open:PanelLoading");
    EXPECT_NE(std::find(events.begin(), events.end(), "close:PanelLoading"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "open:PanelWait"), events.end());
    EXPECT_TRUE(FileRecord::isNewRecord);
}

TEST_F(Startup, TheBootSceneCameraIsTheMainCameraSoWorldPointsLandOnTheScreenDuringStartUp) {
    bootGame();
    frames(1);
    const engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr) << "the boot scene's camera is tagged \"MainCamera\"";
    EXPECT_EQ(main->gameObject()->name(), "Camera");
    ASSERT_TRUE(untilHandover()) << log->dump();
    EXPECT_FALSE(log->contains("no camera is tagged")) << "nothing asked for a point without the camera";
}

TEST_F(Startup, ASecondRunReusesTheSaveRecord) {
    bootGame();
    ASSERT_TRUE(untilHandover());
    seconds(2);  // the record's flush timer writes it
    // Taken after the flush, so the second run has a stored age to be measured against.
    const int64_t age = FileRecord::getLocalAge();
    EXPECT_GT(age, 0);
    EXPECT_NE(GameBoot::saveRecordLocation().find("prefs.json"), std::string::npos);
    ASSERT_TRUE(engine::Preferences::hasKey(FileRecord::RECORD_FILE_NAME));

    // Restarts the game inside one process: the old host is gone before the statics are reset, and
    // a new one exists before the next boot. A hand-over frame left from the first run would make
    // untilHandover() true at once. workDir is unchanged, so the second run is prepared in the
    // same folder.
    net::Http::shutdown();
    host.reset();
    engine::StaticReset::resetAll();
    host = std::make_unique<engine::Host>();
    bootGame();
    ASSERT_TRUE(untilHandover());
    EXPECT_FALSE(FileRecord::isNewRecord);
    EXPECT_GE(FileRecord::getLocalAge(), age);
}

TEST_F(Startup, AChannelThatNeverAnswersStillStartsAfterTheTimeOutWithTheDefaults) {
    // Bridge and time-out have to be in place before the boot, which is when the channel is asked.
    MavSdkMiddleware::setSdkBridge(std::make_shared<MemoryPlatform>());
    ChannelSettings::channelInfoTimeout = 3;
    bootGame();
    ASSERT_TRUE(untilHandover());
    EXPECT_GE(engine::Time::unscaledTime(), 3.0);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "no channel information within 3 s"));
    EXPECT_EQ(db::tez_db::b_auto_alert_advanced_setting, 0);
    EXPECT_GE(orderIndex("manager:mgrOfflineReward"), 0);
}

TEST_F(Startup, ThePrivacyPromptOpensAndLoadingFinishesUnderneath) {
    auto channel = std::make_shared<MemoryPlatform>();
    MavSdkMiddleware::setSdkBridge(channel);
    ChannelSettings::channelInfoTimeout = 1;
    // Set by hand because this channel supplies no configuration; with 0 the start would go on
    // without the prompt.
    db::tez_db::b_auto_alert_advanced_setting = 1;
    bootGame();
    ASSERT_TRUE(untilHandover());
    EXPECT_GE(orderIndex("privacy:prompt"), 0);
    // The Ref turns false once the panel is destroyed, which the check after the tap relies on; a
    // plain pointer would dangle there.
    engine::Ref<PanelPrivacyTip> tip(Director::findPanel<PanelPrivacyTip>());
    ASSERT_TRUE(tip);
    seconds(0.6f);
    ASSERT_TRUE(ui::tap(tip->buttonYes.get()));
    // Long enough for the panel to close and for the record's flush timer to write the answer.
    seconds(2);
    EXPECT_FALSE(tip);
    EXPECT_EQ(FileRecord::getData("bAgree"), std::optional<std::string>("1"));
    // Looked up with count first, since the [] below would insert an empty file under a missing
    // name.
    ASSERT_TRUE(channel->files.count(FileRecord::RECORD_FILE_NAME));
    EXPECT_NE(channel->files[FileRecord::RECORD_FILE_NAME].find("\"bAgree\":\"1\""), std::string::npos);
}

// A run's channel overlay is merged into the content's channel configuration key by key:
// its remote-configuration default turns the consent prompt on while the content's other
// defaults (the invite reward) stay; a text that is no JSON object is refused.
TEST_F(Startup, AChannelOverlayIsMergedIntoTheContentsChannelConfiguration) {
    std::string error;
    // bootGame() can't be used here: the overlay has to go in between prepare and boot.
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", workDir, &error)) << error;
    // An array is valid JSON but not an object. The refusal does no lasting harm: the next call on
    // the same prepared run succeeds.
    EXPECT_FALSE(GameBoot::useChannel("[1]", &error));
    EXPECT_EQ(error, "the channel overlay is not a JSON object");
    ASSERT_TRUE(GameBoot::useChannel(R"({"t_sdk_tez_default_tez": {"b_auto_alert_advanced_setting": "1"}})", &error));
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(untilHandover());
    EXPECT_GE(orderIndex("privacy:prompt"), 0);
    EXPECT_TRUE(Director::findPanel<PanelPrivacyTip>());
    EXPECT_EQ(db::tez_db::b_invaite_reward, 1);
}

}  // namespace
}  // namespace colony::test
