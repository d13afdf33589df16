// 100 world number displays changing value in one frame: each refresh puts its old glyphs
// into the shared glyph pool and takes the new ones from it (copies only while the pool
// is short), then the host steps the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/hud/CustomNumberScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {

constexpr int kDisplays = 100;

nlohmann::json displayTemplate() {
    auto t = engine::Json::parse(R"({"name": "number", "components": [{"type": "CustomNumberScript"}],
        "children": [{"name": "originNumber", "active": false, "children": []}, {"name": "showNumber"}]})");
    for (const char* c = CustomNumberScript::GLYPHS; *c; ++c)
        t["children"][0]["children"].push_back(
            {{"name", std::string(1, *c)}, {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}}})}});
    return t;
}

void BM_WorldNumbers100ChangeValueInAFrame(benchmark::State& state) {
    engine::StaticReset::resetAll();
    auto host = std::make_unique<engine::Host>();
    const auto tmpl = displayTemplate();
    std::vector<CustomNumberScript*> displays;
    for (int i = 0; i < kDisplays; ++i) displays.push_back(engine::instantiate(tmpl)->getComponent<CustomNumberScript>());
    host->step();
    // Counts of the carry areas ("have_need") and blocks left, as they change in play.
    const std::vector<std::string> values{"3_50", "12_50", "150", "9", "1G2", "+120"};
    size_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDisplays; ++i) displays[i]->setNumberValue(values[(frame + i) % values.size()]);
        host->step();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kDisplays);
    state.SetLabel("per frame, 100 displays");
    displays.clear();
    host.reset();
    engine::StaticReset::resetAll();
}
BENCHMARK(BM_WorldNumbers100ChangeValueInAFrame);

}  // namespace
