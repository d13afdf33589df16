// Event bus throughput (immediate and queued, 100 listeners on one id) and a thousand
// framework timers ticking per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "platform/engine/Engine.h"

namespace {

struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
};

struct Bus {
    Bus() {
        engine::StaticReset::resetAll();
        listeners.resize(100);
        for (auto& l : listeners)
            MavEventDispatcher::RegisterEvent<int>("MSG_BENCH", &l, [this](const int& v) { sum += v; });
    }
    ~Bus() { engine::StaticReset::resetAll(); }
    std::vector<Listener> listeners;
    int64_t sum = 0;
};

void BM_DispatchImmediate100Listeners(benchmark::State& state) {
    Bus bus;
    for (auto _ : state) MavEventDispatcher::DispatchEventImm("MSG_BENCH", 1);
    benchmark::DoNotOptimize(bus.sum);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DispatchImmediate100Listeners);

// One frame: queue `range` events, then pump them all to 100 listeners.
void BM_DispatchQueuedPump(benchmark::State& state) {
    Bus bus;
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < events; ++i) MavEventDispatcher::DispatchEvent("MSG_BENCH", i);
        MavEventDispatcher::Update();
    }
    benchmark::DoNotOptimize(bus.sum);
    state.SetItemsProcessed(state.iterations() * events * 100);
}
BENCHMARK(BM_DispatchQueuedPump)->Arg(10)->Arg(200);

// A frame of the whole host with 1000 framework timers (half owned, half every frame).
void BM_ThousandTimersPerFrame(benchmark::State& state) {
    engine::StaticReset::resetAll();
    auto host = std::make_unique<engine::Host>();
    auto* owner = engine::GameObject::create("owner");
    int64_t calls = 0;
    std::vector<TimerPtr> timers;
    for (int i = 0; i < 1000; ++i) {
        if (i % 2)
            timers.push_back(Timer::callLoopFrame([&] { ++calls; }, owner));
        else
            timers.push_back(Timer::callLoop(0.05f, [&] { ++calls; }));
    }
    for (auto _ : state) host->step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
    timers.clear();
    host.reset();
    engine::StaticReset::resetAll();
}
BENCHMARK(BM_ThousandTimersPerFrame);

}  // namespace
