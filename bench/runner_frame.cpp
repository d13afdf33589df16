// The runner's steady frame on the demo map: the game booted on the bundled demo content as
// `colony` boots it (packed content, the in-process SDK back end, the frame clock, the file
// writer), its start-up dialogs answered as the content's scripts answer them, then a few
// seconds of play with the main ant standing. Times one Host step of 1/60 s. Besides CPU
// time it reports the user-space instructions per frame (where the kernel grants the
// counter; where it does not, scripts/bench-instructions.sh counts them under callgrind)
// and how many times faster than real time the frames run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/support/FrameCounters.h"
#include "bench/support/TempFolder.h"
#include "framework/view/Director.h"
#include "game/startup/GameBoot.h"
#include "game/startup/ScriptPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/net/Http.h"
#include "platform/ui/Stage.h"

namespace {

std::string sourceDir() {
    const char* env = std::getenv("COLONY_SOURCE_DIR");
    return env && *env ? env : ".";
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A new player: the launch-reward question answered, the start overlay tapped away.
const char* kFreshScript = R"(0 answer no
0 tap PanelGame/cc_buttonStartGame
)";
// The colony's record on a later day: the offline reward taken and the sign-in put off
// (a tap on a panel that is not open only reports it).
const char* kColonyScript = R"(0 answer no
0.5 tap PanelOfflineReward/cc_buttonReward
0.8 tap PanelItemGet/cc_buttonReward
1.2 tap PanelSign/cc_buttonBack
)";

// Seconds of play after the script before the timing starts.
constexpr double kSettleSeconds = 5;

struct BootedRunner {
    BootedRunner(const char* record, const char* scriptText, benchmark::State& state) {
        engine::StaticReset::resetAll();
        if (work.path().empty()) {
            state.SkipWithError("cannot make a temporary folder");
            return;
        }
        std::string error;
        if (!GameBoot::prepare(sourceDir() + "/content", work.path() + "/run", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
        engine::Log::setConsole(false);
        std::optional<std::string> recordText;
        if (record) {
            recordText = engine::Files::readText(sourceDir() + "/content/Records/" + record);
            if (!recordText) {
                state.SkipWithError("cannot read the record (set COLONY_SOURCE_DIR)");
                return;
            }
        }
        GameBoot::useRecord(recordText);
        engine::FileWriter::start();
        writerStarted = true;
        host = std::make_unique<engine::Host>();
        GameBoot::startFrameClock();
        engine::Random::seed(1);
        ScriptPlayer script;
        script.output = [](const std::string&) {};
        if (!script.parse(scriptText, "bench", &error) || !GameBoot::boot(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        GameBoot::play(*host, &script, nullptr, std::nullopt);
        if (!GameBoot::handoverFrame()) {
            state.SkipWithError("start-up did not reach WAIT_LOADING_CLOSE");
            return;
        }
        for (int i = 0; i < static_cast<int>(kSettleSeconds * 60); ++i) host->step(engine::Host::kDefaultDelta);
        ready = true;
    }
    ~BootedRunner() {
        net::Http::shutdown();
        host.reset();
        if (writerStarted) engine::FileWriter::stop();
        engine::StaticReset::resetAll();
    }
    // This run's own folder, removed after everything else (declared first).
    benchsupport::TempFolder work{"colony-bench-runner"};
    std::unique_ptr<engine::Host> host;
    bool writerStarted = false;
    bool ready = false;
};

// The timed frames, apart so that an instruction count under callgrind can take just them
// (--collect-atstart=no --toggle-collect='*timedFrames*').
[[gnu::noinline]] void timedFrames(engine::Host& host, benchmark::State& state) {
    for (auto _ : state) host.step(engine::Host::kDefaultDelta);
}

void runSteadyFrames(benchmark::State& state, const char* record, const char* scriptText) {
    BootedRunner run(record, scriptText, state);
    if (!run.ready) return;
    const double c0 = threadCpuSeconds();
    benchsupport::countInstructions(state, [&] { timedFrames(*run.host, state); });
    const double cpu = threadCpuSeconds() - c0;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fast_forward"] = cpu > 0 ? frames * engine::Host::kDefaultDelta / cpu : 0;
    state.counters["ui_nodes"] = static_cast<double>(ui::Stage::inst().nodeCount());
    state.counters["objects"] = static_cast<double>(run.host->objects().size());
    std::string open;
    for (PanelBase* p : Director::getPanels()) open += (open.empty() ? "panels open: " : ", ") + p->viewName;
    state.SetLabel(open);
}

// The runner's first run: a new player on the demo map, the main ant standing.
void BM_RunnerSteadyFrameNewPlayer(benchmark::State& state) { runSteadyFrames(state, nullptr, kFreshScript); }
BENCHMARK(BM_RunnerSteadyFrameNewPlayer)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Apply(benchsupport::fixedIterations);

// The colony's record (content/Records/colony.json): every room of the demo unlocked, every
// main guide done.
void BM_RunnerSteadyFrameColony(benchmark::State& state) { runSteadyFrames(state, "colony.json", kColonyScript); }
BENCHMARK(BM_RunnerSteadyFrameColony)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Apply(benchsupport::fixedIterations);

}  // namespace
