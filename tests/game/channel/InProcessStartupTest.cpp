#include "support/World.h"

#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/MavConfig.h"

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
};

TEST_F(InProcessStartupTest, DemoChannelAnswersTheStartUpRequests) {
    MavConfig::setOverride("s_sdk_module_list", "MavModuleDemo");
    SdkBridge::init();
    auto* entry = engine::GameObject::create("Main");
    entry->setPersistent(true);
    entry->addComponent<mgrSdk>();
    mgrSdk::getBaseChannelInfo();
    ASSERT_TRUE(runUntil([] { return mgrSdk::baseChannelInfo.has_value(); }, 5)) << log->dump();
    ASSERT_TRUE(runUntil([] { return SdkBridge::isAllowStartGame(); }, 10)) << log->dump();

    FileRecord::init(nullptr);
    entry->addComponent<mgrAdv>();
    bool ready = false;
    mgrSdk::setVersion();
    mgrSdk::waitForStartup([&] { ready = true; });
    ASSERT_TRUE(runUntil([&] { return ready; }, 20)) << log->dump();
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_EQ(mgrSdk::channelInfoWait(), mgrSdk::WaitState::Done);
    EXPECT_FALSE(log->contains(engine::LogLevel::Warning, "can't find callback")) << log->dump();
}

}  // namespace
}  // namespace colony::test
