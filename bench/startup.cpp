// Start-up of the game on the demo content: frames and real seconds from the boot scene
// to "WAIT_LOADING_CLOSE" (the content is packed once, outside the timing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/startup/GameBoot.h"
#include "platform/engine/Engine.h"
#include "platform/net/Http.h"

namespace {

std::string contentDir() {
    const char* env = std::getenv("COLONY_SOURCE_DIR");
    // An unset or empty variable falls back to the current directory, giving ./content. The
    // std::string wrapper makes the + a string concatenation.
    return std::string(env && *env ? env : ".") + "/content";
}

void BM_StartupToHandover(benchmark::State& state) {
    const std::string work = (std::filesystem::temp_directory_path() / "colony-bench-startup").string();
    int64_t frames = 0;
    double realSeconds = 0, gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::StaticReset::resetAll();
        // Removed before prepare, so no iteration starts from files an earlier one left behind.
        std::filesystem::remove_all(work);
        std::string error;
        if (!GameBoot::prepare(contentDir(), work, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto host = std::make_unique<engine::Host>();
        state.ResumeTiming();
        // A separate clock covers just boot and the wait for handover, for the real_s counter.
        auto t0 = std::chrono::steady_clock::now();
        if (!GameBoot::boot(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // handoverFrame is empty until the handover. The limit is 7,200 frames, which is 120 s at
        // 60 frames per second.
        bool done = host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 120);
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!done) {
            state.SkipWithError("no WAIT_LOADING_CLOSE within 120 s of game time");
            return;
        }
        // Read while the host still exists. Each iteration overwrites these values, so the
        // counters describe the last start-up, whereas the benchmark's own time averages all of
        // them.
        frames = engine::Time::frameCount();
        gameSeconds = engine::Time::unscaledTime();
        realSeconds = std::chrono::duration<double>(t1 - t0).count();
        // HTTP is shut down before the host is destroyed, with the clock paused so that teardown
        // is not measured.
        net::Http::shutdown();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_s"] = gameSeconds;
    state.counters["real_s"] = realSeconds;
}
BENCHMARK(BM_StartupToHandover)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace


