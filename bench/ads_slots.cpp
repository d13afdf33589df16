// Advertisement slots: the rebuild of a remote list of 100 templates and 50 slots on a
// remote-configuration change, and one request from "/c/openAdv" to its queued result
// through a scripted channel video (played, then closed by the manager: rewarded).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSdkManager.h"
#include "support/ads/ScriptedSdkModule.h"

namespace {

using colony::test::ScriptedAdvObject;
using colony::test::ScriptedSdkModule;

// 100 templates of two video objects each; 50 slots of two schemes over four templates.
MavJson remoteList() {
    MavJson templates = MavJson::object();
    for (int t = 0; t < 100; ++t)
        templates["t" + std::to_string(t)] = {{"moduleName", "ScriptedVideoAdv"},
                                              {"args", {"a" + std::to_string(t), "b" + std::to_string(t)}},
                                              {"argWeightsData", {60, 40}},
                                              {"exp", "dtidt" + std::to_string(t) + ".sc<5"}};
    MavJson slots = MavJson::object();
    for (int s = 0; s < 50; ++s) {
        // The template index wraps at 100, and neighbouring slots share templates: s0 takes t0 and
        // t1, then t2 and t3; s1 starts again at t2; s49 takes t98 and t99, then wraps to t0 and
        // t1.
        auto tid = [&](int k) { return "t" + std::to_string((s * 2 + k) % 100); };
        MavJson schemes = MavJson::array();
        schemes.push_back({{"weight", 70}, {"tids", {tid(0), tid(1)}}, {"tidWeights", {50, 50}}});
        // Unlike the first scheme, this one leaves out tidWeights and carries a condition of its
        // own, so the list holds both forms of scheme.
        schemes.push_back({{"weight", 30}, {"tids", {tid(2), tid(3)}}, {"exp", "datypevideo.rc<100000"}});
        slots["s" + std::to_string(s)] = {{"schemes", schemes}, {"subAids", {"sub" + std::to_string(s)}}};
    }
    return {{"templates", templates}, {"advSlots", slots}};
}

// A started in-process core with the scripted channel module, past "/c/setVersion".
struct Core {
    // The order matters: old static state is dropped first, then the data path and the date are
    // set, and the module name and configuration are in place before Init starts the core. A
    // failed start does not throw; it leaves ok false, which the benchmarks test before they
    // measure.
    Core() {
        engine::StaticReset::resetAll();
        dir = std::filesystem::temp_directory_path() / "colony-bench-ads-slots";
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        engine::WallClock::setFakeDate(2026, 3, 2, 10, 0, 0);
        host = std::make_unique<engine::Host>();
        ScriptedSdkModule::registerName();
        ScriptedAdvObject::nextSupported = MavAdvEnum::LoadType::both;
        MavJson config = {{"s_sdk_module_list", ScriptedSdkModule::NAME}, {"s_common_close_tez", true},
                          {"i_sdk_log_mode", 0}, {MavAdvManager::SHOW_LIST_KEY, remoteList()}};
        // The remote list travels inside the configuration resource, so this has to be added
        // before Init.
        engine::Resources::add("cConfig", std::make_shared<engine::TextAsset>("cConfig", config.dump()));
        // The callback captures this and counts replies; the wait after "/c/setVersion" ends on
        // the first one counted.
        MavSdkManager::Init(nullptr, [this](const std::string&) { ++replies; });
        // hasInstance is asked first so that Instance is not touched before the core exists. The
        // wait gives up at its limit of 600 and then returns false.
        ok = host->runUntil([] { return MavSdkManager::hasInstance() && MavSdkManager::Instance().running; }, 600);
        MavSdkManager::JsonAPI(R"({"cmd":"/c/setVersion","data":{}})");
        ok = ok && host->runUntil([this] { return replies > 0; }, 600);
        host->step();  // past the launch instant
    }
    // The host goes first, while the static state it ran with still exists; the reset follows, and
    // the storage folder is deleted last.
    ~Core() {
        host.reset();
        engine::StaticReset::resetAll();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Host> host;
    int replies = 0;
    bool ok = false;
};

void BM_RebuildRemoteList(benchmark::State& state) {
    Core core;
    if (!core.ok) return state.SkipWithError("the SDK core did not start");
    auto& manager = MavAdvManager::Instance();
    // The list stays the same between iterations, so one iteration is the cost of rebuilding all
    // of it, not of applying a difference.
    for (auto _ : state) manager.tezDidChange();
    // Checked once, after the timing. The list names 50 slots with one sub id each, which makes
    // 100 names, the size expected of the slot cache.
    if (manager.advTemplateCache.size() != 100 || manager.advSlotCache.size() != 100)
        state.SkipWithError("the list was not built");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RebuildRemoteList)->Unit(benchmark::kMicrosecond);

void BM_OpenAdvToResult(benchmark::State& state) {
    Core core;
    if (!core.ok) return state.SkipWithError("the SDK core did not start");
    auto& manager = MavAdvManager::Instance();
    // Every object slot s0 can reach (templates t0 to t3) is configured and ready.
    for (const char* id : {"t0", "t1", "t2", "t3"})
        for (auto& o : manager.findTemplate(id)->advObjectArray) {
            // The result is used without a null test: it relies on the templates naming the
            // scripted video module, whose objects have this type.
            auto object = std::dynamic_pointer_cast<ScriptedAdvObject>(o);
            object->ready = true;
            object->setConfigSuccess(true);
        }
    const std::string request = R"({"cmd":"/c/openAdv","data":{"advId":"s0","tag":"tg","userData":"{}"}})";
    auto& queue = MavSdkManager::Instance().responseCacheList;
    // No host frame is stepped in the loop, so the request, the playing and the close all have to
    // finish inside these calls for a result to be queued.
    for (auto _ : state) {
        MavSdkManager::JsonAPI(request);
        auto playing = manager.playingADCache.find("s0");
        if (playing != manager.playingADCache.end()) MavAdvManager::closeAdv("s0", false);
        if (queue.empty()) {
            state.SkipWithError("no result queued");
            break;
        }
        // Emptied in each round, so that the test above speaks for the current request and the
        // queue does not grow with the iteration count.
        queue.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenAdvToResult)->Unit(benchmark::kMicrosecond);

}  // namespace
