// One frame of a full colony on the demo map's nav grid: 100 helper ants (34 dig, 33 feed,
// 33 fight) walking grid paths on their own step machines, 30 enemies on the lane (half
// of them attacking a fight ant), and the places polling the actors standing in them:
// dig areas, the trash can, the food store's meat carry and drop spots, egg holes and
// dead-enemy piles. Also the cost of planning 100 paths on the demo grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench/support/BenchWorld.h"
#include "bench/support/FrameCounters.h"
#include "game/startup/GameBoot.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/baseDigAntAssistantScript.h"
#include "game/world/actors/baseFeedAntAssistantScript.h"
#include "game/world/actors/baseFightAntAssistantScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "platform/engine/NavSurface.h"
#include "platform/engine/Random.h"

namespace {

// Roles reach their level row through roleType: 2201 has type 3, which is row "30". Large numbers
// keep the scene steady while it is timed: 1,000,000 hit points stand against fight attacks of
// 0.001, and the three dig areas cost 1,000,000. The food store 8003 and the feed room 8006 cost
// nothing. Lower values could let fights or digging end during the run and change the work of a
// frame.
const char* kTables = R"({
  "stage_db": {"1": {"id": "1"}},
  "item_db": {"512": {"id": "512", "initCount": 1}},
  "food_db": {"7001": {"id": "7001", "carryHeight": 0.2}, "7003": {"id": "7003", "carryHeight": 0.2}},
  "role_db": {"2101": {"id": "2101", "roleType": 2, "propertyRatio": 1},
              "2201": {"id": "2201", "roleType": 3, "propertyRatio": 1},
              "2401": {"id": "2401", "roleType": 4, "propertyRatio": 1},
              "3001": {"id": "3001", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 4, "dissectionPercent": 100}},
  "role_type_level_db": {
    "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 1000000, "propertyCarryCount": 3, "propertyMoveSpeed": 2.5},
    "30": {"id": "30", "roleType": 3, "level": 0, "propertyHp": 1000000, "propertyCarryCount": 2, "propertyMoveSpeed": 2.5,
           "propertyDigAttack": 5},
    "40": {"id": "40", "roleType": 4, "level": 0, "propertyHp": 1000000, "propertyCarryCount": 3, "propertyMoveSpeed": 3,
           "propertyFightSpeed": 1, "propertyFightAttack": 0.001, "propertyDigAttack": 5},
    "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "3001", "propertyHp": 1000000, "propertyMoveSpeed": 1.5,
           "propertyFightSpeed": 1, "propertyFightAttack": 0.001}},
  "building_db": {
    "8001": {"id": "8001", "buildingType": 24, "costMoney": 1000000},
    "8002": {"id": "8002", "buildingType": 25, "costMoney": 1000000},
    "8004": {"id": "8004", "buildingType": 23, "costMoney": 1000000},
    "8003": {"id": "8003", "buildingType": 22, "costMoney": 0},
    "8006": {"id": "8006", "buildingType": 24, "costMoney": 0}
  }
})";

// An empty variable counts as unset; both cases fall back to the working directory.
std::string sourceDir() {
    const char* env = std::getenv("COLONY_SOURCE_DIR");
    return env && *env ? env : ".";
}

// The demo map's nav surface (its first component), from the content pack.
engine::Json demoGrid() {
    // Parsing runs with exceptions off, so a file that is absent or malformed gives a discarded
    // value and the function returns null, which callers test with is_null.
    std::ifstream in(sourceDir() + "/content/Assets/Game/res/map/map_0.prefab");
    engine::Json map = engine::Json::parse(in, nullptr, false);
    if (map.is_discarded() || !map.contains("components")) return {};
    // The component is wrapped in a new object of its own, so the rest of the map prefab is not
    // instantiated with it.
    for (const auto& c : map["components"])
        if (c.value("type", "") == "NavSurface") return engine::Json{{"name", "map"}, {"components", {c}}};
    return {};
}

// Builds one ant prefab for the given script class: agent, trigger sphere, animated model and
// carry anchor are common to the three kinds of ant.
engine::Json antTemplate(const char* script) {
    auto t = engine::Json::parse(R"({"name": "ant",
      "components": [{"type": "NavAgent"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}, {"type": "X"}],
      "children": [{"name": "model", "components": [{"type": "Animator", "defaultState": "idle",
                      "states": [{"name": "idle", "loop": true}, {"name": "run", "loop": true},
                                 {"name": "attack", "loop": true}, {"name": "dig", "loop": true}]}]},
                   {"name": "Guadian_carray"}]})");
    // Index 2 is the place of the "X" entry in the text above; adding or moving components there
    // means changing this index too.
    t["components"][2]["type"] = script;
    return t;
}

// Describes a dig area for one building at a ground position (y is 0). The inactive "ring" child
// is the template the script refers to, and "rings" is the holder for progress objects.
engine::Json digArea(int32_t buildingId, float x, float z) {
    auto t = engine::Json::parse(R"({"name": "area",
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                     {"type": "carryUnlockAreaScript", "tempalteDigProgressObject": {"ref": "ring"},
                      "progressHolder": {"ref": "rings"}}],
      "children": [{"name": "ring", "active": false, "components": [{"type": "ProgressObjectScript"}]},
                   {"name": "rings"}, {"name": "container", "children": [{"name": "jiesuo", "active": false}]},
                   {"name": "buildingHolder"}]})");
    // Index 1 is the carryUnlockAreaScript entry, which must stay second in the component list.
    t["components"][1]["buildingId"] = buildingId;
    t["position"] = {x, 0, z};
    return t;
}

// Child positions are relative to the store: with the store at x -2.5, the drop spot lies at -2
// and the carry spot at -3. Their boxes are 0.5 wide, so a gap of 0.5 remains and an actor's
// centre cannot be in both. References are paths from the prefab's root.
const char* kFoodStore = R"({"name": "store", "position": [-2.5, 0, -6.5],
  "components": [{"type": "baseFoodStoreBuildingScript", "initBuildingId": 8003}],
  "children": [
    {"name": "drop", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.4, 0.5]},
       {"type": "baseFoodStoreMeatDropScript", "dropFoodHolderObject": {"ref": "drop/holder"}}], "children": [{"name": "holder"}]},
    {"name": "carry", "position": [-0.5, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.4, 0.5]},
       {"type": "baseFoodStoreMeatCarryScript", "carryHolder": {"ref": "carry/holder"}}], "children": [{"name": "holder"}]}]})";

// The building id 8006 and the egg indexes 1 and 2 have to match the birth building and egg index
// given to the ants in Colony.
const char* kFeedRoom = R"({"name": "feedRoom", "position": [4, 0, -9],
  "components": [{"type": "baseIncubateBuildingScript", "initBuildingId": 8006}],
  "children": [{"name": "hole1", "position": [-0.3, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
                  "size": [0.3, 0.4, 0.3]}, {"type": "eggDropHoleScript", "eggIndex": 1}],
                "children": [{"name": "m0"}, {"name": "m1"}, {"name": "m2"}]},
               {"name": "hole2", "position": [0.3, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
                  "size": [0.3, 0.4, 0.3]}, {"type": "eggDropHoleScript", "eggIndex": 2}],
                "children": [{"name": "m0"}, {"name": "m1"}, {"name": "m2"}]}]})";

// Both scripts refer to the same "spot/pile" object, so the food generated by the holder and the
// food taken at the carry area share one place.
const char* kPile = R"({"name": "deadFood",
  "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.8},
                 {"type": "EnemyDeadFoodHolderScript", "carryHolder": {"ref": "spot/pile"}}],
  "children": [{"name": "spot", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.8},
                 {"type": "enemyDeadFoodCarryAreaScript", "carryHolder": {"ref": "spot/pile"}}],
                "children": [{"name": "pile"}]}]})";

// Builds the whole scene and warms it up in the constructor, outside the timed loop. The steps
// between the stages matter: objects get a frame after they are created before food is generated
// on the piles or work is handed to the ants.
struct Colony {
    Colony()
        : world(kTables, "colony-bench-colony", [](engine::GameObject* main) {
              // The managers are added through the world's set-up callback, so they exist before
              // the calls to them below and before the places are instantiated.
              main->addComponent<mgrBuilding>();
              main->addComponent<mgrFoodStoreBuilding>();
              main->addComponent<mgrIncubateBuilding>();
              main->addComponent<mgrQueneDeliveryBuilding>();
          }) {
        // The ants' settling waits read the clock: it follows the frames here, as in the
        // runner, so ten seconds of frames are ten seconds for them too.
        GameBoot::startFrameClock();
        // A fixed seed: the ants' random choices, and with them the work of a frame, are
        // the same on every run, so two builds' counts compare.
        engine::Random::seed(1);
        engine::GameObject* stage = world.stage;
        // Without the grid the set-up simply goes on with no surface, whereas the path benchmark
        // skips itself.
        if (engine::Json grid = demoGrid(); !grid.is_null()) engine::instantiate(grid, stage);
        // The store and the feed room are marked unlocked before their prefabs are created further
        // down; the dig areas' buildings are left unmarked.
        mgrBuilding::markUnlockedBuildingId(8003);
        mgrBuilding::markUnlockedBuildingId(8006);
        // A stock this large keeps meat available to carry throughout the run.
        mgrFoodStoreBuilding::addMeatCount(1000000);
        engine::instantiate(digArea(8001, 0, -4), stage);
        engine::instantiate(digArea(8002, 2.5f, -4), stage);
        engine::instantiate(digArea(8004, 0, -9), stage);
        engine::instantiate(engine::Json::parse(R"({"name": "can", "position": [-2.5, 0, -2], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.4, 0.8]}, {"type": "trashCanScript"}]})"), stage);
        engine::instantiate(engine::Json::parse(kFoodStore), stage);
        engine::instantiate(engine::Json::parse(kFeedRoom), stage);
        // The piles stand 1.2 apart with trigger radii of 0.8, so neighbouring areas overlap by
        // 0.4 and an actor can stand in two at once.
        for (float x : {0.6f, 1.8f, 3.0f}) {
            auto* pile = engine::instantiate(engine::Json::parse(kPile), stage);
            pile->transform().setPosition({x, 0, 0.6f});
        }
        world.host->step();
        for (auto* h : stage->getComponentsInChildren<EnemyDeadFoodHolderScript>(false)) h->genDeadFood(3001);

        // The counts add up to 100. The fight ants must stay last, because the enemies' target is
        // taken from the end of the ants list.
        struct Kind {
            const char* script;
            int32_t roleId;
            int count;
        } kinds[] = {{"baseDigAntAssistantScript", 2201, 34},
                     {"baseFeedAntAssistantScript", 2101, 33},
                     {"baseFightAntAssistantScript", 2401, 33}};
        int n = 0;
        for (const auto& k : kinds) {
            // n runs on across the kinds, so the egg index alternates 1, 2, 1, 2 over all ants, 50
            // for each hole.
            for (int i = 0; i < k.count; ++i, ++n) {
                auto* ant = engine::instantiate(antTemplate(k.script), stage)->getComponent<baseAssistantPlayerScript>();
                ant->setRoleId(k.roleId);
                ant->bornBuildingId = 8006;
                ant->bornBuildingEggIndex = 1 + n % 2;
                ants.push_back(ant);
            }
        }
        world.host->step();
        // Spreads the ants over ten columns and ten rows: ant 0 goes to (-2, 0, -2.5) and ant 99
        // to (1.6, 0, -7).
        for (size_t i = 0; i < ants.size(); ++i)
            ants[i]->prepareWork({static_cast<float>(i % 10) * 0.4f - 2, 0, -2.5f - static_cast<float>(i / 10) * 0.5f});
        auto* lane = engine::GameObject::create("lane", stage);
        lane->transform().setPosition({1.6f, 0, 0.5f});
        // The last ant belongs to the last kind, a fight ant; the second group of enemies is given
        // it as target, while the first group gets none.
        baseRoleScript* target = ants.back();
        world.addEnemies(15, 0, nullptr, lane);
        world.addEnemies(15, 0.3f, target, lane);
        // Ten seconds of game time: the ants are spread over their work.
        for (int i = 0; i < 600; ++i) world.host->step();
    }
    benchworld::World world;
    // Plain pointers to components that live on the stage; they are valid only as long as the
    // world above.
    std::vector<baseAssistantPlayerScript*> ants;
};

// The timed loop on its own, so that a profile can take just the frames
// (--collect-atstart=no --toggle-collect='*timedFrames*').
[[gnu::noinline]] void timedFrames(benchmark::State& state, engine::Host& host) {
    // One iteration is one host frame. Keeping the function out of line preserves its name for the
    // profiler's filter.
    for (auto _ : state) host.step();
}

void BM_ColonyFrame100HelperAnts30Enemies(benchmark::State& state) {
    Colony c;
    benchsupport::countInstructions(state, [&] { timedFrames(state, *c.world.host); });
    int walking = 0;
    // Counted once after the timing, so the figure is a snapshot of the last frame and not an
    // average; ants without an agent are passed over.
    for (auto* a : c.ants)
        if (a->agent && a->agent->hasPath()) ++walking;
    state.counters["antsWalking"] = walking;
    state.SetLabel("per frame: 100 helper ants on the demo grid, 30 enemies, places polling");
}
BENCHMARK(BM_ColonyFrame100HelperAnts30Enemies)->Unit(benchmark::kMillisecond)->Apply(benchsupport::fixedIterations);

// Measures path planning alone: the world holds the grid but no ants or places, and the surface is
// called directly.
void BM_Plan100PathsOnTheDemoGrid(benchmark::State& state) {
    benchworld::World w(kTables, "colony-bench-paths");
    engine::Json grid = demoGrid();
    if (grid.is_null()) {
        state.SkipWithError("no demo grid (set COLONY_SOURCE_DIR)");
        return;
    }
    auto* surface = engine::instantiate(grid, w.stage)->getComponent<engine::NavSurface>();
    // Colony spots to the lane, to rooms and across the colony.
    std::vector<std::pair<engine::Vector3, engine::Vector3>> trips;
    // The order of the spots decides the trips below, so reordering them changes the paths that
    // are measured.
    const engine::Vector3 spots[] = {{0, 0, -4},    {2.5f, 0, -4}, {2.5f, 0, -6.5f}, {-2.5f, 0, -6.5f}, {0, 0, -9},
                                     {-4, 0, -9},   {4, 0, -9},    {-2.5f, 0, -2},   {2, 0, 0.5f},      {-0.3f, 0, 1}};
    // The end index depends only on i modulo 10, so there are ten different trips, planned ten
    // times each: i = 0 goes from spot 0 to spot 3, i = 1 from spot 1 to spot 0. With these
    // factors start and end never coincide.
    for (int i = 0; i < 100; ++i) trips.emplace_back(spots[i % 10], spots[(i * 7 + 3) % 10]);
    // One vector serves all the calls, so its storage can be reused and allocation weighs less in
    // the timing.
    std::vector<engine::Vector3> path;
    size_t waypoints = 0;
    for (auto _ : state) {
        // Reset in each round, so the reported counter is the total for one batch of 100 paths,
        // whatever the number of iterations.
        waypoints = 0;
        for (const auto& [from, to] : trips) {
            surface->findPath(from, to, path);
            waypoints += path.size();
        }
        // Makes the sum count as used, so the compiler cannot drop the work that leads to it.
        benchmark::DoNotOptimize(waypoints);
    }
    state.counters["waypoints"] = static_cast<double>(waypoints);
    state.SetLabel("100 paths");
}
BENCHMARK(BM_Plan100PathsOnTheDemoGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
