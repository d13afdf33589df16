// Forced camera moves: held until the first touch, played newest first, one at a time,
// with the word-tip notice, follow targets and the return to the main ant; the ant does
// not move meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/StageWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/Template.h"

using colony::test::StageWorld;
using D = MavEventDispatcher;

namespace {

// The tests queue camera requests, through mgrGame or as an event, and step time to see when each
// phase ends. A request waits in the stage's list until the player has touched the screen; then
// the camera moves to the target, stays, and either goes on to the next request or returns to the
// main ant, calling one callback after each of the three phases. The moving flag covers the whole
// chain and also holds the ant still, so the tests read the flag, the camera position and the
// callback order together. Positions are compared by distance, since the camera comes to rest only
// within a small tolerance.
float dist(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude(); }

}  // namespace

TEST_F(StageWorld, MovesQueuedBeforeTheFirstTouchPlayAfterItNewestFirst) {
    makeStage({0, 0, -1.5f});
    watch({BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE});
    std::vector<std::string> order;
    // Each callback keeps its own copy of the text but writes to the shared list by reference, so
    // the list has to outlive the moves.
    auto log = [&order](std::string s) { return [&order, s] { order.push_back(s); }; };
    const engine::Vector3 targetA{3, 0, 0}, targetB{-3, 0, -3};
    // The two zero times fall back to defaults: 0.5 s for the move and 1 s for the stay. A is
    // queued first, yet B plays first because the newest request is taken first.
    mgrGame::addForceCameraMoveToTarget(targetA, nullptr, 0, log("A1"), log("A2"), log("A3"), 0, "", 0);
    mgrGame::addForceCameraMoveToTarget(targetB, nullptr, 0, log("B1"), log("B2"), log("B3"), 0, "看这里", 0);

    seconds(1);
    EXPECT_FALSE(stage->bCameraMovingToForceTarget);
    EXPECT_EQ(stage->forceCameraMoveToTargetList.size(), 2u);
    EXPECT_LT(dist(camT().position(), {0, 0, -1.5f}), 1e-3f);
    EXPECT_TRUE(order.empty());

    // The first touch; the stick stays held the whole time.
    mgrGame::bPlayerTouchStarted = true;
    // The ant's position is read after this drag and before the moves start. The stick would make
    // it walk, so an unchanged position later proves that the forced move holds it.
    drag(0, -40);
    const engine::Vector3 ant0 = antT().position();
    stage->tryDoCameraForceMove();
    ASSERT_TRUE(stage->bCameraMovingToForceTarget);
    frames(1);
    auto tips = eventsOf(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE);
    ASSERT_EQ(tips.size(), 1u);
    const auto* tip = std::any_cast<mgrGame::CommonParamObjectStruct>(&tips[0].payload);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->paramString1, "看这里");
    EXPECT_EQ(tip->paramInt1, 0);

    seconds(0.55f);  // B: move 0.5 s
    EXPECT_LT(dist(camT().position(), targetB), 1e-3f);
    EXPECT_EQ(order, (std::vector<std::string>{"B1"}));
    // B's third callback comes together with its second, because A is waiting and the camera does
    // not return to the ant in between. Only the last request in the list has a way back.
    seconds(1.0f);  // stay 1 s; A takes over at once
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_TRUE(stage->bCameraMovingToForceTarget);
    seconds(0.5f);
    EXPECT_LT(dist(camT().position(), targetA), 1e-3f);
    EXPECT_EQ(order.back(), "A1");
    seconds(1.0f);
    EXPECT_EQ(order.back(), "A2");
    EXPECT_TRUE(stage->bCameraMovingToForceTarget);  // moving back to the ant
    seconds(0.4f);
    EXPECT_TRUE(stage->bCameraMovingToForceTarget);
    // The return also takes about half a second. The loop steps up to 12 frames to its end instead
    // of relying on an exact frame, and A3 is called only then.
    for (int i = 0; i < 12 && stage->bCameraMovingToForceTarget; ++i) frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "B2", "B3", "A1", "A2", "A3"}));
    EXPECT_FALSE(stage->bCameraMovingToForceTarget);
    EXPECT_LT(dist(camT().position(), ant0), 1e-3f);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE).size(), 1u);  // A had no tip
    EXPECT_EQ(antT().position(), ant0);  // no movement during the moves
    frames(2);
    EXPECT_GT(antT().position().z, ant0.z);
}

TEST_F(StageWorld, RequestSentAsEventWithoutTimesUsesHalfASecondEach) {
    makeStage({0, 0, -1.5f});
    mgrGame::bPlayerTouchStarted = true;
    std::vector<std::string> order;
    mgrGame::CommonParamObjectStruct req;
    req.paramVe31 = {2, 0, 0};
    req.paramInt1 = 8002;
    req.action1 = [&] { order.push_back("arrive"); };
    req.action2 = [&] { order.push_back("stayed"); };
    req.action3 = [&] { order.push_back("back"); };
    watch({BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE});
    D::DispatchEventImm(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET, req);
    // Unlike the direct call with zero times, this request stays for 0.5 s, not 1 s. The phases
    // end at 0.5, 1.0 and 1.5 s, and the waits add up to 0.45, 0.55, 1.05 and 1.55 s, just before
    // the first mark and just after each.
    seconds(0.45f);
    EXPECT_TRUE(order.empty());
    seconds(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"arrive"}));
    seconds(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"arrive", "stayed"}));
    seconds(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"arrive", "stayed", "back"}));
    // The request has a building id but no text, and the notice is still sent. Either one is
    // enough.
    auto tips = eventsOf(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(std::any_cast<mgrGame::CommonParamObjectStruct>(tips[0].payload).paramInt1, 8002);
}

TEST_F(StageWorld, FollowTargetIsFollowedDuringTheStayOnly) {
    makeStage({0, 0, -1.5f});
    mgrGame::bPlayerTouchStarted = true;
    engine::GameObject* target = engine::GameObject::create("worker");
    target->transform().setPosition({2, 0, -2});
    mgrGame::addForceCameraMoveToTarget({}, target, 2, nullptr, nullptr, nullptr, 0.5f, "", 0);
    seconds(0.55f);
    EXPECT_EQ(stage->forceCameraFollowTarget.get(), target);
    // The object moves 0.5 after the camera has arrived. The camera follows smoothly and lags
    // behind, so the check asks for more than 2.2 rather than the full 2.5. Following ends with
    // the 2 s stay, at about 2.5 s.
    target->transform().setPosition({2.5f, 0, -2});
    seconds(1.0f);
    EXPECT_GT(camT().position().x, 2.2f);  // smooth-damped toward the moving object
    seconds(1.0f);
    EXPECT_EQ(stage->forceCameraFollowTarget.get(), nullptr);
}

TEST_F(StageWorld, FollowObjectGoneBeforeArrivalKeepsTheStartPosition) {
    makeStage({0, 0, -1.5f});
    mgrGame::bPlayerTouchStarted = true;
    engine::GameObject* target = engine::GameObject::create("enemy");
    target->transform().setPosition({1, 0, 1});
    mgrGame::addForceCameraMoveToTarget({}, target, 1.6f, nullptr, nullptr, nullptr, 0.5f, "", 0);
    // The object is destroyed before the camera sets off, yet the camera still reaches 1, 0, 1.
    // Its position was therefore stored with the request, and the zero vector passed as target is
    // not used.
    engine::destroy(target);
    seconds(0.6f);
    EXPECT_EQ(stage->forceCameraFollowTarget.get(), nullptr);
    EXPECT_LT(dist(camT().position(), {1, 0, 1}), 1e-3f);
}

TEST_F(StageWorld, NoWordTipForAnEmptyTextAndBuildingZero) {
    makeStage();
    mgrGame::bPlayerTouchStarted = true;
    watch({BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE});
    mgrGame::addForceCameraMoveToTarget({1, 0, 0}, nullptr, 0, nullptr, nullptr, nullptr, 0, "", 0);
    // Three seconds cover the full course of 0.5 s out, 1 s stay and 0.5 s back, so a late notice
    // would be caught too.
    seconds(3);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE).empty());
    EXPECT_FALSE(stage->bCameraMovingToForceTarget);
}
