/*
 * Checks how a navigation agent moves its object when the world has no navigation surface, so that
 * paths are straight lines. A test places an agent, gives it a destination and then steps frames,
 * since movement happens in frames and not in the call that sets the destination. Position,
 * velocity and path are read between frames. The tests also cover arrival, pausing, disabling and
 * refusal.
 */
#include <nlohmann/json.hpp>

#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {
class Agents : public World {
protected:
    engine::NavAgent* agentAt(Vector3 at, float speed = 5) {
        auto* go = engine::GameObject::create("ant");
        go->transform().setPosition(at);
        // A turn other than zero, so that a test can tell if the agent resets or changes the
        // object's rotation.
        go->transform().setEulerAngles({0, 30, 0});
        auto* a = go->addComponent<engine::NavAgent>();
        a->speed = speed;
        return a;
    }
};
}  // namespace

TEST_F(Agents, WalksStraightOnGameTimeAndStopsOnArrival) {
    auto* agent = agentAt({0, 0, 0});
    auto rot = agent->transform().rotation();
    frames(1);
    ASSERT_TRUE(agent->setDestination({10, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero());  // starts on the next frame

    frames(1);
    // One frame lasts 1/60 s, so speed 5 moves it 5/60, about 0.083 units.
    EXPECT_NEAR(agent->transform().position().x, 5.0f / 60, 1e-4f);
    EXPECT_NEAR(agent->velocity().x, 5.0f, 1e-4f);

    // Time scale 0 holds it where it is, path and velocity kept.
    engine::Time::setTimeScale(0);
    Vector3 held = agent->transform().position();
    frames(30);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_TRUE(agent->hasPath());
    engine::Time::setTimeScale(1);

    // Starts at 1 for the moving frame already run above. The frame of arrival is not counted, and
    // the limit of 1000 ends the loop if the agent never arrives.
    int moving = 1;
    while (agent->hasPath() && moving < 1000) {
        frames(1);
        if (agent->hasPath()) {
            EXPECT_GT(agent->velocity().sqrMagnitude(), 1e-10f);
            ++moving;
        }
    }
    // 10 units at 5 per second: 2 s of moving frames.
    EXPECT_NEAR(moving / 60.0f, 2.0f, 2.0f / 60);
    EXPECT_EQ(agent->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->transform().rotation(), rot);  // the agent never turned its object
}

TEST_F(Agents, StoppingDistanceFromTheTemplate) {
    auto* go = engine::instantiate(nlohmann::json::parse(
        R"({"name": "feeder", "components": [{"type": "NavAgent", "speed": 2, "stoppingDistance": 1.5}]})"));
    auto* agent = go->getComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 2);
    agent->setDestination({0, 0, 4});
    EXPECT_TRUE(host->runUntil([&] { return !agent->hasPath(); }, 600));
    // The target is 4 away and the agent stops 1.5 short, at 2.5. One frame covers 2/60 units, so
    // it may stop up to a step further on.
    EXPECT_NEAR(agent->transform().position().z, 2.5f, 2.0f / 60 + 1e-4f);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
}

TEST_F(Agents, ReEnablingSeatsTheAgentWhereTheObjectStands) {
    auto* agent = agentAt({0, 0, 0});
    agent->setDestination({10, 0, 0});
    frames(5);
    // Disabling drops the path at once, without a frame.
    agent->setEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    agent->transform().setPosition({-3, 0, 2});
    agent->setEnabled(true);
    // Enabling takes the position from the object again. Had the agent kept its old seat, the
    // frames below could pull the object back.
    EXPECT_EQ(agent->seatedAt(), Vector3(-3, 0, 2));
    frames(3);
    EXPECT_EQ(agent->transform().position(), Vector3(-3, 0, 2));  // no old path resumed
    agent->setDestination({-3, 0, 3});
    frames(1);
    EXPECT_NEAR(agent->transform().position().z, 2 + 5.0f / 60, 1e-4f);
}

TEST_F(Agents, RefusesOffTheMeshOrDisabledAndStopsOnRequest) {
    auto* agent = agentAt({0, 0, 0});
    agent->setOnNavMesh(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({1, 0, 0}));
    // Checked before the disabled case below, so the logged error can only come from the refusal
    // off the mesh.
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "NavAgent.setDestination"));
    agent->setOnNavMesh(true);
    agent->setEnabled(false);
    EXPECT_FALSE(agent->setDestination({1, 0, 0}));
    agent->setEnabled(true);

    // Velocity zero and the path cleared stop a moving agent where it is.
    agent->setDestination({10, 0, 0});
    frames(10);
    // Both calls come between frames, and the position read right after them must hold for the
    // next 10 frames.
    agent->setVelocity(Vector3::zero());
    agent->resetPath();
    Vector3 at = agent->transform().position();
    frames(10);
    EXPECT_EQ(agent->transform().position(), at);
    EXPECT_LT(agent->velocity().sqrMagnitude(), 1e-10f);
}
