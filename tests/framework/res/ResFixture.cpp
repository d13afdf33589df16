/*
 * Packs the files a test has added and starts the bundle manager on them. The order matters: SetUp
 * picks the folder, pack() fills it and points the engine at it, and startManager() then loads the
 * manifest from there.
 */
#include "framework/res/ResFixture.h"

#include "framework/res/AppConst.h"

namespace colony::test {

void ResWorld::SetUp() {
    World::SetUp();
    streamingDir = persistentDir + "/StreamingAssets";
}

void ResWorld::pack() {
    std::string error;
    auto result = packer.write(streamingDir, &error);
    ASSERT_TRUE(result) << error;
    packed = *result;
    engine::Application::setStreamingAssetsPath(streamingDir);
}

AssetBundleManager* ResWorld::startManager(bool waitReady) {
    auto* go = host->createObject("Main");
    go->setPersistent(true);
    manager = go->addComponent<AssetBundleManager>();
    AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [this] { manifestLoaded = true; });
    if (waitReady) {
        EXPECT_TRUE(until([this] { return manifestLoaded; }));
    }
    return manager;
}

std::string ResWorld::fileOf(const std::string& bundle) const {
    for (const auto& b : packed)
        if (b.name == bundle) return b.fileName;
    // The marker cannot equal a packed file name, so a mistyped bundle name fails the comparison.
    return bundle + "_<not packed>";
}

bool ResWorld::until(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        host->step();
    }
    // One last look, since the final step may have met the condition.
    return cond();
}

}  // namespace colony::test
