// Per-frame reads of the game-state managers: the main ant's move speed over a dress
// table of 60 rows with a few owned, and a research effect over a table of 300 rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/config/db.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "platform/engine/Engine.h"

namespace {

// Fixture built anew by each benchmark: the config tables are assembled as one JSON object,
// converted in a single step, and then the saved state is filled with ids taken from those same
// tables.
struct Tables {
    Tables() {
        engine::StaticReset::resetAll();
        engine::Json t = {
            {"role_type_level_db", {{"10", {{"id", "10"}, {"roleType", 1}, {"level", 0}, {"propertyMoveSpeed", 2}}}}},
            {"main_role_property_level_db", {{"200", {{"id", "200"}, {"propertyType", 2}, {"level", 0}}}}},
        };
        for (int i = 0; i < 60; ++i) {
            const std::string id = std::to_string(300 + i);
            // Types cycle 1 to 4, and every third row adds 5, so 20 of the 60 rows carry a bonus.
            t["cherry_dress_shape_db"][id] = {{"id", id}, {"type", 1 + i % 4}, {"speedRatioAdd", i % 3 == 0 ? 5 : 0}};
        }
        for (int i = 0; i < 300; ++i) {
            const std::string id = std::to_string(1000 + i);
            t["research_template_db"][id] = {{"id", id}, {"layerIndex", i / 30}, {"type", i % 18},
                                             {"typeResearchLevel", i / 18}, {"typeValue", i}};
        }
        db::_allDbs = db::AllDbType::fromJson(t);
        // Owns nine rows, i = 0, 7, ... 56. The key repeats the type formula above and must stay
        // in step with it: i = 7 puts id 307 under type 4. Three owned rows (300, 321, 342) have
        // the bonus.
        for (int i = 0; i < 60; i += 7)
            mgrCherryTree::currSaveInfo.ownedDressType2AllIdsDict[std::to_string(1 + i % 4)].push_back(
                std::to_string(300 + i));
        for (int i = 0; i < 300; i += 5) mgrResearch::currSaveInfo.researchedDict[std::to_string(1000 + i)] = true;
    }
    ~Tables() { engine::StaticReset::resetAll(); }
};

void BM_PlayerMoveSpeed(benchmark::State& state) {
    Tables t;
    for (auto _ : state) benchmark::DoNotOptimize(mgrMainRole::getPlayerMoveSpeed());
}
BENCHMARK(BM_PlayerMoveSpeed);

void BM_AdaptResearchedValue(benchmark::State& state) {
    Tables t;
    // Sixteen rows have type 17, and three of them are marked researched: 1035, 1125 and 1215.
    for (auto _ : state) benchmark::DoNotOptimize(mgrResearch::adaptResearchedValue(17, 2.5f));
}
BENCHMARK(BM_AdaptResearchedValue);

}  // namespace

BENCHMARK_MAIN();
