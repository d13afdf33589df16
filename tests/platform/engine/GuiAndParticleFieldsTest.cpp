// The immediate-mode GUI pass (after the frame's updates, only started, active and enabled
// components draw, in creation order; the record holds the last frame's calls) and the
// particle start-lifetime curve read from template fields.
#include <gtest/gtest.h>

#include "platform/engine/Gui.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Passes its update count as the size of the space, so a recorded call shows how many updates ran
// before the draw. Each draw records two calls, a space and then a label.
struct Drawer : engine::Component {
    explicit Drawer(std::string t) : text(std::move(t)) {}
    std::string text;
    int updates = 0;
    void update() override { ++updates; }
    void onGUI() override {
        engine::Gui::space(static_cast<float>(updates));
        engine::Gui::label(text, engine::GuiStyle{20, engine::Color::red()});
    }
};

// Two drawers are left to draw, with two calls each, so the record holds 2 x 2 = 4: space and
// label of A at 0 and 1, of B at 2 and 3. Had the three frames piled up there would be 12.
TEST_F(World, GuiPassRecordsTheLastFrameOfEveryActiveDrawerInOrder) {
    auto* a = host->createObject("a")->addComponent<Drawer>("A");
    auto* hidden = host->createObject("h");
    hidden->addComponent<Drawer>("H");
    hidden->setActive(false);
    auto* b = host->createObject("b")->addComponent<Drawer>("B");
    frames(3);
    const auto& calls = engine::Gui::calls();
    // An assert, not an expect: the indexing below would read past the end of a shorter record.
    ASSERT_EQ(calls.size(), 4u) << "one frame's calls, without the inactive drawer";
    EXPECT_EQ(calls[0].kind, engine::GuiCall::Kind::Space);
    EXPECT_FLOAT_EQ(calls[0].space, 3) << "drawn after the frame's update";
    EXPECT_EQ(calls[1].text, "A");
    EXPECT_EQ(calls[1].style.fontSize, 20);
    EXPECT_EQ(calls[3].text, "B");
    EXPECT_EQ(engine::Gui::lastLabel(), "B");
    // With both drawers disabled, one more frame must leave an empty record and an empty last
    // label, not the calls of the frame before.
    b->setEnabled(false);
    a->setEnabled(false);
    frames(1);
    EXPECT_TRUE(engine::Gui::calls().empty());
    EXPECT_EQ(engine::Gui::lastLabel(), "");
}

}  // namespace

namespace {

// Mode 3 in the template must come out as TwoConstants. The single constant is read as well,
// although the mode names the min and max pair.
TEST_F(World, ParticleStartLifetimeComesFromTemplateFields) {
    auto* go = engine::instantiate(nlohmann::json::parse(R"({"name": "fx", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "startLifetimeMode": 3, "startLifetime": 2.5,
         "startLifetimeMin": 1, "startLifetimeMax": 4}]})"));
    auto* ps = go->getComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startLifetime.mode, engine::MinMaxCurve::Mode::TwoConstants);
    EXPECT_FLOAT_EQ(ps->startLifetime.constant, 2.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.constantMin, 1);
    EXPECT_FLOAT_EQ(ps->startLifetime.constantMax, 4);
    EXPECT_STREQ(engine::minMaxCurveModeName(ps->startLifetime.mode), "TwoConstants");

    // Mode 7 matches no curve mode and no other lifetime field is given, so the curve must stay at
    // Constant.
    auto* bad = engine::instantiate(nlohmann::json::parse(
        R"({"name": "fx2", "components": [{"type": "ParticleSystem", "startLifetimeMode": 7}]})"));
    EXPECT_EQ(bad->getComponent<engine::ParticleSystem>()->startLifetime.mode, engine::MinMaxCurve::Mode::Constant)
        << "an unknown mode keeps the default";
}

}  // namespace
