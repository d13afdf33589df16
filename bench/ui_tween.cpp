// Cost of one frame with 2,000 running tweens and a 500-node UI tree whose every node is
// changed each frame (position and alpha), touch dispatch and the tree's update included.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenAll.h"
#include "platform/ui/UI.h"

namespace {
// 50 panels of one component with 9 children: 500 nodes.
std::vector<ui::Node*> buildTree() {
    // Each panel is stored just before its nine children, so panels sit at indexes 0, 10, 20 and
    // so on.
    std::vector<ui::Node*> nodes;
    auto& root = ui::Root::inst();
    for (int p = 0; p < 50; ++p) {
        auto* panel = ui::make<ui::Component>();
        panel->setSize(100, 100);
        root.addChild(panel);
        nodes.push_back(panel);
        for (int c = 0; c < 9; ++c) {
            ui::Node* n = nullptr;
            // Every panel gets three text fields, three images and three buttons, 150 of each over
            // the whole tree.
            if (c % 3 == 0) n = ui::make<ui::TextField>();
            else if (c % 3 == 1) n = ui::make<ui::Image>();
            else n = ui::make<ui::Button>();
            n->setSize(20, 20);
            panel->addChild(n);
            nodes.push_back(n);
        }
    }
    return nodes;
}

void BM_Frame2000Tweens500Nodes(benchmark::State& state) {
    engine::Log::setConsole(false);
    engine::Host host;
    auto nodes = buildTree();
    std::vector<float> values(1000);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 500; ++i) objects.push_back(engine::GameObject::create("t"));
    std::vector<tween::TweenPtr> tweens;
    // Each callback writes its own slot of values. Durations run from 1 to 7 s, so the tweens do
    // not all turn round in the same frame.
    for (int i = 0; i < 1000; ++i)
        tweens.push_back(tween::value(0, 1, 1.0f + i % 7, [&values, i](float v) { values[i] = v; }));
    // One scale tween per node and, below, one move per object bring the total to 2,000.
    for (int i = 0; i < 500; ++i) tweens.push_back(tween::scale(nodes[i], 1.5f, 0.5f + i % 5));
    for (int i = 0; i < 500; ++i) tweens.push_back(tween::localMove(objects[i]->transform(), {1, 2, 3}, 2.0f));
    for (auto& t : tweens) {
        // Endless looping keeps the load constant; without it the shortest tweens would finish
        // after 0.5 s and later frames would be cheaper.
        t->setLoops(-1, tween::LoopType::Yoyo);
        if (t == tweens.front()) t->setIgnoreTimeScale();
    }
    host.step();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Adding the frame number gives every node a new x and alpha each frame, so no setter
        // receives an unchanged pair. For i = 9 in frame 1, x is 10 and alpha 0; in frame 2 they
        // are 11 and 0.1.
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->setPosition(static_cast<float>((frame + i) % 300), static_cast<float>(i % 200));
            nodes[i]->setAlpha(static_cast<float>((frame + i) % 10) / 10.0f);
        }
        host.step();
    }
    // Both counts come from the running systems after the loop, so a load that shrank would show
    // in the report.
    state.counters["tweens"] = static_cast<double>(tween::Tweens::inst().activeCount());
    state.counters["nodes"] = static_cast<double>(ui::Stage::inst().nodeCount());
    state.SetLabel("per frame");
}
BENCHMARK(BM_Frame2000Tweens500Nodes)->Unit(benchmark::kMicrosecond);
}  // namespace
