// The colony at work on the real game, from the prepared record content/Records/
// colony_at_work.json (slot 1 of 8001, 8006 and 8010 hatched, 8002 still to dig, 12 meat
// in the food store), on the map's nav grid: the dig ant digs 8002, throws its blocks into
// the trash can, dies after its tenth drop, walks home and waits; the feed ant brings
// store meat and it works again; the fight ant goes up to the lane once 8002 lets the
// enemies come, fights, dissects and carries the meat to the food store's drop spot; with
// the snail owned the snail carries store meat to the queen. The timeline shows the
// hatchings, the death and the revival.
#include <cstdlib>
#include <iostream>
#include <string>

#include "ScriptedRun.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/baseDigAntAssistantScript.h"
#include "game/world/actors/baseFeedAntAssistantScript.h"
#include "game/world/actors/baseFightAntAssistantScript.h"
#include "game/world/actors/baseSnailAssistantScript.h"
#include "game/world/places/stageBase.h"
#include "game/world/places/trashCanScript.h"
#include "platform/engine/Files.h"
#include "platform/engine/NavSurface.h"

namespace colony::test {
namespace {

class ColonyAtWork : public ScriptedRun {
protected:
    std::string lines() const {
        std::string out;
        for (const auto& e : timeline.entries()) out += std::to_string(e.t) + " " + e.text + "\n";
        return out;
    }
    template <class T>
    static T* ant(int32_t building) {
        engine::GameObject* stage = mgrGame::currStageObject.get();
        if (!stage) return nullptr;
        for (auto* a : stage->getComponentsInChildren<T>(false))
            if (a->bornBuildingId == building) return a;
        return nullptr;
    }
};

TEST_F(ColonyAtWork, DigFeedFightAndSnailAntsWorkTheColony) {
    const auto record = engine::Files::readText(sourceDir() + "/content/Records/colony_at_work.json");
    ASSERT_TRUE(record.has_value());
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(*record);
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    timeline.start();

    bool answered = false, snailOwned = false, waitedHome = false, workedAgain = false, fightOnLane = false;
    float digAntDeathZ = 0, hungerAtWork = -1;
    int32_t storeMeat = -1, queenMeatBefore = -1;
    bool fightAntStored = false;
    double revived = -1;
    GameBoot::play(*host, nullptr, &timeline, 400.0, [&] {
        if (startingWith("map ready") < 0) return true;
        if (!answered) answered = ScriptPlayer::answerSdkDialog(false) || true;
        // Only drops raise the store's count; the fight ant's trip ends at its drop spot.
        const int32_t meat = mgrFoodStoreBuilding::getMeatCount();
        auto* fight = ant<baseFightAntAssistantScript>(8010);
        if (storeMeat >= 0 && meat > storeMeat && fight && fight->assistantStep == ASSISTANT_STEP::TO_DROP_FIGHT)
            fightAntStored = true;
        storeMeat = meat;
        if (fight && fight->transform().position().z >= 0) fightOnLane = true;
        auto* dig = ant<baseDigAntAssistantScript>(8001);
        if (dig && dig->assistantStep == ASSISTANT_STEP::WAITING_FOOD && dig->currHp() <= 0) {
            waitedHome = true;
            digAntDeathZ = dig->transform().position().z;
        }
        if (revived < 0) revived = startingWith("helper ant 2201 of 8001/1 revived");
        // Revived, it digs the next room (8005).
        if (!workedAgain && revived > 0 && dig && dig->currHp() > 0 && dig->assistantStep == ASSISTANT_STEP::TO_DIG_DROP) {
            workedAgain = true;
            hungerAtWork = dig->progressDigHungry;  // digging on wears it down again
        }
        // Once the fight ant has brought meat home, the player hires the snail.
        if (!snailOwned && fightAntStored) {
            queenMeatBefore = mgrQueneDeliveryBuilding::currSaveInfo.ownMeadCount;
            mgrQueneDeliveryBuilding::markSnailOwned();
            snailOwned = true;
        }
        const bool snailDelivered =
            snailOwned && mgrQueneDeliveryBuilding::currSaveInfo.ownMeadCount > queenMeatBefore;
        return !(snailDelivered && workedAgain);
    });
    const std::string text = lines();
    ASSERT_GE(startingWith("map ready"), 0) << log->dump();
    ASSERT_NE(engine::NavSurface::current(), nullptr) << "the map's nav grid is shown";

    // The three hatched slots' ants stand at their holes.
    const double dug = startingWith("helper ant 2201 hatched at 8001/1");
    ASSERT_GE(dug, 0) << text;
    EXPECT_GE(startingWith("helper ant 2101 hatched at 8006/1"), 0) << text;
    EXPECT_GE(startingWith("helper ant 2401 hatched at 8010/1"), 0) << text;

    // The dig ant digs 8002 (10 blocks), throws them into the can and dies at the tenth.
    const double died = startingWith("helper ant 2201 of 8001/1 died", dug);
    ASSERT_GT(died, 0) << text;
    EXPECT_GT(startingWith("room 8002 paid", dug), 0) << text;
    auto* dig = ant<baseDigAntAssistantScript>(8001);
    ASSERT_NE(dig, nullptr);
    EXPECT_TRUE(waitedHome) << text;
    EXPECT_LT(digAntDeathZ, -1) << "home is its egg hole, below z = -1";
    // The feed ant brought store meat: revived, full reserve, at work again.
    ASSERT_GT(revived, died) << text;
    EXPECT_TRUE(workedAgain) << text;
    EXPECT_GE(hungerAtWork, 80);
    EXPECT_GT(startingWith("dig area 8005 label", revived), revived) << text;

    // The fight ant went up to the lane, fought, dissected and brought meat to the store.
    EXPECT_GT(startingWith("room 8002 unlocked", dug), 0) << text;
    EXPECT_TRUE(fightOnLane) << text;
    EXPECT_GT(startingWith("enemy 3001 killed"), 0) << text;
    EXPECT_GT(startingWith("body dissected"), 0) << text;
    EXPECT_TRUE(fightAntStored) << text;

    // The snail, hired, carried store meat to the queen.
    ASSERT_TRUE(snailOwned) << text;
    auto* snail = mgrGame::currStageObject->getComponentInChildren<baseSnailAssistantScript>();
    ASSERT_NE(snail, nullptr) << text;
    EXPECT_GT(mgrQueneDeliveryBuilding::currSaveInfo.ownMeadCount, queenMeatBefore) << text;
    if (::testing::Test::HasFailure() || std::getenv("COLONY_E2E_TIMELINE")) std::cout << text;
}

}  // namespace
}  // namespace colony::test
