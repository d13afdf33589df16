/*
 * Drives the UI effects of mgrEffect on plain nodes and reads the outcome from the node's scale,
 * alpha, rotation and position, and from the number of active tweens. The fixture supplies one
 * node under the UI root and a lookup that finds a node's sequence by its id. Pulse, wiggle and
 * badge share one table, so a node holds one of them at a time, while the alpha pulse is kept in a
 * second table. A test starts an effect, lets frames or seconds pass and then checks the values,
 * so the durations are chosen around the effects' timings.
 */
#include <cmath>
#include <string>

#include "framework/core/Tools.h"
#include "game/state/mgrEffect.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "support/World.h"

namespace colony::test {
namespace {

class EffectWorld : public World {
protected:
    void SetUp() override {
        // The base set-up comes first because make() already adds a node to the UI root.
        World::SetUp();
        node = make();
    }
    ui::Component* make() {
        auto* n = ui::make<ui::Component>();
        ui::Root::inst().addChild(n);
        return n;
    }
    // Looks up without inserting, and gives null when the node has no entry. The pointer is
    // borrowed from the table entry, and a non-null result means that an entry exists, not that
    // its sequence still runs.
    static tween::Sequence* running(const mgrEffect::EffectTable& table, ui::Node* n) {
        auto it = table.find(n->id());
        return it == table.end() ? nullptr : it->second.seq.get();
    }
    ui::Component* node = nullptr;
};

TEST_F(EffectWorld, StartingTwiceKeepsOneSequence) {
    mgrEffect::shineKevNode(node);
    // The address is kept just for the comparison below and is not followed, since the second
    // start replaces the entry that held this sequence.
    auto* first = running(mgrEffect::shineKevNodeDict, node);
    mgrEffect::shineKevNode(node);
    auto* second = running(mgrEffect::shineKevNodeDict, node);
    frames(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(mgrEffect::shineKevNodeDict.size(), 1u);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 1u);
}

TEST_F(EffectWorld, ANodeHoldsOneEffectOfTheSharedTable) {
    mgrEffect::shineKevNode(node);
    seconds(0.2f);
    // Caught in mid-pulse, clearly away from 1, so that a reset to the rest scale on replacement
    // would show up below.
    float pulsed = node->scaleX();
    EXPECT_GT(pulsed, 1.05f);
    EXPECT_LT(pulsed, 1.3f);

    // The wiggle replaces the pulse, which stays where it stood.
    mgrEffect::rotateKevNode(node);
    seconds(0.02f);
    EXPECT_FLOAT_EQ(node->scaleX(), pulsed);
    EXPECT_GT(node->rotation(), 0.0f);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 1u);

    // The alpha pulse has its own table and runs alongside.
    mgrEffect::shineKevNodeAlpha(node);
    seconds(0.2f);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 2u);
    EXPECT_GT(node->alpha(), 0.2f);
    EXPECT_LT(node->alpha(), 1.0f);
    // The badge takes the wiggle's place in the shared table, so the count stays at 2 instead of
    // rising to 3, and the alpha entry is untouched.
    mgrEffect::badgeEffectKevNode(node, 0.5f);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 2u);
    EXPECT_TRUE(running(mgrEffect::shineKevNodeAlphaDict, node));
}

TEST_F(EffectWorld, StoppingLeavesTheNodeAtTheValueReached) {
    mgrEffect::shineKevNodeAlpha(node);
    mgrEffect::rotateKevNode(node);
    // Stops both effects in the middle of a swing. The later check that the rotation is not 0
    // keeps the comparison from passing on a node that never moved.
    seconds(0.07f);
    float alpha = node->alpha();
    float rotation = node->rotation();
    mgrEffect::stopShineKevNodeAlpha(node);
    mgrEffect::stopRotateKevNode(node);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(node->alpha(), alpha);
    EXPECT_FLOAT_EQ(node->rotation(), rotation);
    EXPECT_NE(rotation, 0.0f);
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(node));
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
    // Stopping what does not run does nothing.
    mgrEffect::stopShineKevNodeAlpha(node);
    mgrEffect::stopShineKevNode(node);
}

TEST_F(EffectWorld, EffectsStartFromTheirTableValues) {
    // Scale 2 and alpha 0.9 lie far from where the effects begin. After 0.03 s the scale is
    // already below 1.1 and the alpha below 0.4, so the start overwrites the node's values instead
    // of continuing from them.
    node->setScale(2, 2);
    node->setAlpha(0.9f);
    mgrEffect::shineKevNode(node);
    mgrEffect::shineKevNodeAlpha(node);
    seconds(0.03f);
    EXPECT_LT(node->scaleX(), 1.1f);
    EXPECT_GE(node->scaleX(), 1.0f);
    EXPECT_LT(node->alpha(), 0.4f);
}

TEST_F(EffectWorld, LoopingEffectsRepeatAtTheirPeriods) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer and give the effects one
        // signature, although the badge takes an extra argument.
        void (*start)(ui::Node*);
        const mgrEffect::EffectTable* table;
        float period;
    } cases[] = {
        {"rotate", [](ui::Node* n) { mgrEffect::rotateKevNode(n); }, &mgrEffect::shineKevNodeDict, 1.4f},
        {"shine", [](ui::Node* n) { mgrEffect::shineKevNode(n); }, &mgrEffect::shineKevNodeDict, 1.9f},
        {"alpha", [](ui::Node* n) { mgrEffect::shineKevNodeAlpha(n); }, &mgrEffect::shineKevNodeAlphaDict, 1.9f},
        {"badge", [](ui::Node* n) { mgrEffect::badgeEffectKevNode(n, 0.5f); }, &mgrEffect::shineKevNodeDict, 1.5f},
    };
    // Every case gets a new node, so the loops still running from earlier cases do not replace or
    // disturb the one under test.
    for (const auto& c : cases) {
        ui::Component* n = make();
        c.start(n);
        tween::Sequence* seq = running(*c.table, n);
        ASSERT_TRUE(seq) << c.name;
        frames(1);  // the sequence starts on the update after it was made
        // The checks straddle each period. For rotate, 1.35 s gives no finished loop, 1.45 s gives
        // one, and 2.85 s, just past 2 x 1.4, gives two.
        seconds(c.period - 0.05f);
        EXPECT_EQ(seq->completedLoops(), 0) << c.name;
        seconds(0.1f);
        EXPECT_EQ(seq->completedLoops(), 1) << c.name;
        seconds(c.period);
        EXPECT_EQ(seq->completedLoops(), 2) << c.name;
        EXPECT_TRUE(seq->isActive()) << c.name;
    }
}

TEST_F(EffectWorld, ShineOnceCallsBackAfterItsStepsAndCannotBeStopped) {
    mgrEffect::rotateKevNode(node);
    int calls = 0;
    mgrEffect::shineKevNode(node, true, [&] { ++calls; });
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(node));  // the earlier wiggle is gone, the pulse not stored
    frames(1);
    // The one-off pulse has no table entry, so this stop finds nothing to end. The callback that
    // still arrives between 1.5 s and 1.65 s shows that the pulse went on.
    mgrEffect::stopShineKevNode(node);
    seconds(1.5f);
    EXPECT_EQ(calls, 0);
    seconds(0.15f);
    EXPECT_EQ(calls, 1);
    seconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
}

TEST_F(EffectWorld, AFinishedOneOffStaysInTheTableUntilStopped) {
    mgrEffect::shineKevNodeOnce(node, 0.2f);
    seconds(0.3f);
    EXPECT_GT(node->scaleX(), 1.0f);
    seconds(1);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    // No tween is active any more, yet the entry is still there: containKevNodeEffect answers for
    // the tables, not for what is running.
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
    EXPECT_TRUE(mgrEffect::containKevNodeEffect(node));
    mgrEffect::stopShineKevNode(node);
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(node));

    // With true as the last argument the badge runs once. After 1.2 s it is back at scale 1 and
    // rotation 0, and its entry remains like that of the pulse above.
    mgrEffect::badgeEffectKevNode(node, 0, true);
    seconds(1.2f);
    EXPECT_TRUE(mgrEffect::containKevNodeEffect(node));
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->rotation(), 0.0f);
}

TEST_F(EffectWorld, AnEffectOnADisposedNodeEndsQuietly) {
    int calls = 0;
    mgrEffect::shineKevNode(node);
    mgrEffect::shineKevNodeAlpha(node);
    ui::Component* other = make();
    // This pulse is under way when its node is disposed. The counter is shared with the flight
    // requested below, so 0 at the end means that neither callback ran.
    mgrEffect::shineKevNode(other, true, [&] { ++calls; });
    seconds(0.2f);
    node->dispose();
    other->dispose();
    // Calls on a disposed node do nothing.
    mgrEffect::shineKevNode(node);
    mgrEffect::mergeBoughtOneEffect(node, {0, 0}, {10, 10}, 1, [&] { ++calls; });
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(node));
    seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);

    // The entries of the disposed node are dropped; nothing keeps it.
    ui::Component* live = make();
    // One call for the live node goes to each table, a start to the shared one and a stop to the
    // alpha one, before the sizes are read. Only the live node's own entry may then be left.
    mgrEffect::rotateKevNode(live);
    mgrEffect::stopShineKevNodeAlpha(live);
    EXPECT_EQ(mgrEffect::shineKevNodeDict.size(), 1u);
    EXPECT_TRUE(mgrEffect::shineKevNodeAlphaDict.empty());
}

TEST_F(EffectWorld, EffectsStandStillWhileTheGameIsPaused) {
    mgrEffect::rotateKevNode(node);
    seconds(0.07f);
    float r = node->rotation();
    // Time scale 0 stops the wiggle in mid-swing even though a further second is played.
    engine::Time::setTimeScale(0);
    seconds(1);
    EXPECT_FLOAT_EQ(node->rotation(), r);
}

TEST_F(EffectWorld, TheFlightBendsToOneSideAndEndsAtItsTarget) {
    // The control point lies at 0.8 x the distance, c degrees off the straight line,
    // on one side for d <= 50 and on the other above.
    struct Case {
        engine::Vector2 from, to;
    } cases[] = {{{0, 0}, {0, 100}}, {{10, 10}, {210, 10}}, {{0, 0}, {-50, -50}}, {{5, 5}, {5, -95}}};
    for (const auto& c : cases) {
        engine::Vector2 line = c.to - c.from;
        float dist = line.magnitude();
        float sides[2];
        int i = 0;
        for (int32_t d : {50, 51}) {
            engine::Vector2 ctrl = mgrEffect::flightControlPoint(c.from, c.to, 25, d);
            engine::Vector2 arm = ctrl - c.from;
            EXPECT_NEAR(arm.magnitude(), 0.8f * dist, 1e-3f);
            // The dot product of two unit vectors is the cosine of the angle between them, which
            // is turned into degrees for the comparison with 25.
            float cosA = engine::Vector2::dot(arm.normalized(), line.normalized());
            EXPECT_NEAR(std::acos(cosA) * 180 / M_PI, 25.0, 1e-2);
            // The sign of this 2D cross product tells on which side of the line the control point
            // lies, so a negative product of the two signs means opposite sides. For (0,0) to
            // (0,100) the arm is 80 long in both draws.
            sides[i++] = line.x * arm.y - line.y * arm.x;
        }
        EXPECT_LT(sides[0] * sides[1], 0) << "the two draws bend to opposite sides";
    }

    int done = 0;
    mgrEffect::mergeBoughtOneEffect(node, {100, 100}, {400, 700}, 0.5f, [&] { ++done; });
    // The node is put at the start point by the call itself, before any frame has passed.
    EXPECT_FLOAT_EQ(node->x(), 100);
    EXPECT_FLOAT_EQ(node->y(), 100);
    seconds(0.3f);
    EXPECT_EQ(done, 0);
    seconds(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(node->x(), 400);
    EXPECT_FLOAT_EQ(node->y(), 700);
    // Unlike the one-off pulse, a finished flight leaves no table entry behind.
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(node));
}

}  // namespace
}  // namespace colony::test
