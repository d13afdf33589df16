/*
 * Runs short scripts against a static event bus and a ring queue: handlers append tags or values
 * to a vector, and the test compares the resulting order. Immediate dispatch runs handlers inside
 * the call, while plain dispatch holds an event until a later Update. An entry belongs to a
 * listener, so several cases steer delivery by removing the listener, turning it invalid or
 * destroying it, sometimes while a walk over the entries is still under way. The queue cases need
 * no fixture and check growth, order and the answers of an empty queue.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/BASE_MSG.h"
#include "framework/core/GQueue.h"
#include "framework/core/MavEventDispatcher.h"
#include "support/World.h"

namespace {

using colony::test::World;
using Bus = MavEventDispatcher;

struct Listener : IEventListener {
    bool valid = true;
    bool isListenerValid() override { return valid; }
};

class EventBus : public World {
protected:
    // Tests clear this between phases, so a comparison covers only the deliveries made since then.
    std::vector<std::string> calls;
    // The returned lambda owns a copy of the tag but holds the fixture by pointer, so it may run
    // only while the test object lives. It ignores the payload and can therefore serve any event
    // id.
    auto note(std::string tag) {
        return [this, tag](const std::any&) { calls.push_back(tag); };
    }
};

TEST_F(EventBus, DuplicateRegistrationIsCalledTwiceAndRemoveMarksOnlyTheFirst) {
    Listener a;
    Bus::RegisterEvent("E", &a, note("a1"));
    Bus::RegisterEvent("E", &a, note("a2"));
    Bus::DispatchEventImm("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));

    calls.clear();
    // The call names no id and no handler, so it cannot pick between a1 and a2: it stops the
    // earlier entry, and a2 still answers the next dispatch.
    Bus::RemoveEvent(&a);
    Bus::DispatchEventImm("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
    // The stopped entry is unlinked by that delivery; the duplicate stays until invalid.
    EXPECT_EQ(Bus::dispatcher().entryCount("E"), 1u);

    calls.clear();
    // No remove call is needed: the delivery that meets an entry whose listener answers false
    // unlinks it, which takes the count from 1 to 0.
    a.valid = false;
    Bus::DispatchEventImm("E");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Bus::dispatcher().entryCount("E"), 0u);
    EXPECT_TRUE(Bus::dispatcher().hasList("E"));  // lists stay once created
}

TEST_F(EventBus, RemoveMarksFirstEntryInEveryIdAndLeavesOtherListeners) {
    Listener a, b;
    Bus::RegisterEvent("X", &b, note("bx"));
    Bus::RegisterEvent("X", &a, note("ax"));
    Bus::RegisterEvent("Y", &a, note("ay"));
    // "First" means the listener's first entry within an id, not the head of the list: in X the
    // entry for a stands behind the one for b, and it is still the one that stops.
    Bus::RemoveEvent(&a);
    Bus::DispatchEventImm("X");
    Bus::DispatchEventImm("Y");
    EXPECT_EQ(calls, (std::vector<std::string>{"bx"}));
}

TEST_F(EventBus, EntryRegisteredDuringDeliveryReceivesTheSameEvent) {
    Listener a;
    Bus::RegisterEvent("E", &a, [&](const std::any&) {
        calls.push_back("first");
        // The size is 1 only on the first run, so a single late entry is added. It lands behind
        // the running one, where the same walk still reaches it.
        if (calls.size() == 1) Bus::RegisterEvent("E", &a, note("late"));
    });
    Bus::DispatchEventImm("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventBus, EntryTurnedInvalidOrDestroyedIsNeverCalledAgain) {
    Listener a;
    auto b = std::make_unique<Listener>();
    // a's handler invalidates b before the walk reaches b's entry.
    Bus::RegisterEvent("E", &a, [&](const std::any&) {
        calls.push_back("a");
        b->valid = false;
    });
    Bus::RegisterEvent("E", b.get(), note("b"));
    Bus::DispatchEventImm("E");
    b->valid = true;  // too late: the entry is already unlinked
    Bus::DispatchEventImm("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));

    // A destroyed listener is skipped without being asked.
    calls.clear();
    auto c = std::make_unique<Listener>();
    Bus::RegisterEvent("F", c.get(), note("c"));
    c.reset();
    Bus::DispatchEventImm("F");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, ThrowingHandlerEndsOnlyThatEventsDelivery) {
    Listener a;
    Bus::RegisterEvent("E", &a, note("before"));
    Bus::RegisterEvent("E", &a, [](const std::any&) { throw std::runtime_error("boom in handler"); });
    Bus::RegisterEvent("E", &a, note("after"));
    Bus::RegisterEvent("N", &a, note("next"));
    // Both events are queued before the pump, so the result shows how far the throw reaches: E
    // loses its "after" entry, N still gets its turn, and Update returns normally with the
    // exception text in the log.
    Bus::DispatchEvent("E");
    Bus::DispatchEvent("N");
    Bus::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "next"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "boom in handler"));

    // An entry without a handler behaves as a throwing one.
    calls.clear();
    // The empty handler is registered first, so the silence of "g" shows that delivery ended
    // there.
    Bus::RegisterEvent("G", &a, Bus::IEventHander{});
    Bus::RegisterEvent("G", &a, note("g"));
    Bus::DispatchEventImm("G");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, QueuedEventsArriveInOrderAtTheNextPumpOnly) {
    Listener a;
    std::vector<int> got;
    Bus::RegisterEvent<int>("Q", &a, [&](const int& v) { got.push_back(v); });
    for (int i = 0; i < 200; ++i) Bus::DispatchEvent("Q", i);
    EXPECT_TRUE(got.empty());
    // One Update drains the whole backlog instead of handing out one event per call.
    Bus::Update();
    ASSERT_EQ(got.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(got[i], i);
}

TEST_F(EventBus, EventQueuedDuringPumpWaitsForNextPump) {
    Listener a;
    Bus::RegisterEvent("A", &a, [&](const std::any&) {
        calls.push_back("A");
        // B joins the queue while it is being pumped, so the first Update leaves it for the
        // second. C is immediate and runs nested inside this handler, which gives A, C and only
        // then B.
        Bus::DispatchEvent("B");
        Bus::DispatchEventImm("C");
    });
    Bus::RegisterEvent("B", &a, note("B"));
    Bus::RegisterEvent("C", &a, note("C"));
    Bus::DispatchEvent("A");
    Bus::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    Bus::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(EventBus, OddConstantValuesRouteToTheirTargets) {
    // The constant's value, not its name, is the routing key. Changing a value to match its name
    // would cut off listeners registered under the literal text, as the registration below is.
    EXPECT_EQ(std::string_view(BASE_MSG::ADV_NATIVE_BANNER), "ADV_CLOSE_NATIVE_BANNER");
    EXPECT_EQ(std::string_view(BASE_MSG::SYS_RIGHT_MOUSE_UP), "SYS_MOUSE_UP");
    EXPECT_EQ(std::string_view(BASE_MSG::USING_SKIN_CHANGED), "UNLOCK_SKIN");
    EXPECT_EQ(std::string_view(BASE_MSG::MSG_UNLOCK_DOG1), std::string_view(BASE_MSG::MSG_UNLOCKED_DOG));
    EXPECT_EQ(std::string_view(BASE_MSG::MSG_QUENE_DELIVERY_LVUP_SUCCESSED), "MSG_QUENE_DELIVERY_LVUP_SUCCESSED");

    Bus::RegisterCommonEvent("ADV_CLOSE_NATIVE_BANNER", [&] { calls.push_back("closed"); });
    Bus::DispatchEventImm(BASE_MSG::ADV_NATIVE_BANNER);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
}

TEST_F(EventBus, TypedHandlerSkipsPayloadOfAnotherType) {
    Listener a;
    std::vector<std::string> texts;
    Bus::RegisterEvent<std::string>("T", &a, [&](const std::string& s) { texts.push_back(s); });
    Bus::RegisterEvent("T", &a, note("untyped"));
    Bus::DispatchEventImm("T", "PanelGame");  // a C string arrives as std::string
    Bus::DispatchEventImm("T", 42);
    Bus::DispatchEventImm("T");
    EXPECT_EQ(texts, (std::vector<std::string>{"PanelGame"}));
    EXPECT_EQ(calls.size(), 3u);  // the others still run
    // The int 42 and the missing payload each cost the string handler one logged skip, while the
    // untyped entry ran for all three dispatches.
    EXPECT_EQ(log->count("handler skipped"), 2);

    // Pointer payloads: null reaches a pointer handler as nullptr.
    struct Rec {
        int v = 7;
    } rec;
    std::vector<int> seen;
    // A missing payload does not skip a pointer handler as it skips the string handler above: the
    // handler runs with null, which is recorded as -1.
    Bus::RegisterEvent<Rec*>("P", &a, [&](Rec* const& r) { seen.push_back(r ? r->v : -1); });
    Bus::DispatchEventImm("P", &rec);
    Bus::DispatchEventImm("P");
    EXPECT_EQ(seen, (std::vector<int>{7, -1}));
}

TEST_F(EventBus, NestedDeliveryOfSameIdKeepsTheOuterWalkIntact) {
    Listener a, b;
    int depth = 0;
    Bus::RegisterEvent("R", &a, [&](const std::any&) {
        calls.push_back("a" + std::to_string(depth));
        // The outer run logs a0 and dispatches R again; the inner walk logs a1 and tail, then the
        // outer walk resumes and reaches its own tail. The increment happens before the nested
        // dispatch, so the inner run does not start a third walk.
        if (depth++ == 0) {
            Bus::RemoveEvent(&b);  // marked during the outer walk, skipped by both walks
            Bus::DispatchEventImm("R");
        }
    });
    Bus::RegisterEvent("R", &b, note("b"));
    Bus::RegisterEvent("R", &a, note("tail"));
    Bus::DispatchEventImm("R");
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "tail", "tail"}));
    // The two entries of a remain; the marked one of b is gone once both walks are over.
    EXPECT_EQ(Bus::dispatcher().entryCount("R"), 2u);
}

TEST(GQueueTest, GrowsByHalfBeforeFillingAndKeepsOrderAcrossWrap) {
    GQueue<int> q;
    EXPECT_EQ(q.max(), 128);
    // Wrap the ring first, so growth copies a split range.
    for (int i = 0; i < 100; ++i) q.enqueue(-1);
    for (int i = 0; i < 100; ++i) q.dequeue();
    // The 100 additions and removals moved the start of the ring to slot 100 of 128, so these
    // values run past its end and continue from slot 0.
    for (int i = 0; i < 127; ++i) q.enqueue(i);
    EXPECT_EQ(q.max(), 128);
    // The 128th value would fill the ring, so capacity grows by half beforehand, from 128 to 192.
    // Approaching 192 grows it once more, to 288.
    q.enqueue(127);
    EXPECT_EQ(q.max(), 192);
    for (int i = 128; i < 200; ++i) q.enqueue(i);
    EXPECT_EQ(q.max(), 288);
    EXPECT_EQ(q.size(), 200);
    EXPECT_EQ(q.indexOf(150), 150);
    // A value that is not queued also answers 0, so a result of 0 alone does not prove that the
    // value is at the front.
    EXPECT_EQ(q.indexOf(200), 0);
    EXPECT_EQ(q.peek(), 0);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(q.dequeue(), i);
    EXPECT_EQ(q.dequeue(), 0);  // empty: the default value
}

TEST(GQueueTest, FixedCapacityRefusesWhenFullAndTinyQueuesStillGrow) {
    // Without the growth flag the capacity stays at two: the third enqueue answers false and
    // leaves "a" at the front.
    GQueue<std::string> fixed(2);
    EXPECT_TRUE(fixed.enqueue("a"));
    EXPECT_TRUE(fixed.enqueue("b"));
    EXPECT_FALSE(fixed.enqueue("c"));
    EXPECT_EQ(fixed.dequeue(), "a");
    fixed.clear();
    EXPECT_EQ(fixed.size(), 0);
    EXPECT_EQ(fixed.peek(), "");

    // Half of 1 rounds down to 0, so growing by half alone would never add a slot; five accepted
    // values show that growth always makes room, even from capacity 1.
    GQueue<int> tiny(1, true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tiny.enqueue(i));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tiny.dequeue(), i);
}

}  // namespace
