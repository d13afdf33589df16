// The timeline's small-area lines follow the places of the areas as they are now.
#include <gtest/gtest.h>

#include "game/startup/GameTimeline.h"
#include "game/state/mgrGame.h"
#include "game/world/places/SoundAreaScripts.h"
#include "support/World.h"

using colony::test::World;

// A water area names its place; moved (by itself or by a parent), it is a water at its new place.
TEST_F(World, AWaterMovedIsAnnouncedAtItsNewPlace) {
    auto* stage = engine::GameObject::create("stage");
    mgrGame::currStageObject = engine::Ref<engine::GameObject>(stage);
    auto* river = engine::GameObject::create("river", stage);
    auto* bank = engine::GameObject::create("bank", river);
    bank->transform().setLocalPosition({1, 0, 2});
    auto* water = bank->addComponent<objectSoundAreaScript>();
    water->riverPsObject = engine::Ref<engine::GameObject>(engine::GameObject::create("effect", stage));
    GameTimeline timeline;
    timeline.start();
    auto step = [&] {
        frames(1);
        timeline.poll();
    };
    step();
    step();
    river->transform().setLocalPosition({-3, 0, 0.5f});  // the parent moves
    step();
    step();
    bank->transform().setLocalPosition({0, 0, 0});  // the area itself moves
    step();
    water->riverPsObject.get()->setActive(false);
    step();
    EXPECT_EQ(timeline.texts(), (std::vector<std::string>{"water at 1.0,2.0 shows its effect",
                                                           "water at -2.0,2.5 shows its effect",
                                                           "water at -3.0,0.5 shows its effect",
                                                           "water at -3.0,0.5 hides its effect"}));
    mgrGame::currStageObject = nullptr;
}
