#pragma once
// What the frame benchmarks report besides time: the user-space instructions per timed
// frame where the kernel grants the counter (InstructionCounter), and a fixed iteration
// count taken from COLONY_BENCH_ITERATIONS, so that a count made under callgrind
// (scripts/bench-instructions.sh) divides by a known number of frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/support/InstructionCounter.h"

namespace benchsupport {

// For BENCHMARK(...)->Apply(fixedIterations): the iterations COLONY_BENCH_ITERATIONS asks
// for; without it (or with a value that is not a positive number) Google Benchmark picks.
inline void fixedIterations(benchmark::internal::Benchmark* b) {
    const char* env = std::getenv("COLONY_BENCH_ITERATIONS");
    if (!env || !*env) return;
    char* end = nullptr;
    const long long n = std::strtoll(env, &end, 10);
    if (*end == '\0' && n > 0) b->Iterations(static_cast<benchmark::IterationCount>(n));
}

// Runs frames(state) (the benchmark's timed loop) and reports "instructions/frame" when
// the counter is there.
template <class Frames>
void countInstructions(benchmark::State& state, Frames&& frames) {
    InstructionCounter instructions;
    const uint64_t before = instructions.read();
    frames();
    const uint64_t after = instructions.read();
    if (instructions.available() && state.iterations() > 0)
        state.counters["instructions/frame"] =
            static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

}  // namespace benchsupport
