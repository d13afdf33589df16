/*
 * Boots the channel layer over the in-process SDK for a test. Settings and tables go in first,
 * then the bridge, then the managers on one persistent object, and frames are stepped until
 * start-up answers.
 */
#include "InProcessWorld.h"

#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/MavConfig.h"

namespace colony::test {

void InProcessWorld::startChannel(const std::string& tables, const std::string& modules) {
    MavConfig::setOverride("s_sdk_module_list", modules);
    db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(tables));
    SdkBridge::init();
    FileRecord::init(nullptr);
    auto* entry = engine::GameObject::create("Main");
    entry->setPersistent(true);
    entry->addComponent<mgrSdk>();
    entry->addComponent<mgrAdv>();
    // ASSERT_TRUE returns from this function alone, so a caller has to check HasFatalFailure()
    // before going on.
    ASSERT_TRUE(until([] { return SdkBridge::isAllowStartGame(); }, 10)) << log->dump();
    bool ready = false;
    mgrSdk::setVersion();
    mgrSdk::waitForStartup([&] { ready = true; });
    // The remote configuration answers from another thread.
    ASSERT_TRUE(pumpUntil([&] { return ready; })) << log->dump();
}

bool InProcessWorld::until(const std::function<bool()>& done, float limit) {
    // The condition is tested before each step and once more on return, so it must bear repeated
    // calls.
    for (float t = 0; t < limit && !done(); t += 0.05f) seconds(0.05f);
    return done();
}

}  // namespace colony::test
