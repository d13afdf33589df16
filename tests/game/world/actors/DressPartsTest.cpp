// The main ant's dress parts: the shoes that follow the move-speed level, the vehicle's
// one effect timer, and the camera follow's approach.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/ManagerWorld.h"
#include "game/state/mgrMainRole.h"
#include "game/world/actors/DressParts.h"

namespace colony::test {
namespace {

class DressPartsTest : public ManagerWorld {
protected:
    void SetUp() override {
        ManagerWorld::SetUp();
        std::string rows;
        for (int lv = 0; lv <= 6; ++lv)
            rows += std::string(lv ? "," : "") + "\"" + std::to_string(200 + lv) + R"(": {"id": ")" +
                    std::to_string(200 + lv) + R"(", "propertyType": 2, "level": )" + std::to_string(lv) +
                    R"(, "targetValue": 0})";
        withTables(R"({"main_role_property_level_db": {)" + rows + "}}");
        start([](engine::GameObject* o) { o->addComponent<mgrMainRole>(); }, true);
    }
};

TEST_F(DressPartsTest, ShoesFollowTheMoveSpeedLevel) {
    auto* body = engine::GameObject::create("body");
    auto* shoes = body->addComponent<SkinShoeControlScript>();
    engine::Ref<engine::GameObject>* slots[] = {&shoes->shoeObject1, &shoes->shoeObject2, &shoes->shoeObject3,
                                                &shoes->shoeObject4, &shoes->shoeObject5, &shoes->shoeObject6};
    std::vector<engine::GameObject*> objs;
    for (int i = 0; i < 6; ++i) {
        objs.push_back(engine::GameObject::create("shoe" + std::to_string(i + 1), body));
        *slots[i] = engine::Ref<engine::GameObject>(objs.back());
    }
    frames(1);
    for (int level : {0, 3, 6}) {
        mgrMainRole::currSaveInfo.mainRolePropertyId2LevelDict["2"] = level;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED);
        frames(2);
        std::string shown;
        for (auto* o : objs) shown += o->activeSelf() ? '1' : '0';
        EXPECT_EQ(shown, std::string(static_cast<size_t>(level), '1') + std::string(static_cast<size_t>(6 - level), '0'))
            << "level " << level;
    }
}

// However often the vehicle shows its effects, one timer drives the happy effect, and
// stopping it ends the effect for good.
TEST_F(DressPartsTest, OneDriveTimerShowsTheHappyEffectForThreeSecondsAtATime) {
    auto* vehicle = engine::GameObject::create("vehicle");
    auto* trail = engine::GameObject::create("trail", vehicle);
    auto* happy = engine::GameObject::create("happy", vehicle);
    trail->setActive(false);
    happy->setActive(false);
    auto* drive = vehicle->addComponent<baseDriveScript>();
    drive->moveTrialEff = engine::Ref<engine::GameObject>(trail);
    drive->roleHappyEff = engine::Ref<engine::GameObject>(happy);

    drive->showRoleEff();
    const std::string uid = drive->currTimerUid;
    ASSERT_FALSE(uid.empty());
    drive->showRoleEff();
    EXPECT_EQ(drive->currTimerUid, uid);
    EXPECT_TRUE(trail->activeSelf());

    // The effect's switches, in seconds after the first show: on at once and then every 9 s,
    // each time for 3 s.
    std::vector<std::pair<bool, float>> switches;
    bool shown = happy->activeSelf();
    for (int i = 1; i <= 60 * 21; ++i) {
        frames(1);
        if (happy->activeSelf() == shown) continue;
        shown = happy->activeSelf();
        switches.emplace_back(shown, static_cast<float>(i) / 60);
    }
    const std::vector<std::pair<bool, float>> expected{{true, 0}, {false, 3}, {true, 9}, {false, 12}, {true, 18}};
    ASSERT_EQ(switches.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(switches[k].first, expected[k].first) << k;
        EXPECT_NEAR(switches[k].second, expected[k].second, 0.1f) << (expected[k].first ? "on" : "off") << " #" << k;
    }

    drive->stopTimer();
    seconds(3.5f);
    EXPECT_FALSE(happy->activeSelf());
    bool shownAfterStop = false;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        shownAfterStop = shownAfterStop || happy->activeSelf();
    }
    EXPECT_FALSE(shownAfterStop) << "a second timer still drives the effect";
}

// The follower takes the pose dis behind the target along euler, moved by offset, by the
// fraction lerp each frame: all of it at 1, half of it at 0.5.
TEST_F(DressPartsTest, CameraFollowApproachesByItsLerp) {
    auto* target = engine::GameObject::create("target");
    target->transform().setPosition({2, 1, 3});
    for (float lerp : {1.0f, 0.5f}) {
        auto* cam = engine::GameObject::create("cam");
        cam->transform().setPosition({0, 0, 0});
        auto* follow = cam->addComponent<CameraFollow>();
        follow->target = engine::Ref<engine::GameObject>(target);
        follow->dis = 4;
        follow->offset = {0, 1, 0};
        follow->lerp = lerp;
        frames(1);
        // euler 0: forward is +z, so the pose is 4 behind on z and 1 up.
        const engine::Vector3 pose{2, 2, -1};
        const engine::Vector3 at = cam->transform().position();
        EXPECT_NEAR(at.x, pose.x * lerp, 1e-4f) << lerp;
        EXPECT_NEAR(at.y, pose.y * lerp, 1e-4f) << lerp;
        EXPECT_NEAR(at.z, pose.z * lerp, 1e-4f) << lerp;
        engine::destroy(cam);
        frames(1);
    }
}

}  // namespace
}  // namespace colony::test
