// Dig-to-unlock areas: the standing check, rings and dig values, blocks and payments,
// releases, preconditions, the first-time guide with its feature dialogs and camera
// move, the unlock with the room copy, and the missing row.
#include <gtest/gtest.h>

#include <typeindex>

#include "game/world/RoomsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/ProgressObjectScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/moneyUnlockAreaScript.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Template.h"
#include "platform/engine/WallClock.h"

using namespace colony::test;

namespace {
// The fixture builds a dig area in the rooms world and drives it by trigger calls, stick state,
// save data and simulated time. An ant that is let in gets a record and a progress ring; when the
// ring runs out, one unit is paid in the building's saved cost and one block goes to the ant,
// until the cost is met or the ant leaves. Diggability, the first-time guide and the unlock all
// follow from mgrBuilding's save state, so tests set it before the area is made or let frames pass
// after changing it. Raw ring and area pointers hold only until the ring ends or the object is
// destroyed.
struct DigAreaTest : RoomsWorld {
    void SetUp() override {
        RoomsWorld::SetUp();
        // The base setup has to run first, since it builds the world in which the watched messages
        // are recorded. Both messages serve the guide tests, which count how often each was sent.
        watch({BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED, BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET});
    }
    // The order is that of the record dictionary, not of the rings on screen. Tests index the
    // result only when a single ant digs and otherwise look a ring up by the ant's unique id.
    static std::vector<ProgressObjectScript*> rings(carryUnlockAreaScript* a) {
        std::vector<ProgressObjectScript*> out;
        for (auto& [uId, d] : a->digAssistantDataDict) out.push_back(d.scriptProgress.get());
        return out;
    }
    static engine::GameObject* sign(carryUnlockAreaScript* a) { return a->gameObject()->findInDescendants("jiesuo"); }
    static std::string label(carryUnlockAreaScript* a) { return a->unlockMoneyNumberScript->numberValue(); }
};
}  // namespace

TEST_F(DigAreaTest, MainAntDigsOnceStandingStillOneBlockPerRingUntilPaid) {
    makePlayer();
    auto* area = makeArea(8001);
    ASSERT_TRUE(area->isUnlockedBuildingCarry());
    EXPECT_TRUE(sign(area)->activeSelf());
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED).size(), 1u);
    EXPECT_EQ(label(area), "3");

    // A zero direction still counts as holding the stick: what blocks digging is the held state,
    // not the steering amount.
    JoyStick::startDir({0, 0});
    area->onTriggerEnter(colliderOf(player));
    seconds(0.3f);
    EXPECT_TRUE(area->digAssistantDataDict.empty()) << "no digging while the stick is held";
    JoyStick::endDir();
    // This is long enough for the repeated standing check to notice the released stick, and
    // shorter than one 250 ms ring, so the first ring is still running when it is inspected.
    seconds(0.07f);
    ASSERT_EQ(rings(area).size(), 1u);
    EXPECT_FLOAT_EQ(rings(area)[0]->currChangeDur, 250);  // dig value 4
    EXPECT_TRUE(area->digEffObject->activeSelf());

    std::vector<std::string> labels{label(area)};
    // A label is stored only when it changes, which gives 3, 2, 1, 0 for a cost of 3. Two units
    // paid within one frame would leave a gap in that list. The limit of 60 frames ends the loop
    // if the record is never removed.
    for (int i = 0; i < 60 && !area->digAssistantDataDict.empty(); ++i) {
        frames(1);
        if (labels.back() != label(area)) labels.push_back(label(area));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(player->getCarryingFoodCount(7001), 3);
    EXPECT_EQ(mgrBuilding::getUnlockBuildingCostedMoney(8001), 3);
    EXPECT_TRUE(area->digAssistantDataDict.empty());
    EXPECT_FALSE(area->digEffObject->activeSelf());
    EXPECT_EQ(area->progressHolder->childCount(), 0);
}

TEST_F(DigAreaTest, RingTimeFollowsDigValueRoleAndSpeedUp) {
    makePlayer();
    struct Case {
        bool digAnt, speedUp;
        float ms;
    } cases[] = {{false, false, 250}, {false, true, 250}, {true, false, 250}, {true, true, 1000 / 6.0f}};
    // A ring lasts 1000 ms divided by the dig value. The main ant stays at 1000 / 4 = 250 ms with
    // or without the speed-up, while a dig ant under the speed-up works as if its value were 6,
    // about 166.7 ms.
    for (const auto& c : cases) {
        auto* area = makeArea(8001);
        // The saved value is an end time, so 100 s ahead makes the speed-up active and 0 makes it
        // expired. The assert below confirms that the game reads it that way before any ring is
        // timed.
        mgrGame::currSaveInfo.gameSpeedUpCompletedTime = c.speedUp ? Tools::nowSecond() + 100 : 0;
        ASSERT_EQ(mgrGame::getGameSpeedUpLeftTime() > 0, c.speedUp);
        baseRoleScript* role = c.digAnt ? static_cast<baseRoleScript*>(makeDigAnt()) : player;
        area->addWaitDigAssistant(role);
        ASSERT_EQ(rings(area).size(), 1u);
        EXPECT_NEAR(rings(area)[0]->currChangeDur, c.ms, 0.01f) << c.digAnt << c.speedUp;
        // The main ant serves the first two cases, so it is taken off this area before the area is
        // destroyed and can dig at the next one.
        area->removeDigingRole(role);
        engine::destroy(area->gameObject());
    }
}

TEST_F(DigAreaTest, RingsLineUpAndCloseUpWhenADiggerLeaves) {
    auto* area = makeArea(8001);
    auto* a = makeDigAnt();
    auto* b = makeDigAnt();
    area->addWaitDigAssistant(a);
    area->addWaitDigAssistant(b);
    // The repeated add must not give the ant a second ring or move its first one, which the count
    // of 2 and the x position 0 confirm. Rings stand 0.5 apart, so the second ant's ring is at
    // 0.5.
    area->addWaitDigAssistant(a);  // already digging
    ASSERT_EQ(area->digAssistantDataDict.size(), 2u);
    ProgressObjectScript* ringA = area->digAssistantDataDict[a->currUniqueId].scriptProgress.get();
    ProgressObjectScript* ringB = area->digAssistantDataDict[b->currUniqueId].scriptProgress.get();
    EXPECT_FLOAT_EQ(ringA->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(ringB->transform().localPosition().x, 0.5f);
    EXPECT_EQ(ringA->uId, a->currUniqueId);

    // Taking an ant off while units are still owed releases it with true. The remaining ring moves
    // from 0.5 to 0 to close the gap, and the dig effect stays on until the last digger has gone.
    area->removeDigingRole(a);
    EXPECT_EQ(a->releases, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(ringB->transform().localPosition().x, 0);
    EXPECT_TRUE(area->digEffObject->activeSelf());
    area->removeDigingRole(b);
    EXPECT_FALSE(area->digEffObject->activeSelf());
}

TEST_F(DigAreaTest, TheLastUnitIsPaidThenTheDiggerGoesWithNoBlocksLeft) {
    mgrBuilding::markUnlockedBuildingId(8001);
    // With 9 units already saved as paid and the label showing 1, the room's cost is 10 and
    // exactly one ring can still pay.
    mgrBuilding::addUnlockBuildingCostedMoney(8002, 9);
    auto* area = makeArea(8002);
    ASSERT_EQ(label(area), "1");
    auto* ant = makeDigAnt();
    area->addWaitDigAssistant(ant);
    seconds(0.3f);
    EXPECT_EQ(mgrBuilding::getUnlockBuildingCostedMoney(8002), 10);
    EXPECT_EQ(label(area), "0");
    EXPECT_EQ(ant->getCarryingFoodCount(7001), 1);
    // The first 250 ms cycle pays the tenth unit, but the ant is let go only in this second wait.
    // It is then released with false, for no blocks left, and its load stays at 1 because nothing
    // more is paid or handed out.
    seconds(0.3f);
    EXPECT_EQ(ant->releases, std::vector<bool>{false});
    EXPECT_EQ(ant->getCarryingFoodCount(7001), 1);
    EXPECT_TRUE(mgrBuilding::isBuildingBuild(8002));
}

TEST_F(DigAreaTest, NoDigValueReleasesAtOnceLoggedOncePerRole) {
    auto* area = makeArea(8001);
    auto* ant = makeDigAnt(2401);  // dig value 0
    // A ring time of 1000 / 0 does not exist, so the ant is released with true inside the call,
    // before any record is made. Both attempts release it, but the message is logged only once for
    // the role.
    area->addWaitDigAssistant(ant);
    area->addWaitDigAssistant(ant);
    EXPECT_EQ(ant->releases, (std::vector<bool>{true, true}));
    EXPECT_TRUE(area->digAssistantDataDict.empty());
    EXPECT_EQ(log->count("dig value"), 1);
    EXPECT_EQ(mgrBuilding::getUnlockBuildingCostedMoney(8001), 0);
}

TEST_F(DigAreaTest, ADiggerGoneMidCycleLosesRingAndRecord) {
    auto* area = makeArea(8001);
    auto* ant = makeDigAnt();
    area->addWaitDigAssistant(ant);
    // The reference turns false when its object is destroyed. It is taken while the ring exists,
    // so that the test can tell a destroyed ring from one that was merely dropped from the
    // dictionary.
    engine::Ref<ProgressObjectScript> ring(rings(area)[0]);
    frames(3);
    // The ant disappears without being taken off the area. When its cycle would have ended, the
    // area has to drop the ring and the record without paying a unit or touching the destroyed
    // ant.
    engine::destroy(ant->gameObject());
    seconds(0.3f);
    EXPECT_TRUE(area->digAssistantDataDict.empty());
    EXPECT_FALSE(ring);
    EXPECT_EQ(mgrBuilding::getUnlockBuildingCostedMoney(8001), 0);
}

TEST_F(DigAreaTest, AnEnterWhileTheStandingCheckRunsRestartsIt) {
    makePlayer();
    auto* area = makeArea(8001);
    JoyStick::startDir({0, 0});
    area->onTriggerEnter(colliderOf(player));
    // The timer id is copied before the second enter so the two can be compared. A new id means
    // the running check was replaced, and one ant gets one record; once digging starts the id is
    // empty again.
    const std::string first = area->currTimerUid;
    area->onTriggerEnter(colliderOf(player));
    EXPECT_NE(area->currTimerUid, first);
    JoyStick::endDir();
    seconds(0.1f);
    EXPECT_EQ(area->digAssistantDataDict.size(), 1u);
    EXPECT_TRUE(area->currTimerUid.empty());
    // Leaving the trigger while digging removes the record and also forgets the ant, so that
    // neither the digging nor the standing check still refers to it.
    area->onTriggerExit(colliderOf(player));
    EXPECT_TRUE(area->digAssistantDataDict.empty());
    EXPECT_FALSE(area->hitedScriptPlayer);
}

TEST_F(DigAreaTest, PrerequisiteRoomsHoldTheAreaUntilTheLastIsUnlocked) {
    makePlayer();
    auto* area = makeArea(8010);
    EXPECT_FALSE(area->isUnlockedBuildingCarry());
    EXPECT_FALSE(sign(area)->activeSelf());
    area->onTriggerEnter(colliderOf(player));
    EXPECT_TRUE(area->currTimerUid.empty()) << "triggers are ignored while not diggable";
    // Room 8010 needs both 8001 and 8002. With one of them unlocked the sign stays hidden and the
    // guide is not saved as shown; the second unlock does both and sends the completion message
    // once.
    mgrBuilding::markUnlockedBuildingId(8001);
    frames(2);
    EXPECT_FALSE(sign(area)->activeSelf());
    EXPECT_FALSE(mgrBuilding::isGuideUnlockedBuildingCarry(8010));
    mgrBuilding::markUnlockedBuildingId(8002);
    frames(2);
    EXPECT_TRUE(sign(area)->activeSelf());
    EXPECT_TRUE(mgrBuilding::isGuideUnlockedBuildingCarry(8010));
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED).size(), 1u);
}

TEST_F(DigAreaTest, FeatureRoomsQueueTheirDialogOnlyWhileTheirCountIsZero) {
    struct Case {
        int32_t building;
        const char* item;
        int64_t amount;
        std::type_index panel;
    } cases[] = {{8007, "551", 0, typeid(PanelAntSupportDialog)}, {8007, "551", 1, typeid(PanelAntSupportDialog)},
                 {8008, "552", 0, typeid(PanelMainRoleSpeedUpDialog)}, {8008, "552", 1, typeid(PanelMainRoleSpeedUpDialog)},
                 {8009, "553", 0, typeid(PanelSign)}, {8009, "553", 1, typeid(PanelSign)}};
    Director::openingWaitPanelID = "held by the test";  // keeps queued panels in the queue
    for (const auto& c : cases) {
        // The same building appears in two cases, and its guide runs only while it is not saved as
        // shown. Clearing the saved entries, the recorded events and the queue makes each case
        // start as a first visit.
        mgrBuilding::currSaveInfo.guideUnlockedBuildingCarryDict.clear();
        mItem::Inst->setItem(c.item, c.amount);
        events.clear();
        Director::waitOpenPanelQueueList.clear();
        auto* area = makeArea(c.building);
        frames(1);
        const auto& q = Director::waitOpenPanelQueueList;
        if (c.amount == 0) {
            ASSERT_EQ(q.size(), 1u) << c.building;
            EXPECT_EQ(q[0].panelType, c.panel) << c.building;
            if (c.building == 8007) {
                // The pointer form of any_cast gives null on another type instead of throwing.
                // This checks that the dialog was handed an item, not which item or how many.
                EXPECT_TRUE(std::any_cast<ItemInfo>(&q[0].context)) << "the grandfather reward";
            }
        } else {
            EXPECT_TRUE(q.empty()) << c.building;
        }
        EXPECT_EQ(eventsOf(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED).size(), 1u) << c.building;
        engine::destroy(area->gameObject());
    }
    // The queue is emptied before the held panel id is cleared, so none of the queued dialogs can
    // open once the hold is lifted. Both are static and would otherwise carry over into later
    // tests.
    Director::waitOpenPanelQueueList.clear();
    Director::openingWaitPanelID.clear();
}

TEST_F(DigAreaTest, CameraGuidePopsTheSignOnArrivalAndCompletesWhenBack) {
    makePlayer();
    auto* area = makeArea(8001, true, {1, 0, 1});
    EXPECT_TRUE(area->bGuideUnlockCarry);
    auto moves = eventsOf(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET);
    ASSERT_EQ(moves.size(), 1u);
    const auto& p = std::any_cast<const mgrGame::CommonParamObjectStruct&>(moves[0].payload);
    EXPECT_FLOAT_EQ(p.paramVe31.z, 4);  // the first child of "buildingHolder"
    EXPECT_EQ(p.paramInt1, 8001);
    EXPECT_FALSE(sign(area)->activeSelf());
    // The test plays the camera's part by calling the request's callbacks itself. Arrival shows
    // the sign at scale 0, and it then grows to 1 within 0.9 s; until the camera reports back, the
    // guide does not count as completed.
    p.action1();
    EXPECT_TRUE(sign(area)->activeSelf());
    EXPECT_FLOAT_EQ(sign(area)->transform().localScale().x, 0);
    seconds(0.9f);
    EXPECT_FLOAT_EQ(sign(area)->transform().localScale().x, 1);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED).empty());
    p.action3();
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED).size(), 1u);
}

TEST_F(DigAreaTest, UnlockShrinksTheAreaAndPutsTheRoomOnItsSpot) {
    cacheRoomTemplate();
    auto* area = makeArea(8001, false, {5, 0, 5});
    // The turn is made before the unlock so that the room has a rotation to take over. It ends at
    // x 4, z 3 with the same 90 degrees, 1 and 2 units away from the area's own origin at 5, 5.
    area->transform().setRotation(engine::Quaternion::euler(0, 90, 0));
    auto* ant = makeDigAnt();
    area->addWaitDigAssistant(ant);
    engine::GameObject* container = area->gameObject()->findInDescendants("container");
    mgrBuilding::markUnlockedBuildingId(8001);
    frames(1);
    EXPECT_EQ(ant->releases.size(), 1u);
    // The colliders are off on the first frame, while the shrinking still runs, so no ant can
    // enter an area that is about to vanish. The flag includes inactive children in the search.
    for (auto* c : area->gameObject()->getComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
    seconds(0.15f);
    EXPECT_GT(container->transform().localScale().x, 0);
    EXPECT_LT(container->transform().localScale().x, 1);
    seconds(0.25f);
    EXPECT_FALSE(container->activeSelf());
    // The scale is back at 1 once the container is hidden, so the finished shrink does not leave
    // it at zero size.
    EXPECT_FLOAT_EQ(container->transform().localScale().x, 1);
    EXPECT_FALSE(area->gameObject()->activeSelf());

    // The copy may or may not carry the engine's clone suffix, so both names are accepted.
    engine::GameObject* room = area->gameObject()->parent()->childByName("room(Clone)");
    if (!room) room = area->gameObject()->parent()->childByName("room");
    ASSERT_NE(room, nullptr);
    EXPECT_NEAR(room->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(room->transform().position().z, 3, 1e-4);
    EXPECT_NEAR(room->transform().rotation().eulerAngles().y, 90, 1e-3);
    auto* building = room->getComponent<baseBuildingScript>();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->getBuildingId(), 8001);
    EXPECT_EQ(building->scriptUnlockArea.get(), area);
    engine::GameObject* mark1 = area->gameObject()->findInDescendants("m1");
    // Holes are matched to marks by number: hole1 of the room moves onto m1 of the area in world
    // space. hole5 has no mark and keeps its place from the template.
    auto* hole1 = room->childByName("hole1");
    EXPECT_NEAR(engine::Vector3::distance(hole1->transform().position(), mark1->transform().position()), 0, 1e-4);
    EXPECT_FLOAT_EQ(room->childByName("hole5")->transform().localPosition().x, 0);  // no mark 5
}

TEST_F(DigAreaTest, AnAreaOfAnUnlockedRoomShowsTheRoomAtOnce) {
    cacheRoomTemplate();
    // The unlock is saved before the area exists, so one frame is enough to swap it for the room,
    // with no shrinking to wait for. The search at the end skips inactive objects and so finds
    // only a room that is showing.
    mgrBuilding::markUnlockedBuildingId(8001);
    auto* area = makeArea(8001);
    frames(1);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_TRUE(area->gameObject()->parent()->getComponentInChildren<baseBuildingScript>(false));
}

TEST_F(DigAreaTest, AMissingBuildingRowLeavesTheSpotInert) {
    auto* area = makeArea(4242);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, carryUnlockAreaScript::NO_ROW_LOG));
    EXPECT_FALSE(area->isUnlockedBuildingCarry());
    // The dig area has already logged a warning for the same missing row. Clearing the log makes
    // the next check depend on the money spot alone.
    log->clear();
    auto* spot = engine::GameObject::create("spot", stageObject)->addComponent<moneyUnlockAreaScript>();
    spot->buildingId = 4242;
    frames(1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "-------建筑表中没有对应的数据"));
    EXPECT_FLOAT_EQ(spot->transform().position().y, 0);
}

TEST_F(DigAreaTest, RingsKeepTheirPaceWhenTheWallClockIsSetBack) {
    auto* area = makeArea(8001);
    auto* ant = makeDigAnt();
    area->addWaitDigAssistant(ant);
    frames(2);
    // The clock goes back an hour in the middle of a ring. Were the ring timed by wall clock it
    // would not end within the next 0.3 s; exactly one paid unit shows that it ran on at 250 ms.
    engine::WallClock::setFake(engine::WallClock::nowTicks() - engine::WallClock::kTicksPerSecond * 3600);
    seconds(0.3f);
    EXPECT_EQ(mgrBuilding::getUnlockBuildingCostedMoney(8001), 1);
}
