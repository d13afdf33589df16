// Plays content/scripts/colony.txt on the real game from the prepared record
// content/Records/colony.json, as the runner does: the queen fed to level 1 lays an egg
// about 1 s later, the main ant takes it from her egg spot into room 8001's hole of slot 1,
// whose markers switch to incubating, and after the slot's time the slot hatches and the
// room's dig ant stands at the hole.
#include <string>

#include "ScriptedRun.h"
#include "framework/view/Director.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/RoomBuildingScripts.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/stageBase.h"

namespace colony::test {
namespace {

class ColonyPlaces : public ScriptedRun {};

TEST_F(ColonyPlaces, TheQueenLaysAndAnEggHatchesInRoom8001) {
    playScript("colony.txt", readRecord("colony.json"));
    std::string lines;
    for (const auto& e : timeline.entries()) lines += std::to_string(e.t) + " " + e.text + "\n";

    const double ready = startingWith("map ready");
    ASSERT_GE(ready, 0) << log->dump();
    // Fed to level 1, the queen lays one egg about 1 s later.
    EXPECT_EQ(mgrQueneDeliveryBuilding::getQueneLevel(), 1) << lines;
    const double fed = startingWith("ant stack: (empty)", startingWith("ant stack: 7003", ready));
    const double laid = startingWith("queen laid an egg", ready);
    ASSERT_GT(fed, 0) << lines;
    ASSERT_GT(laid, 0) << lines;
    EXPECT_NEAR(laid - fed, 1.2, 0.4) << lines;
    // The main ant takes it from her egg spot into 8001's hole of slot 1.
    const double carried = startingWith("ant stack: 7002", laid);
    ASSERT_GT(carried, 0) << lines << output;
    const double incubating = startingWith("egg slot 8001/1 incubating", carried);
    ASSERT_GT(incubating, 0) << lines;
    EXPECT_EQ(mgrIncubateBuilding::getDropedEgg("8001", 1), 1);
    // Walking into the incubating hole opens its dialog; its close button closes it.
    const double opened = startingWith("panel opened: PanelIncubatingDialog", incubating);
    ASSERT_GT(opened, ready + 25) << lines;
    const double closed = startingWith("panel closed: PanelIncubatingDialog", opened);
    ASSERT_GT(closed, 0) << lines;
    EXPECT_LT(closed, ready + 29) << lines;
    EXPECT_FALSE(Director::findPanel<PanelIncubatingDialog>());
    // After the slot's 60 s the slot hatches and the room spawns its ant there.
    const double hatched = startingWith("egg slot 8001/1 hatched", incubating);
    ASSERT_GT(hatched, 0) << lines;
    EXPECT_NEAR(hatched - incubating, 60, 1.5) << lines;
    EXPECT_TRUE(mgrIncubateBuilding::isUnlockedAntIndex("8001", 1));

    engine::GameObject* map = mgrGame::currStageBase->showSceneMapObject.get();
    ASSERT_NE(map, nullptr);
    engine::GameObject* room = map->findInDescendants("Building_8001_IncubateDig");
    ASSERT_NE(room, nullptr);
    auto* building = room->getComponent<baseIncubateBuildingScript>();
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(building->loadedEggIndexAssDict.count("1")) << "the hatched slot's ant was asked for";
    eggDropHoleScript* hole = nullptr;
    for (auto* h : room->getComponentsInChildren<eggDropHoleScript>(true))
        if (h->eggIndex == 1) hole = h;
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(hole->gameObject()->child(2)->activeSelf()) << "the incubating marker is off once hatched";
    EXPECT_FALSE(hole->gameObject()->child(1)->activeSelf());
    const double spawned = startingWith("helper ant 2201 hatched at 8001/1", hatched);
    ASSERT_GT(spawned, 0) << lines;
    EXPECT_LT(spawned - hatched, 1);
    baseAssistantPlayerScript* ant = nullptr;
    for (auto* a : mgrGame::currStageBase->gameObject()->getComponentsInChildren<baseAssistantPlayerScript>(true))
        if (a->bornBuildingId == 8001 && a->bornBuildingEggIndex == 1) ant = a;
    ASSERT_NE(ant, nullptr);
    EXPECT_EQ(ant->roleId(), 2201);
}

}  // namespace
}  // namespace colony::test
