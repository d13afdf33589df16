#include "support/LoopbackServer.h"
#include "support/World.h"

#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Settings.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavUserDevice.h"

namespace colony::test {
namespace {

// The game-side start-up against the in-process SDK with the demo channel module.
class InProcessStartupTest : public World {
protected:
    template <class F>
    bool runUntil(F done, float limit) {
        for (float t = 0; t < limit; t += 0.05f) {
            if (done()) return true;
            seconds(0.05f);
        }
        return done();
    }
    // The SDK through the command bridge and the channel manager on "Main", up to the
    // permission to start the game.
    engine::GameObject* startSdk() {
        MavConfig::setOverride("s_sdk_module_list", "MavModuleDemo");
        SdkBridge::init();
        auto* entry = engine::GameObject::create("Main");
        entry->setPersistent(true);
        entry->addComponent<mgrSdk>();
        mgrSdk::getBaseChannelInfo();
        EXPECT_TRUE(runUntil([] { return mgrSdk::baseChannelInfo.has_value(); }, 5)) << log->dump();
        EXPECT_TRUE(runUntil([] { return SdkBridge::isAllowStartGame(); }, 10)) << log->dump();
        return entry;
    }
};

TEST_F(InProcessStartupTest, DemoChannelAnswersTheStartUpRequests) {
    auto* entry = startSdk();
    ASSERT_FALSE(HasFailure());

    FileRecord::init(nullptr);
    entry->addComponent<mgrAdv>();
    bool ready = false;
    mgrSdk::setVersion();
    mgrSdk::waitForStartup([&] { ready = true; });
    // The remote configuration answers from another thread.
    ASSERT_TRUE(pumpUntil([&] { return ready; })) << log->dump();
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_EQ(mgrSdk::channelInfoWait(), mgrSdk::WaitState::Done);
    EXPECT_FALSE(log->contains(engine::LogLevel::Warning, "can't find callback")) << log->dump();
}

// The SDK developer panel's white-list check: a confirmed tester reaches the game's
// channel manager through "/c/checkDebugWhiteUserResult".
TEST_F(InProcessStartupTest, ConfirmedTesterTurnsTheGamesWhiteUserFlagOn) {
    LoopbackServer server;
    net::Settings::current().hosts[MavSettings::WHITE_LIST_HOST] = server.base();
    startSdk();
    ASSERT_FALSE(HasFailure());
    mgrSdk::setVersion();

    server.reply("/checkwhiteuser", 200, R"({"code": 0, "msg": "no"})");
    MavGoldFingerManager::verifyWhiteUser();
    ASSERT_TRUE(server.waitForRequests(1));
    // The refusal (its dialog) must be in before the server's answer changes, or this
    // request could be answered with the confirmation below.
    ASSERT_FALSE(engine::GameObject::find("MavSimpleDialog"));
    ASSERT_TRUE(pumpUntil([] { return engine::GameObject::find("MavSimpleDialog") != nullptr; })) << log->dump();
    runUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(mgrSdk::isWhiteUser) << "a refusal sends nothing";

    server.reply("/checkwhiteuser", 200, R"({"code": 1, "msg": "ok"})");
    MavGoldFingerManager::verifyWhiteUser();  // the device uuid is asked again
    // The reply comes from the loopback server on another thread: wait on the wall clock.
    ASSERT_TRUE(pumpUntil([] { return mgrSdk::isWhiteUser; })) << log->dump();
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].query[1], (std::pair<std::string, std::string>{"userId", MavUserDevice::uuid()}));
    server.stop();
}

}  // namespace
}  // namespace colony::test
