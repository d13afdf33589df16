// Advertisement counters: one framework count (ten keys over the five periods) with the
// full key list of 40 templates, and a template condition read through the counters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvManager.h"

namespace {

struct Counters {
    Counters() {
        engine::StaticReset::resetAll();
        dir = std::filesystem::temp_directory_path() / "colony-bench-ads";
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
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
    ~Counters() {
        engine::StaticReset::resetAll();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

void BM_UpdateExpOneEvent(benchmark::State& state) {
    Counters counters;
    for (auto _ : state) MavAdvManager::updateExp("1017", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateExpOneEvent);

void BM_CalcExpTemplateCondition(benchmark::State& state) {
    Counters counters;
    MavAdvManager::updateExp("1017", MavAdvEnum::AdvType::video, MavAdvEnum::CountExp::sc);
    const std::string exp = "dtid1017.sc<3&&watypevideo.sc<20||ytid1017.cc>=1";
    for (auto _ : state) benchmark::DoNotOptimize(MavAdvExpManager::calcExp(exp));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcExpTemplateCondition);

}  // namespace
