// Advertisement counters: one framework count (ten keys over the five periods) with the
// full key list of 40 templates, and a template condition read through the counters; and
// the main thread's part of an advertisement event that saves the counter map while the
// file writer runs, as in the game.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>
#include <vector>

#include "bench/support/TempFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileWriter.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavStorageManager.h"

namespace {

struct Counters {
    Counters() {
        engine::StaticReset::resetAll();
        engine::Application::setPersistentDataPath(dir.path());
        engine::WallClock::setFakeDate(2026, 3, 2, 10, 0, 0);
        std::vector<std::string> keys;
        for (auto d : MavAdvEnum::allDateExps()) {
            for (auto t : MavAdvEnum::allAdvTypes())
                for (auto c : MavAdvEnum::allCountExps())
                    keys.push_back(MavAdvEnum::name(d) + "atype" + MavAdvEnum::name(t) + "." + MavAdvEnum::name(c));
            for (int id = 1000; id < 1040; ++id)
                for (auto c : MavAdvEnum::allCountExps())
                    keys.push_back(MavAdvEnum::name(d) + "tid" + std::to_string(id) + "." + MavAdvEnum::name(c));
        }
        MavAdvExpManager::updateExpKeys(keys);
    }
    ~Counters() { engine::StaticReset::resetAll(); }
    benchsupport::TempFolder dir{"colony-bench-ads"};
};

void BM_UpdateExpOneEvent(benchmark::State& state) {
    Counters counters;
    for (auto _ : state) MavAdvManager::updateExp("1017", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateExpOneEvent);

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One show event (ten counts, then the save they ask for) with every template and kind
// counted before, so the saved map holds all 1,325 keys. The file writer runs, so the disk
// work is on its thread: the CPU column and "main_thread_us" are the main thread's time
// only; saves that come faster than the disk takes them supersede each other in the
// writer's queue. After the timing the stored text must hold the last count.
void BM_AdEventMainThreadWithWriter(benchmark::State& state) {
    Counters counters;
    engine::FileWriter::start();
    for (int id = 1000; id < 1040; ++id)
        for (auto c : MavAdvEnum::allCountExps()) MavAdvManager::updateExp(std::to_string(id), MavAdvEnum::AdvType::video, c);
    for (auto t : MavAdvEnum::allAdvTypes())
        for (auto c : MavAdvEnum::allCountExps()) MavAdvManager::updateExp("1000", t, c);
    engine::FileWriter::waitIdle();
    const size_t entries = MavAdvExpManager::Instance().expValueCache.size();
    const double c0 = threadCpuSeconds();
    for (auto _ : state) {
        MavAdvManager::updateExp("1017", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
        // The writer's results reach the main thread through its frame drain.
        engine::MainThread::drain();
    }
    const double cpu = threadCpuSeconds() - c0;
    engine::FileWriter::stop();
    const auto events = static_cast<double>(state.iterations());
    state.counters["main_thread_us"] = events > 0 ? cpu * 1e6 / events : 0;
    state.counters["map_entries"] = static_cast<double>(entries);
    MavJson stored = MavJson::parse(MavStorageManager::getStorage(MavAdvExpManager::Instance().recordKey, "{}"));
    const int shows = stored.value("dtid1017.sc", MavJson::object()).value("exp_value", 0);
    if (shows != 1 + static_cast<int>(state.iterations())) state.SkipWithError("the stored map is not the latest");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdEventMainThreadWithWriter)->Unit(benchmark::kMicrosecond);

void BM_CalcExpTemplateCondition(benchmark::State& state) {
    Counters counters;
    MavAdvManager::updateExp("1017", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
    const std::string exp = "dtid1017.sc<3&&watypevideo.sc<20||ytid1017.cc>=1";
    for (auto _ : state) benchmark::DoNotOptimize(MavAdvExpManager::calcExp(exp));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcExpTemplateCondition);

}  // namespace
