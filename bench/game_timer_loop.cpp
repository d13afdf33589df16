// The shared game timer loop: 5,000 entries ticking per frame. Cost per tick, for entries
// that fire every tick and for entries that mostly count down, and a whole host frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "game/state/GameTimerLoop.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kEntries = 5000;

struct Loop {
    Loop() {
        engine::StaticReset::resetAll();
        host = std::make_unique<engine::Host>();
        owner = engine::GameObject::create("owner");
    }
    ~Loop() {
        host.reset();
        engine::StaticReset::resetAll();
    }
    void fill(GameTimerLoop& loop, float dur) {
        for (int i = 0; i < kEntries; ++i) {
            TimerDataStruct d;
            d.caller = owner;
            d.dur = dur;
            d.timerCall = [this](float ms) { sum += ms; };
            loop.add(d);
        }
        loop.tick(16, 1);  // join
    }
    std::unique_ptr<engine::Host> host;
    engine::GameObject* owner = nullptr;
    double sum = 0;
};

// Every entry fires every tick (16 ms entries).
void BM_TimerLoopTick5000Firing(benchmark::State& state) {
    Loop l;
    GameTimerLoop loop;
    l.fill(loop, 16);
    for (auto _ : state) loop.tick(16, 1);
    benchmark::DoNotOptimize(l.sum);
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetLabel("per tick");
}
BENCHMARK(BM_TimerLoopTick5000Firing);

// Entries of 1 s: most ticks only count down.
void BM_TimerLoopTick5000CountingDown(benchmark::State& state) {
    Loop l;
    GameTimerLoop loop;
    l.fill(loop, 1000);
    for (auto _ : state) loop.tick(16, 1);
    benchmark::DoNotOptimize(l.sum);
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetLabel("per tick");
}
BENCHMARK(BM_TimerLoopTick5000CountingDown);

// A whole host frame with mgrGame's 16 ms loop over 5,000 entries of 80 ms (an area's poll).
void BM_HostFrameWith5000LoopEntries(benchmark::State& state) {
    Loop l;
    auto dir = std::filesystem::temp_directory_path() / "colony-bench-timer-loop";
    std::filesystem::create_directories(dir);
    engine::Application::setPersistentDataPath(dir.string());
    db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(R"({"stage_db": {"1": {"id": "1"}}})"));
    FileRecord::init(nullptr);
    auto* main = engine::GameObject::create("Main");
    main->addComponent<Main>();
    main->addComponent<mgrGame>();
    for (int i = 0; i < kEntries; ++i)
        mgrGame::addTimerLoopCallByParam(l.owner, [&l](float ms) { l.sum += ms; }, nullptr, 80, 0, true);
    l.host->step();
    for (auto _ : state) l.host->step();
    benchmark::DoNotOptimize(l.sum);
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetLabel("per frame (one tick)");
}
BENCHMARK(BM_HostFrameWith5000LoopEntries);

// Churn: every tick 50 entries join and 50 are stopped among 5,000.
void BM_TimerLoopTick5000WithChurn(benchmark::State& state) {
    Loop l;
    GameTimerLoop loop;
    l.fill(loop, 80);
    int64_t nextStop = 1;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            TimerDataStruct d;
            d.caller = l.owner;
            d.dur = 80;
            d.timerCall = [&l](float ms) { l.sum += ms; };
            loop.add(d);
            loop.stop(std::to_string(nextStop++));
        }
        loop.tick(16, 1);
    }
    benchmark::DoNotOptimize(l.sum);
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetLabel("per tick");
}
BENCHMARK(BM_TimerLoopTick5000WithChurn);

}  // namespace
