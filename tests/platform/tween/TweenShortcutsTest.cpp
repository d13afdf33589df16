// The per-frame shortcuts of the tween pass give exactly what the general steps give: a
// tween that stays inside one pass of its loop, the turn between two equal rotations, and
// tweens indexed by target only when the index is read.
#include <cstring>
#include <vector>

#include "platform/tween/TweenAll.h"
#include "support/World.h"

using colony::test::World;
using engine::Quaternion;

namespace {

bool sameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// A tween moved by the general steps alone: each move is made as if no pass had been
// reached before.
class Twin : public tween::Tweener {
public:
    using Tweener::Tweener;
    void jumpTo(double pos) {
        loopIndex_ = -1;
        goToHeld(pos);
    }
};

// Each frame, a twin jumped to the same time by the general steps shows the same value,
// bit for bit, as the tween that stays inside its pass.
TEST_F(World, TweenInsideOnePassMatchesTheGeneralSteps) {
    struct Case {
        int loops;
        tween::LoopType type;
        float delay;
        tween::Ease ease;
    };
    const std::vector<Case> cases{
        {1, tween::LoopType::Restart, 0, tween::Ease::OutQuad},
        {3, tween::LoopType::Yoyo, 0, tween::Ease::InOutSine},
        {-1, tween::LoopType::Yoyo, 0.1f, tween::Ease::OutQuad},
        {-1, tween::LoopType::Restart, 0, tween::Ease::Linear},
        {4, tween::LoopType::Restart, 0.05f, tween::Ease::OutBack},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        float run = -1, twin = -1;
        auto make = [](float& out) {
            return std::make_shared<Twin>(0.37f, nullptr, [&out](float e, float) { out = 0.25f + 3.25f * e; });
        };
        auto a = tween::start(make(run));
        auto b = make(twin);  // not started: moved by hand only
        for (tween::Tween* t : {static_cast<tween::Tween*>(a.get()), static_cast<tween::Tween*>(b.get())})
            t->setLoops(cases[c].loops, cases[c].type).setDelay(cases[c].delay).setEase(cases[c].ease);
        int compared = 0;
        for (int f = 0; f < 100 && a->isActive(); ++f) {
            frames(1);
            b->jumpTo(a->elapsed());
            ASSERT_EQ(std::memcmp(&run, &twin, sizeof run), 0) << "frame " << f;
            ++compared;
        }
        EXPECT_GT(compared, 20);
        a->kill();
    }
}

// A flight between equal rotations (the carried stack's, from upright to upright) shows
// what Quaternion::slerp gives at each eased fraction, bit for bit, and ends on its target.
TEST_F(World, TurnBetweenEqualRotationsMatchesTheSlerpEachFrame) {
    // The last is a hair off upright: a turn all the same.
    const std::vector<Quaternion> starts{Quaternion::identity(), Quaternion{-0.0f, 0.0f, -0.0f, 1},
                                         Quaternion::euler(33, 44, 55), Quaternion{0, 0, 0, -1},
                                         Quaternion::euler(0, 0.05f, 0)};
    for (size_t c = 0; c < starts.size(); ++c) {
        SCOPED_TRACE(c);
        auto* go = engine::GameObject::create("stack");
        auto& t = go->transform();
        t.setLocalRotation(starts[c]);
        const Quaternion from = t.localRotation();
        // -0 and +0: equal values, other bits.
        const Quaternion to = c == 1 || c == 4 ? Quaternion::identity() : from;
        auto tw = tween::localRotateQuaternion(t, to, 0.3f);
        tw->setEase(c == 2 ? tween::Ease::InBack : tween::Ease::OutQuad);  // InBack dips below 0 first
        int checked = 0;
        tw->onUpdate([&] {
            const float raw = static_cast<float>(tw->elapsed() / tw->duration());
            if (raw >= 1) return;
            engine::Transform& probe = engine::GameObject::create("probe")->transform();
            probe.setLocalRotation(Quaternion::slerp(from, to, tween::evaluate(tw->ease(), raw)));
            EXPECT_TRUE(sameBits(t.localRotation(), probe.localRotation())) << "at " << raw;
            ++checked;
        });
        frames(30);
        EXPECT_GT(checked, 10);
        EXPECT_TRUE(sameBits(t.localRotation(), [&] {
            engine::Transform& probe = engine::GameObject::create("end")->transform();
            probe.setLocalRotation(to);
            return probe.localRotation();
        }()));
    }
}

// Tweens are indexed by target when the index is next read: one made, nested, retargeted
// or killed before any query, or made by a callback during the pass, is answered for as if
// it had been indexed at once.
TEST_F(World, TweensMadeAndChangedBeforeAnyQueryAreFound) {
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    float sink = 0;
    auto idle = [&](float s) { return tween::value(0, 1, s, [&sink](float v) { sink = v; }); };
    // Retargeted before the first query: only the last target counts.
    auto moved = idle(1);
    moved->setTarget(&a);
    moved->setTarget(&b);
    // Nested at once in a sequence that is older (already indexed) and in a new one.
    auto old = tween::sequence();
    old->appendInterval(2);
    EXPECT_FALSE(tween::isTweening(&c));  // old is indexed here
    auto late = idle(1);
    late->setTarget(&c);
    old->append(late);
    auto fresh = tween::sequence();
    auto inner = idle(1);
    inner->setTarget(&d);
    fresh->append(inner);
    // Made and killed before any query.
    auto gone = idle(1);
    gone->setTarget(&e);
    gone->kill();
    EXPECT_FALSE(tween::isTweening(&a));
    EXPECT_TRUE(tween::isTweening(&b));
    EXPECT_FALSE(tween::isTweening(&e));
    EXPECT_EQ(tween::kill(&e), 0);
    frames(1);
    EXPECT_TRUE(tween::isTweening(&d));
    EXPECT_EQ(tween::kill(&c), 1);  // through the old sequence
    EXPECT_FALSE(late->isActive());
    EXPECT_TRUE(old->isActive());
    // Made by a callback during the pass, asked for in the same pass and after it.
    int madeInPass = 0;
    bool seenInPass = false;
    auto maker = idle(0.01f);
    maker->onComplete([&] {
        auto t = idle(1);
        t->setTarget(&madeInPass);
        seenInPass = tween::isTweening(&madeInPass);
    });
    frames(2);
    EXPECT_TRUE(seenInPass);
    EXPECT_TRUE(tween::isTweening(&madeInPass));
    EXPECT_EQ(tween::kill(&madeInPass), 1);
    EXPECT_EQ(tween::kill(&d), 1);
    EXPECT_EQ(tween::kill(&b), 1);
    frames(1);
    EXPECT_FALSE(tween::isTweening(&d));
}

// Targets whose tweens ended keep their (empty) entries until the empty ones are swept:
// rounds of thousands of short flights over fresh targets, around a few long ones, leave
// every answer as it should be, before and after the sweeps.
TEST_F(World, TargetsWithEndedTweensAreForgottenAcrossSweeps) {
    float sink = 0;
    auto idle = [&](float s) { return tween::value(0, 1, s, [&sink](float v) { sink = v; }); };
    std::vector<int> longLived(5), shortLived(3000);
    for (auto& k : longLived) idle(100)->setTarget(&k);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (auto& k : shortLived) idle(0.02f)->setTarget(&k);
        EXPECT_TRUE(tween::isTweening(&shortLived[17]));
        frames(3);
        for (size_t i = 0; i < shortLived.size(); i += 97) EXPECT_FALSE(tween::isTweening(&shortLived[i]));
        EXPECT_EQ(tween::kill(&shortLived[5]), 0);
        for (auto& k : longLived) EXPECT_TRUE(tween::isTweening(&k));
    }
    // A target used again after its entry was swept or kept.
    idle(1)->setTarget(&shortLived[0]);
    EXPECT_TRUE(tween::isTweening(&shortLived[0]));
    for (auto& k : longLived) EXPECT_EQ(tween::kill(&k), 1);
    EXPECT_EQ(tween::kill(&shortLived[0]), 1);
    frames(1);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
}
