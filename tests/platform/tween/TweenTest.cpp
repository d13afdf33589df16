/*
 * Runs tweens in a simulated world and checks the values they set, the callbacks they fire and
 * when they end. A test starts tweens, which the manager advances on each frame, then steps time
 * with frames or seconds and reads the target. Sequences take tweens over from the manager and
 * drive them on their own timeline. Many checks count frames of 1/60 s, so a different default
 * step would shift their sample indices and time windows.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/tween/TweenAll.h"
#include "platform/ui/UI.h"
#include "support/World.h"

using colony::test::World;

// Two equal tweens differ just in which clock they follow. With the scale at 0, one second of
// frames finishes the unscaled one and leaves the other at its start, still active; it finishes
// once the scale is back at 1.
TEST_F(World, TimeScaleZeroStopsOnlyTweensOnGameTime) {
    float scaled = 0, real = 0;
    auto a = tween::value(0, 1, 0.5f, [&](float v) { scaled = v; });
    auto b = tween::value(0, 1, 0.5f, [&](float v) { real = v; });
    b->setIgnoreTimeScale();
    engine::Time::setTimeScale(0);
    seconds(1);
    EXPECT_EQ(scaled, 0);
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(real, 1);
    EXPECT_FALSE(b->isActive());  // completed and killed
    engine::Time::setTimeScale(1);
    seconds(1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(World, JumpEndsExactlyOnItsTarget) {
    auto* go = engine::GameObject::create("ant");
    go->transform().setPosition({1, 0, 2});
    engine::Vector3 end{4.3f, 0.25f, -7.1f};
    auto j = tween::jump(go->transform(), end, 2, 1, 0.2f);
    float highest = 0;
    j->onUpdate([&] { highest = std::max(highest, go->transform().position().y); });
    seconds(0.5f);
    EXPECT_EQ(go->transform().position(), end);
    // The height is sampled once per frame and may miss the peak, so the bound stays below the
    // jump power of 2.
    EXPECT_GT(highest, 1.5f);  // it went up on the way
    // Two hops come down to the straight line halfway.
    go->transform().setLocalPosition({0, 0, 0});
    // Entry i is the height after i + 1 frames, so index 29 is 30/60 of the way. This holds
    // because the ease is linear; the default ease would shift the hops in time.
    std::vector<float> ys;
    auto j2 = tween::localJump(go->transform(), {10, 0, 0}, 1, 2, 1);
    j2->setEase(tween::Ease::Linear);
    j2->onUpdate([&] { ys.push_back(go->transform().localPosition().y); });
    seconds(1.5f);
    ASSERT_GE(ys.size(), 60u);
    EXPECT_NEAR(ys[29], 0, 0.01f);  // t = 0.5
    EXPECT_NEAR(ys[14], 1, 0.01f);  // t = 0.25, top of the first hop
    EXPECT_EQ(go->transform().localPosition(), (engine::Vector3{10, 0, 0}));
}

TEST_F(World, SequenceWithJoinAndCallbacksRunsInOrder) {
    // Hides the fixture's own log inside this test.
    std::vector<std::string> log;
    float a = 0, b = 0, c = 0;
    auto s = tween::sequence();
    auto ta = tween::value(0, 1, 0.5f, [&](float v) { a = v; });
    auto tb = tween::value(0, 1, 0.25f, [&](float v) { b = v; });
    auto tc = tween::value(0, 1, 0.5f, [&](float v) { c = v; });
    ta->onComplete([&] { log.push_back("a"); });
    tb->onComplete([&] { log.push_back("b"); });
    tc->onComplete([&] { log.push_back("c"); });
    // The join starts together with the tween appended before it, so b runs from 0 to 0.25 while a
    // runs from 0 to 0.5. The callback lands at 0.5, where c has not moved yet and reads 0.
    s->append(ta).join(tb).appendCallback([&] { log.push_back("call@0.5(c=" + std::to_string(static_cast<int>(c)) + ")"); });
    // The callback is added last but placed at time 0, so it runs first. The second append starts
    // at 0.5 and brings the duration to 1.0.
    s->append(tc).insertCallback(0, [&] { log.push_back("start"); });
    s->onComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s->duration(), 1.0f);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 1u);  // nested tweens left the manager

    seconds(0.3f);
    EXPECT_EQ(b, 1);
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 1);
    EXPECT_EQ(c, 0);  // not reached: nothing applied yet
    seconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "b", "a", "call@0.5(c=0)", "c", "done"}));
    EXPECT_FALSE(s->isActive());

    // One huge step runs everything in the same order.
    log.clear();
    auto s2 = tween::sequence();
    auto x = tween::value(0, 1, 0.5f, [&](float) {});
    x->onComplete([&] { log.push_back("x"); });
    s2->append(x).appendCallback([&] { log.push_back("cb"); }).appendInterval(0.2f).appendCallback([&] { log.push_back("end"); });
    // One step of 5 s passes the whole 0.7 s timeline, so order has to come from positions in the
    // sequence, not from separate frames.
    host->step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb", "end"}));
}

// A flight sets, bit for bit and frame by frame, what a sequence joining localJump,
// localRotateQuaternion and scale of its duration sets, and completes on the same frame.
TEST_F(World, FlightSetsWhatTheSequenceOfItsThreeTweensSets) {
    // What happens to both targets at frame 4. By then about 0.07 s of the 0.2 s have passed, so
    // it hits them in mid-flight.
    enum class Then { Nothing, KillCompleting, Destroy, StopTimeAndMoveByHand };
    struct Case {
        const char* name;
        engine::Vector3 tilt;  // the start rotation (Euler degrees)
        // A first step of 0.5 s is longer than the whole flight, which then starts and completes
        // in one frame.
        float firstDelta;
        Then then;
    };
    const Case cases[] = {
        {"upright to upright", {0, 0, 0}, engine::Host::kDefaultDelta, Then::Nothing},
        {"tilted to upright", {30, 40, 10}, engine::Host::kDefaultDelta, Then::Nothing},
        {"first frame past the end", {0, 90, 0}, 0.5f, Then::Nothing},
        {"killed with completion", {10, 0, 0}, engine::Host::kDefaultDelta, Then::KillCompleting},
        {"target destroyed", {0, 0, 25}, engine::Host::kDefaultDelta, Then::Destroy},
        {"time stopped and moved by hand", {5, 5, 5}, engine::Host::kDefaultDelta, Then::StopTimeAndMoveByHand},
    };
    const engine::Vector3 to{0, 0.375f, 0};
    const float power = 1.1f, duration = 0.2f;
    // Compares bit patterns because float equality would accept -0 for +0 and hide a difference in
    // the arithmetic.
    auto bits = [](const engine::Transform& t) {
        const engine::Vector3 p = t.localPosition(), s = t.localScale();
        const engine::Quaternion q = t.localRotation();
        const float v[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
        std::array<uint32_t, 10> out{};
        std::memcpy(out.data(), v, sizeof v);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* anchor = engine::GameObject::create("anchor");
        // The parent is off the origin, so local and world positions differ and mixing them up
        // would show.
        anchor->transform().setPosition({1, 2, 3});
        engine::Transform* tr[2];
        int completedAt[2] = {-1, -1}, completions[2] = {0, 0};
        int frame = 0;
        for (int k = 0; k < 2; ++k) {
            auto* go = engine::GameObject::create("food", anchor);
            tr[k] = &go->transform();
            tr[k]->setLocalPosition({0.3f, -1.7f, 2.9f});
            tr[k]->setLocalRotation(engine::Quaternion::euler(c.tilt));
            tr[k]->setLocalScale({0.8f, 0.8f, 0.8f});
        }
        auto seq = tween::sequence();
        // With a target of its own, the sequence is killed as a whole and counted once. That makes
        // the kill below return 1 for both sides.
        seq->setTarget(tr[0], tr[0]->gameObject()->lifeToken());
        seq->append(tween::localJump(*tr[0], to, power, 1, duration));
        seq->join(tween::localRotateQuaternion(*tr[0], engine::Quaternion::identity(), duration));
        seq->join(tween::scale(*tr[0], engine::Vector3::one(), duration));
        auto flight =
            tween::localFlight(*tr[1], to, power, 1, engine::Quaternion::identity(), engine::Vector3::one(), duration);
        for (int k = 0; k < 2; ++k) {
            tween::Tween& t = k == 0 ? static_cast<tween::Tween&>(*seq) : *flight;
            // The index is copied because it changes with the loop, while the frame counter is
            // taken by reference so that the callback records the frame in which it fires.
            t.onComplete([&, k] {
                ++completions[k];
                completedAt[k] = frame;
            });
        }
        bool alive = true;
        for (frame = 0; frame < 30; ++frame) {
            if (frame == 4 && c.then == Then::KillCompleting) {
                for (auto* t : tr) EXPECT_EQ(tween::kill(t, true), 1);
            }
            if (frame == 4 && c.then == Then::Destroy) {
                // The pointers in tr dangle once the objects are freed, so the flag keeps the loop
                // from reading them again.
                for (auto* t : tr) engine::destroy(t->gameObject());
                alive = false;
            }
            if (frame == 4 && c.then == Then::StopTimeAndMoveByHand) {
                engine::Time::setTimeScale(0);
                // With time stopped, neither side may write its target, so the hand-set position
                // stays for frames 4 to 7. From frame 8 both have to continue from their recorded
                // start values, not from {5, 5, 5}, to end on the goal.
                for (auto* t : tr) t->setLocalPosition({5, 5, 5});
            }
            if (frame == 8 && c.then == Then::StopTimeAndMoveByHand) engine::Time::setTimeScale(1);
            // Every third frame after the first lasts 1/45 s, so the match does not depend on a
            // constant step.
            frames(1, frame == 0 ? c.firstDelta : frame % 3 ? engine::Host::kDefaultDelta : 1.0f / 45);
            if (!alive) continue;
            ASSERT_EQ(bits(*tr[0]), bits(*tr[1])) << "frame " << frame;
            // Also shows that both sides leave the manager on the same frame.
            EXPECT_EQ(tween::isTweening(tr[0]), tween::isTweening(tr[1])) << "frame " << frame;
            if (c.then == Then::StopTimeAndMoveByHand && frame >= 4 && frame < 8) {
                EXPECT_EQ(tr[1]->localPosition(), (engine::Vector3{5, 5, 5}));  // no time passed: left alone
            }
        }
        EXPECT_EQ(completions[0], c.then == Then::Destroy ? 0 : 1);
        EXPECT_EQ(completions[1], completions[0]);
        EXPECT_EQ(completedAt[1], completedAt[0]);
        if (alive) {
            EXPECT_EQ(tr[1]->localPosition(), to);
        }
        engine::destroy(anchor);
        // Lets the destruction take effect before the next case creates its objects.
        frames(1);
    }
}

TEST_F(World, TweenOnADestroyedTargetStopsWithoutTouchingIt) {
    auto* go = engine::GameObject::create("food");
    int completes = 0, updates = 0;
    auto t = tween::move(go->transform(), {10, 0, 0}, 1);
    t->onComplete([&] { ++completes; }).onUpdate([&] { ++updates; });
    auto s = tween::sequence();
    // This sequence gets no target of its own, so its nested tween has to notice the destroyed
    // object by itself.
    s->append(tween::scale(go->transform(), 2, 1));
    EXPECT_TRUE(tween::isTweening(&go->transform()));
    frames(10);
    int seen = updates;
    engine::destroy(go);  // freed at the end of this frame; the tween must not touch it
    frames(120);
    EXPECT_EQ(completes, 0);
    // One more update is allowed, for the frame in which the object is destroyed but not yet
    // freed.
    EXPECT_LE(updates, seen + 1);
    EXPECT_FALSE(t->isActive());

    // The same for a disposed UI node.
    auto* node = ui::make<ui::Component>();
    float last = -1;
    auto f = tween::fade(node, 0, 1);
    f->onUpdate([&] { last = node->alpha(); });
    frames(5);
    node->dispose();
    frames(120);  // ASan reports any touch of the freed node
    EXPECT_FALSE(f->isActive());
    // The value -1 would mean that the fade never ran. After 5 of 60 frames the alpha is still
    // above 0, so a positive value shows it ran and was stopped early.
    EXPECT_GT(last, 0);
}

TEST_F(World, LoopsKillCompleteRestartAndAutoKill) {
    float v = 0;
    int steps = 0;
    auto yoyo = tween::value(0, 10, 0.5f, [&](float x) { v = x; });
    yoyo->setEase(tween::Ease::Linear).setLoops(2, tween::LoopType::Yoyo).onStepComplete([&] { ++steps; });
    // Each loop lasts 0.5 s, so this is halfway through the second one, which runs backwards: 10
    // down to 5. An even number of yoyo loops ends on the start value, hence 0 below.
    seconds(0.75f);
    EXPECT_NEAR(v, 5, 0.2f);  // coming back
    seconds(0.5f);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(yoyo->isActive());

    // Endless: never completes.
    int completes = 0;
    auto endless = tween::value(0, 1, 0.1f, [](float) {});
    endless->setLoops(-1).onComplete([&] { ++completes; });
    seconds(2);
    EXPECT_TRUE(endless->isPlaying());
    // Two seconds hold 20 loops of 0.1 s; 19 leaves room for rounding in the summed frame times.
    EXPECT_GE(endless->completedLoops(), 19);
    endless->kill();
    EXPECT_EQ(completes, 0);

    // Kill with completion jumps to the end first; without, it stays.
    float k1 = 0, k2 = 0;
    int done1 = 0, done2 = 0;
    auto t1 = tween::value(0, 5, 1, [&](float x) { k1 = x; });
    auto t2 = tween::value(0, 5, 1, [&](float x) { k2 = x; });
    t1->onComplete([&] { ++done1; });
    t2->onComplete([&] { ++done2; });
    frames(6);
    t1->kill(true);
    t2->kill(false);
    // Taken after the kill, so any later write to k2 would show up as a difference.
    float held = k2;
    frames(60);
    EXPECT_EQ(k1, 5);
    EXPECT_EQ(done1, 1);
    EXPECT_EQ(k2, held);
    EXPECT_EQ(done2, 0);

    // Auto-kill off: stays complete until restarted; pause holds it.
    float r = 0;
    auto keep = tween::value(1, 3, 0.2f, [&](float x) { r = x; });
    keep->setAutoKill(false);
    seconds(0.5f);
    EXPECT_TRUE(keep->isActive());
    EXPECT_TRUE(keep->isComplete());
    EXPECT_EQ(r, 3);
    keep->restart();
    // Checked without a frame in between: restart itself writes the start value. The pause then
    // has to hold it there.
    EXPECT_EQ(r, 1);  // start values back at once
    keep->pause();
    seconds(0.5f);
    EXPECT_EQ(r, 1);
    keep->play();
    seconds(0.5f);
    EXPECT_EQ(r, 3);
}

TEST_F(World, SequenceRestartLoopRewindsAndDelayTakesStartValuesLate) {
    auto* go = engine::GameObject::create("hand");
    auto& tr = go->transform();
    auto s = tween::sequence();
    s->append(tween::localMove(tr, {10, 0, 0}, 0.5f)).append(tween::localMove(tr, {10, 10, 0}, 0.5f));
    s->setLoops(3, tween::LoopType::Restart);
    s->setAutoKill(false);
    // One pass takes 1 s, so this is 0.25 s into the second. The first pass ended at y = 10, so y
    // near 0 shows that the restart put the start position back and did not move on from the end.
    seconds(1.25f);
    // Second pass, first move again from the origin.
    EXPECT_NEAR(tr.localPosition().y, 0, 1e-4);
    EXPECT_GT(tr.localPosition().x, 0);
    EXPECT_LT(tr.localPosition().x, 10);
    // The total of 3.25 s lies past all three passes. Auto-kill is off, so the finished sequence
    // can still be asked whether it is complete.
    seconds(2);
    EXPECT_EQ(tr.localPosition(), (engine::Vector3{10, 10, 0}));
    EXPECT_TRUE(s->isComplete());

    // A delayed tween takes its start value when the delay is over.
    float x = 0;
    auto* n = ui::make<ui::Component>();
    n->setX(0);
    auto d = tween::moveX(n, 100, 0.5f);
    d->setDelay(0.5f).setEase(tween::Ease::Linear);
    seconds(0.25f);
    EXPECT_EQ(n->x(), 0);
    n->setX(50);  // moved meanwhile
    // At 0.75 s the move is 0.25 s into its 0.5 s, halfway from 50 to 100, about 75. Had the start
    // value been taken when the tween was made, x would be near 50, outside the bounds below.
    seconds(0.5f);
    x = n->x();
    EXPECT_GT(x, 60);
    EXPECT_LT(x, 90);
}

TEST_F(World, WholeNumberTweenRoundsEachStepAndEndsExactly) {
    std::vector<int64_t> seen;
    // At this size neighbouring floats lie millions apart, so a tween calculating in float would
    // lose the whole distance of 100.
    const int64_t from = 1000000000000007, to = 1000000000000107;
    auto t = tween::value64(from, to, 1, [&](int64_t v) { seen.push_back(v); });
    t->setEase(tween::Ease::Linear);
    seconds(1.2f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), to);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // At t = 0.5 the value is the nearest whole number to the midpoint.
    EXPECT_EQ(seen[29], from + 50);
}

TEST_F(World, PerTargetQueriesAndKills) {
    auto* go = engine::GameObject::create("pop");
    auto* node = ui::make<ui::Component>();
    auto s = tween::sequence();
    s->append(tween::scale(node, 2, 1));
    tween::rotate(go->transform(), {0, 90, 0}, 1);
    EXPECT_TRUE(tween::isTweening(node));
    EXPECT_TRUE(tween::isTweening(&go->transform()));
    // The key is the address given as target, here the transform; its game object is a different
    // key.
    EXPECT_FALSE(tween::isTweening(go));
    // The sequence has no target, so the kill reaches the nested tween alone. No frame has run
    // yet, which is why the scale is still 1 after 30 frames.
    EXPECT_EQ(tween::kill(node), 1);  // the nested tween
    EXPECT_FALSE(tween::isTweening(node));
    frames(30);
    EXPECT_EQ(node->scaleX(), 1);
    // The rotation is halfway by now; killing with completion first moves it to its end value.
    EXPECT_EQ(tween::kill(&go->transform(), true), 1);
    EXPECT_TRUE(go->transform().rotation() == engine::Quaternion::euler(0, 90, 0));
    tween::setCapacity(1250, 312);
    EXPECT_EQ(tween::Tweens::inst().tweenCapacity(), 1250);
    EXPECT_EQ(tween::Tweens::inst().sequenceCapacity(), 312);
}

TEST_F(World, RotationModesTransformsAndNodeProperties) {
    auto* go = engine::GameObject::create("ring");
    auto& tr = go->transform();
    // In this mode 720 degrees stays two real turns. Taken the short way it would be no turn at
    // all, and the check at a quarter of the time would fail.
    auto spin = tween::localRotate(tr, {0, 720, 0}, 1, tween::RotateMode::FastBeyond360);
    spin->setEase(tween::Ease::Linear);
    seconds(0.25f);
    // Two turns: a quarter of the time is half a turn.
    EXPECT_NEAR(tr.forward().z, -1, 1e-3);
    seconds(1);
    EXPECT_TRUE(tr.localRotation() == engine::Quaternion::identity());

    auto fast = tween::localRotate(tr, {0, 270, 0}, 1);  // the short way: -90
    fast->setEase(tween::Ease::Linear);
    seconds(0.5f);
    // Halfway along the short way is -45 degrees, giving x = -0.707 and z = 0.707. The long way
    // would be at +135 degrees, with both signs reversed.
    EXPECT_NEAR(tr.forward().x, -std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(tr.forward().z, std::sqrt(0.5f), 1e-3);
    seconds(1);

    tr.setLocalScale({1, 1, 1});
    // A punch swings out and comes back, so the test needs both the widest scale on the way and an
    // exact return to the start.
    auto p = tween::punchScale(tr, {0.5f, 0.5f, 0.5f}, 0.5f, 5, 1);
    float widest = 1;
    p->onUpdate([&] { widest = std::max(widest, tr.localScale().x); });
    seconds(1);
    EXPECT_GT(widest, 1.2f);
    EXPECT_EQ(tr.localScale(), (engine::Vector3{1, 1, 1}));

    tr.setLocalPosition({3, 3, 3});
    float moved = 0;
    // As with the punch, the shake has to move the target visibly and still leave it exactly where
    // it began.
    auto sh = tween::shakePosition(tr, 0.5f, 1, 10, 90, false, true);
    sh->onUpdate([&] { moved = std::max(moved, engine::Vector3::distance(tr.localPosition(), {3, 3, 3})); });
    seconds(1);
    EXPECT_GT(moved, 0.1f);
    EXPECT_EQ(tr.localPosition(), (engine::Vector3{3, 3, 3}));

    tr.setPosition({0, 0, 0});
    tween::lookAt(tr, {10, 0, 0}, 0.3f);
    seconds(0.5f);
    EXPECT_NEAR(tr.forward().x, 1, 1e-3);

    auto* n = ui::make<ui::Component>();
    tween::move(n, {30, 40}, 0.2f);
    tween::scale(n, {-1, 2}, 0.2f);
    tween::rotate(n, 45, 0.2f);
    // Starts when the move above has ended at y = 40, then takes y on to 80. Both act on the same
    // node, and x must stay at 30.
    tween::moveY(n, 80, 0.4f)->setDelay(0.2f);
    seconds(1);
    EXPECT_EQ(n->x(), 30);
    EXPECT_EQ(n->y(), 80);
    EXPECT_EQ(n->scaleX(), -1);
    EXPECT_EQ(n->scaleY(), 2);
    EXPECT_EQ(n->rotation(), 45);
}

TEST_F(World, EasesStartAtZeroAndEndAtOne) {
    using tween::Ease;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InSine, Ease::OutSine,
                   Ease::InOutSine, Ease::InBack, Ease::OutBack, Ease::BackOut, Ease::InOutBack, Ease::InBounce,
                   Ease::OutBounce, Ease::OutElastic}) {
        // Exact comparison on purpose: tests above expect targets to be hit exactly, which an ease
        // ending at 0.9999 would break.
        EXPECT_EQ(tween::evaluate(e, 0), 0) << tween::easeName(e);
        EXPECT_EQ(tween::evaluate(e, 1), 1) << tween::easeName(e);
    }
    EXPECT_FLOAT_EQ(tween::evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(tween::evaluate(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(tween::evaluate(Ease::BackOut, 0.7f), tween::evaluate(Ease::OutBack, 0.7f));
    EXPECT_GT(tween::evaluate(Ease::BackOut, 0.7f), 1);  // overshoots
    // The first bounce touches the end value at 1/2.75 of the time, long before the tween is over.
    EXPECT_NEAR(tween::evaluate(Ease::OutBounce, 1 / 2.75f), 1, 1e-5);
    EXPECT_EQ(tween::Ease::OutQuad, tween::kDefaultEase);
}

TEST_F(World, ThrowingTweenCallbackIsLogged) {
    int after = 0;
    tween::value(0, 1, 0.1f, [](float) {})->onComplete([] { throw std::runtime_error("bad end"); });
    // Started after the throwing tween and due at the same time. A count of 1 shows that the
    // exception did not stop the remaining tweens from being advanced.
    tween::value(0, 1, 0.1f, [](float) {})->onComplete([&] { ++after; });
    seconds(0.5f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "bad end"));
}
