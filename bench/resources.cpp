// Loading 500 small text assets (five bundles of 100) through the resource loader: cold
// (bundle requests, index lookups, deliveries a frame later) and cached (answered inside
// the call).
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ContentPacker.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kAssets = 500;

// The remainder picks the folder, so each of the five gets 100 assets: 7 gives
// Assets/Game/res/bench2/asset7.txt. Packing and loading both use this function, which keeps their
// keys identical.
std::string keyOf(int i) {
    return "Assets/Game/res/bench" + std::to_string(i % 5) + "/asset" + std::to_string(i) + ".txt";
}

// Packs the fixture once into a temporary streaming-assets folder.
const std::string& packedFolder() {
    // The static initializer runs on the first call only, so later worlds reuse the packed folder.
    // That first call comes from a World constructor, which both benchmarks keep out of the timed
    // part.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "colony-bench-resources";
        ContentPacker packer;
        for (int i = 0; i < kAssets; ++i) packer.addFile(keyOf(i), "{\"value\":" + std::to_string(i) + "}");
        packer.write(d.string());
        return d.string();
    }();
    return dir;
}

struct World {
    std::unique_ptr<engine::Host> host;
    World() {
        engine::Log::setConsole(false);
        engine::StaticReset::resetAll();
        engine::Application::setStreamingAssetsPath(packedFolder());
        host = std::make_unique<engine::Host>();
        bool ready = false;
        engine::GameObject::create("Main")->addComponent<AssetBundleManager>();
        // The callback sets a local by reference; the wait below steps the host until it has run,
        // since loads need the initialized manager.
        AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [&] { ready = true; });
        host->runUntil([&] { return ready; }, 100);
    }
    ~World() {
        // The host goes before the statics are reset, so objects torn down with it can still reach
        // them.
        host.reset();
        engine::StaticReset::resetAll();
    }
    // Requests every asset and steps frames until all have arrived.
    int loadAll() {
        // Only non-null deliveries count. One null result keeps the total below 500, so the wait
        // runs to its limit and the caller sees the shortfall.
        int arrived = 0;
        for (int i = 0; i < kAssets; ++i)
            ResLoader::loadRes<engine::TextAsset>(keyOf(i), [&](std::shared_ptr<engine::TextAsset> t) { arrived += t != nullptr; });
        host->runUntil([&] { return arrived == kAssets; }, 100);
        return arrived;
    }
};

// A new World per iteration keeps every load cold; building and destroying it happen with the
// clock paused.
void BM_Load500Cold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        int arrived = world->loadAll();
        state.PauseTiming();
        if (arrived != kAssets) state.SkipWithError("assets missing");
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_Load500Cold)->Unit(benchmark::kMillisecond);

void BM_Load500Cached(benchmark::State& state) {
    World world;
    if (world.loadAll() != kAssets) state.SkipWithError("assets missing");
    for (auto _ : state) {
        // No frame is stepped in this loop, so the count relies on callbacks that run inside
        // loadRes.
        int answered = 0;
        for (int i = 0; i < kAssets; ++i)
            ResLoader::loadRes<engine::TextAsset>(keyOf(i), [&](std::shared_ptr<engine::TextAsset>) { ++answered; });
        benchmark::DoNotOptimize(answered);
    }
    state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_Load500Cached)->Unit(benchmark::kMicrosecond);

}  // namespace
