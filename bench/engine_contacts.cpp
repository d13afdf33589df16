// Cost of the contact pass: 300 moving actors with trigger colliders among 200 static
// trigger areas, every frame some actors entering and leaving areas.
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

struct Counter : engine::Component {
    int* contacts = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*contacts; }
    void onTriggerStay(engine::Collider&) override { ++*contacts; }
    void onTriggerExit(engine::Collider&) override { ++*contacts; }
};

struct Scene {
    engine::Host host;
    std::vector<engine::GameObject*> actors;
    std::vector<float> phase;
    int contacts = 0;

    Scene(int actorCount, int areaCount) {
        auto* stage = engine::GameObject::create("Stage");
        // Areas on a grid of 2 x 2 units cells, 40 wide.
        for (int i = 0; i < areaCount; ++i) {
            auto* area = engine::GameObject::create("area", stage);
            area->transform().setPosition({static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
            auto* box = area->addComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {1.2f, 1, 1.2f};
            area->addComponent<Counter>()->contacts = &contacts;
        }
        for (int i = 0; i < actorCount; ++i) {
            auto* ant = engine::GameObject::create("ant", stage);
            auto* body = ant->addComponent<engine::SphereCollider>();
            body->isTrigger = true;
            body->radius = 0.3f;
            ant->addComponent<Counter>()->contacts = &contacts;
            actors.push_back(ant);
            phase.push_back(static_cast<float>(i) * 0.37f);
        }
        move(0);
        host.step();
    }

    void move(float t) {
        for (size_t i = 0; i < actors.size(); ++i) {
            float a = phase[i] + t * 0.8f;
            float cx = static_cast<float>(i % 20) * 2.0f, cz = static_cast<float>((i / 20) % 10) * 2.0f;
            actors[i]->transform().setPosition({cx + 1.5f * std::cos(a), 0, cz + 1.5f * std::sin(a)});
        }
    }
};

void BM_ContactPass300Actors200Areas(benchmark::State& state) {
    engine::Log::setConsole(false);
    Scene scene(300, 200);
    auto& physics = engine::Physics::of(scene.host);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        scene.move(t);
        auto start = std::chrono::steady_clock::now();
        physics.contactPass();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["contacts"] = physics.lastStats().contacts;
    state.counters["candidates"] = physics.lastStats().candidates;
    state.SetLabel("contact pass per frame");
}
BENCHMARK(BM_ContactPass300Actors200Areas)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole frame of the same world, for scale.
void BM_Frame300Actors200Areas(benchmark::State& state) {
    engine::Log::setConsole(false);
    Scene scene(300, 200);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        scene.move(t);
        scene.host.step();
    }
    state.SetLabel("frame with movement");
}
BENCHMARK(BM_Frame300Actors200Areas)->Unit(benchmark::kMicrosecond);

}  // namespace
