// 100 and 800 actors on a stage: each with a hit-point bar, an animator, a carry anchor
// holding a stack, and its AI step on the shared game timer loop. Cost per host frame while
// they only run their steps and bars, and while every step also moves one object from the
// stack to a holder and takes a fresh one (flights, pooling, restacking); the two sizes
// show how the frame grows with the colony.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchWorld.h"
#include "bench/support/FrameCounters.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/baseRoleScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kStack = 8;

const char* kTables = R"({
  "stage_db": {"1": {"id": "1"}},
  "item_db": {"512": {"id": "512", "initCount": 1}},
  "role_db": {"2001": {"id": "2001", "roleType": 2, "propertyRatio": 1}},
  "role_type_level_db": {"20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 100, "propertyCarryCount": 12}},
  "food_db": {"7003": {"id": "7003", "carryHeight": 0.25}}
})";

// A worker: each step asks for a target, requests an animation and, when churning,
// hands its top object to the holder and takes a new one.
class BenchAnt : public baseRoleScript {
public:
    bool churn = false;
    engine::GameObject* holder = nullptr;
    int64_t steps = 0;
    void onTimerLoopCheck(float) override {
        ++steps;
        (void)getHitedValidTargetRole();
        if (steps % 2) playRun(); else playIdle();
        if (!churn) return;
        tryDiscardCarryObject(holder, 0);
        tryDoHitCarryObject(mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_MEAT, mgrGame::currStageObject.get()));
    }
};

struct Stage {
    Stage(int actors, bool churn) : world(kTables, "colony-bench-actors") {
        engine::GameObject* stage = world.stage;
        auto* holder = engine::GameObject::create("holder", stage);
        for (int i = 0; i < actors; ++i) {
            auto* obj = engine::GameObject::create("ant", stage);
            obj->transform().setPosition({static_cast<float>(i % 10), 0, -2.0f - static_cast<float>(i / 10)});
            auto* model = engine::GameObject::create("model", obj);
            auto* anim = model->addComponent<engine::Animator>();
            anim->addState("idle", 1, true);
            anim->addState("run", 0.5f, true);
            engine::GameObject::create("Guadian_carray", model);
            auto* barObj = engine::GameObject::create("bar", obj);
            engine::GameObject::create("fill", barObj);
            auto* bar = barObj->addComponent<progressHorObjectScript>();
            bar->fillObject = engine::Ref<engine::GameObject>(barObj->child(0));
            obj->setActive(false);
            auto* ant = obj->addComponent<BenchAnt>();
            ant->scriptHpProgress = engine::Ref<progressHorObjectScript>(bar);
            ant->churn = churn;
            ant->holder = holder;
            obj->setActive(true);
            ants.push_back(ant);
        }
        world.host->step();
        for (auto* ant : ants) {
            ant->setRoleId(2001);
            for (int k = 0; k < kStack; ++k)
                ant->tryDoHitCarryObject(mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_MEAT, stage));
            ant->startTimer();
            ant->beAttacked(1);
        }
        for (int i = 0; i < 60; ++i) world.host->step();
    }
    benchworld::World world;
    std::vector<BenchAnt*> ants;
};

// The timed frames, apart from the set-up ones (an instruction profiler can count this
// function alone: --toggle-collect='*timedFrames*').
[[gnu::noinline]] void timedFrames(benchmark::State& state, Stage& s) {
    for (auto _ : state) s.world.host->step();
}

void run(benchmark::State& state, bool churn) {
    const int actors = static_cast<int>(state.range(0));
    Stage s(actors, churn);
    benchsupport::countInstructions(state, [&] { timedFrames(state, s); });
    int64_t steps = 0;
    for (auto* a : s.ants) steps += a->steps;
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * actors);
    state.SetLabel("per frame, " + std::to_string(actors) + " actors");
}

void BM_ActorsStepsAndBars(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ActorsStepsAndBars)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond)->Apply(benchsupport::fixedIterations);

void BM_ActorsStepsWithStackChurn(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ActorsStepsWithStackChurn)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond)->Apply(benchsupport::fixedIterations);

}  // namespace
