// Cost of one frame of a world of 2,000 objects with one updating component each.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {
// Turns 90 degrees per second, 1.5 in a frame of 1/60 s, so every object's transform is written
// each frame.
struct Spinner : engine::Component {
    float angle = 0;
    void update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform().setLocalEulerAngles({0, angle, 0});
    }
};

void BM_Frame2000Objects(benchmark::State& state) {
    engine::Log::setConsole(false);
    engine::Host host;
    auto* root = engine::GameObject::create("root");
    for (int i = 0; i < state.range(0); ++i) {
        // Odd objects hang under root and even ones have no parent, so both cases are measured.
        auto* go = engine::GameObject::create("obj", i % 2 ? root : nullptr);
        go->addComponent<Spinner>();
    }
    // The first frame runs untimed to keep start-up work out of the result.
    host.step();
    for (auto _ : state) host.step();
    state.SetLabel("per frame");
}
BENCHMARK(BM_Frame2000Objects)->Arg(2000)->Unit(benchmark::kMicrosecond);
}  // namespace
