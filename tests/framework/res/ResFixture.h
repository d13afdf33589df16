#pragma once
// A world with a content pack of its own: files added to `packer` are packed into a
// temporary streaming-assets folder, and the bundle manager is started on it.
#include <string>
#include <vector>

#include "framework/res/AssetBundleManager.h"
#include "framework/res/ContentPacker.h"
#include "support/World.h"

namespace colony::test {

class ResWorld : public World {
protected:
    void SetUp() override;

    // Packs what was added so far into streamingDir and points the engine at it.
    void pack();
    // Creates the manager's object and initialises it; with `waitReady` steps frames until
    // the manifest is in place.
    AssetBundleManager* startManager(bool waitReady = true);
    // The packed file name of a bundle ("<bundle>_<md5>").
    std::string fileOf(const std::string& bundle) const;
    // Steps frames until the condition holds (at most maxFrames); true when it held.
    bool until(const std::function<bool()>& cond, int maxFrames = 600);

    ContentPacker packer;
    std::vector<PackedBundle> packed;
    std::string streamingDir;
    AssetBundleManager* manager = nullptr;
    bool manifestLoaded = false;
};

}  // namespace colony::test
