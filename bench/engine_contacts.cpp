// Cost of the contact pass: 300 moving actors with trigger colliders among 200 static
// trigger areas, every frame some actors entering and leaving areas; and a mostly static
// world (2,000 colliders in rotated, scaled rooms) where 20 actors move.
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// Counts enter, stay and exit callbacks alike in an int owned by the scene. The callbacks
// dereference the pointer unchecked, so it must be set before the first pass that can report a
// contact.
struct Counter : engine::Component {
    int* contacts = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*contacts; }
    void onTriggerStay(engine::Collider&) override { ++*contacts; }
    void onTriggerExit(engine::Collider&) override { ++*contacts; }
};

// An actor with a trigger sphere of radius 0.3 that counts its contacts.
engine::GameObject* makeActor(engine::GameObject* stage, int* contacts) {
    // The actor keeps a pointer to the caller's counter, which must stay at the same address for
    // as long as callbacks can arrive.
    auto* ant = engine::GameObject::create("ant", stage);
    auto* body = ant->addComponent<engine::SphereCollider>();
    body->isTrigger = true;
    body->radius = 0.3f;
    ant->addComponent<Counter>()->contacts = contacts;
    return ant;
}

struct Scene {
    // Declared first, so the host exists before the constructor body creates objects.
    engine::Host host;
    std::vector<engine::GameObject*> actors;
    std::vector<float> phase;
    int contacts = 0;

    Scene(int actorCount, int areaCount) {
        auto* stage = engine::GameObject::create("Stage");
        // Areas on a grid of 2 x 2 units cells, 40 wide.
        for (int i = 0; i < areaCount; ++i) {
            auto* area = engine::GameObject::create("area", stage);
            // Column i % 20, row i / 20: area 45 lands at x = 10, z = 4. Boxes 1.2 wide on a
            // spacing of 2 leave gaps of 0.8, so actors can leave one area before entering the
            // next.
            area->transform().setPosition({static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
            auto* box = area->addComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {1.2f, 1, 1.2f};
            area->addComponent<Counter>()->contacts = &contacts;
        }
        for (int i = 0; i < actorCount; ++i) {
            actors.push_back(makeActor(stage, &contacts));
            // Actors 0 and 200 circle the same centre; the phase step of 0.37 radians keeps them
            // apart on it.
            phase.push_back(static_cast<float>(i) * 0.37f);
        }
        // Actors are placed before the first frame, and that frame runs here so that its set-up
        // work stays out of the timed loop.
        move(0);
        host.step();
    }

    // Takes absolute time, so each position is computed afresh and no rounding error builds up
    // between frames.
    void move(float t) {
        for (size_t i = 0; i < actors.size(); ++i) {
            float a = phase[i] + t * 0.8f;
            // The row wraps at 10, which brings actors 200 to 299 back over the first areas
            // instead of outside the grid.
            float cx = static_cast<float>(i % 20) * 2.0f, cz = static_cast<float>((i / 20) % 10) * 2.0f;
            // A radius of 1.5 carries the actor into neighbouring areas: at angle 0 it is 1.5 from
            // its centre, inside the next box, which spans 1.4 to 2.6.
            actors[i]->transform().setPosition({cx + 1.5f * std::cos(a), 0, cz + 1.5f * std::sin(a)});
        }
    }
};

// Times the contact pass alone, the scene's movement made before each pass.
template <class World>
void timeContactPasses(benchmark::State& state, World& scene) {
    auto& physics = engine::Physics::of(scene.host);
    float t = 0;
    for (auto _ : state) {
        // A fixed step of a sixtieth of a second makes the movement the same however fast the
        // machine runs.
        t += 1.0f / 60;
        scene.move(t);
        auto start = std::chrono::steady_clock::now();
        physics.contactPass();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // These figures describe the last pass only, not a sum or mean over the run.
    state.counters["contacts"] = physics.lastStats().contacts;
    state.counters["candidates"] = physics.lastStats().candidates;
    state.SetLabel("contact pass per frame");
}

void BM_ContactPass300Actors200Areas(benchmark::State& state) {
    engine::Log::setConsole(false);
    Scene scene(300, 200);
    timeContactPasses(state, scene);
}
// Manual time is needed for the duration given to SetIterationTime to be the one reported.
BENCHMARK(BM_ContactPass300Actors200Areas)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole frame of the same world, for scale.
void BM_Frame300Actors200Areas(benchmark::State& state) {
    engine::Log::setConsole(false);
    Scene scene(300, 200);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        // Here the movement is inside the measured time, unlike in the contact pass benchmarks.
        scene.move(t);
        scene.host.step();
    }
    state.SetLabel("frame with movement");
}
BENCHMARK(BM_Frame300Actors200Areas)->Unit(benchmark::kMicrosecond);

// 50 rooms, each a rotated and scaled parent of 40 solid pieces (boxes, capsules, spheres)
// in a row, and 20 actors with trigger spheres walking through the rooms.
struct StaticWorld {
    engine::Host host;
    std::vector<engine::GameObject*> actors;
    int contacts = 0;

    StaticWorld(int roomCount, int piecesPerRoom, int actorCount) {
        auto* stage = engine::GameObject::create("Stage");
        for (int r = 0; r < roomCount; ++r) {
            auto* room = engine::GameObject::create("room", stage);
            room->transform().setPosition({static_cast<float>(r % 10) * 12.0f, 0, static_cast<float>(r / 10) * 12.0f});
            // Turning each room by a further 7 degrees and scaling it unevenly gives the pieces
            // world transforms that differ from room to room.
            room->transform().setEulerAngles({0, static_cast<float>(r) * 7.0f, 0});
            room->transform().setLocalScale({1.1f, 1, 0.9f});
            for (int k = 0; k < piecesPerRoom; ++k) {
                auto* piece = engine::GameObject::create("piece", room);
                piece->transform().setLocalPosition({static_cast<float>(k % 8) * 1.3f, 0, static_cast<float>(k / 8) * 1.3f});
                piece->transform().setLocalEulerAngles({0, static_cast<float>(k) * 11.0f, 0});
                // With 40 pieces this gives 14 boxes, 13 capsules and 13 spheres. They carry no
                // Counter, so only the actors count contacts.
                if (k % 3 == 0) {
                    piece->addComponent<engine::BoxCollider>()->size = {0.8f, 1, 0.5f};
                } else if (k % 3 == 1) {
                    auto* cap = piece->addComponent<engine::CapsuleCollider>();
                    cap->radius = 0.3f;
                    cap->height = 1.5f;
                } else {
                    piece->addComponent<engine::SphereCollider>()->radius = 0.4f;
                }
            }
        }
        for (int i = 0; i < actorCount; ++i) actors.push_back(makeActor(stage, &contacts));
        move(0);
        host.step();
    }

    void move(float t) {
        for (size_t i = 0; i < actors.size(); ++i) {
            // Wraps at 120, the width of ten rooms 12 apart: actor 19 starts at 100.7 and returns
            // to 0 after 9.65 seconds.
            float x = std::fmod(static_cast<float>(i) * 5.3f + t * 2.0f, 120.0f);
            actors[i]->transform().setPosition({x, 0, static_cast<float>(i % 5) * 12.0f + 2.0f});
        }
    }
};

void BM_ContactPassStaticWorld2000Colliders20Moving(benchmark::State& state) {
    engine::Log::setConsole(false);
    StaticWorld scene(50, 40, 20);
    timeContactPasses(state, scene);
    state.counters["colliders"] = engine::Physics::of(scene.host).lastStats().colliders;
}
BENCHMARK(BM_ContactPassStaticWorld2000Colliders20Moving)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
