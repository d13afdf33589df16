/*
 * Checks how the event bus orders, stops, and removes listeners and how it passes values to and
 * from them. Tests register holders made by rec(), dispatch an event by name and compare the tags
 * gathered in order with the expected sequence. The bus is a shared instance, while the tags
 * belong to the fixture of the running test.
 */
#include <stdexcept>

#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "support/World.h"

namespace {

using colony::test::World;

class EventBus : public World {
protected:
    static MavSDKEventDispatcher& bus() { return MavSDKEventDispatcher::getInstance(); }
    std::vector<std::string> order;
    // Makes a new holder on each call, which matters because the bus spots duplicates by holder.
    // The tag is recorded before extra runs, so a listener that stops the pass or throws still
    // shows up in order.
    MavSDKEventDispatcher::Holder rec(const std::string& tag, std::function<void(MavEvent&)> extra = nullptr) {
        return MavEvent::holder([this, tag, extra](MavEvent& e) {
            order.push_back(tag);
            if (extra) extra(e);
        });
    }
};

TEST_F(EventBus, HigherPrioritiesRunFirstAndEqualOnesInRegistrationOrder) {
    EXPECT_TRUE(bus().addEventListener("/c/share", 1, rec("p1")));
    EXPECT_TRUE(bus().addEventListener("/c/share", 1000, rec("p1000a")));
    EXPECT_TRUE(bus().addEventListener("/c/share", 2, rec("p2")));
    EXPECT_TRUE(bus().addEventListener("/c/share", 1000, rec("p1000b")));
    EXPECT_TRUE(bus().dispatchEvent("/c/share"));
    EXPECT_EQ(order, (std::vector<std::string>{"p1000a", "p1000b", "p2", "p1"}));
    // The result tells whether a listener ran, so a name without listeners gives false.
    EXPECT_FALSE(bus().dispatchEvent("/c/nobody"));
    EXPECT_EQ(&bus(), &MavSDKEventDispatcher::getInstance());
}

TEST_F(EventBus, StopSkipsTheRestAndStillCountsAsRun) {
    bus().addEventListener("e", 1, rec("p1"));
    bus().addEventListener("e", 2, rec("p2"));
    bus().addEventListener("e", 1000, rec("p1000", [](MavEvent& e) { e.stopDispatch(); }));
    EXPECT_TRUE(bus().dispatchEvent("e"));
    EXPECT_EQ(order, std::vector<std::string>{"p1000"});
}

TEST_F(EventBus, OneShotListenerRunsOnceAndLeavesTheTable) {
    bus().addOnceEventListener("/sdk/onGameStart", 1, rec("once"));
    EXPECT_TRUE(bus().dispatchEvent("/sdk/onGameStart"));
    EXPECT_FALSE(bus().hasEvent("/sdk/onGameStart"));
    EXPECT_FALSE(bus().dispatchEvent("/sdk/onGameStart"));
    EXPECT_EQ(order, std::vector<std::string>{"once"});

    // A one-shot listener behind a stop stays for the next pass.
    bus().addEventListener("s", 10, rec("stopper", [](MavEvent& e) { e.stopDispatch(); }));
    bus().addOnceEventListener("s", 1, rec("late"));
    bus().dispatchEvent("s");
    // The stop came before the one-shot listener had its turn. It is removed for having run, not
    // for the event having been dispatched, so both entries remain.
    EXPECT_EQ(bus().listeners("s").size(), 2u);
}

TEST_F(EventBus, RefusesBadPrioritiesAndDuplicateHolders) {
    MavLog::setDebug(true);
    EXPECT_FALSE(bus().addEventListener("e", 0, rec("zero")));
    EXPECT_FALSE(bus().addEventListener("e", -1, rec("neg")));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "事件优先级必须为大于0的整数,e优先级0不符合规范,事件将无法注册。"));
    auto h = rec("h");
    EXPECT_TRUE(bus().addEventListener("e", 1, h));
    // The same holder is refused for the same name even with another priority and as a one-shot;
    // the first registration stands.
    EXPECT_FALSE(bus().addOnceEventListener("e", 5, h));
    EXPECT_TRUE(log->contains("相同事件e，不重复注册"));
    EXPECT_TRUE(bus().addEventListener("other", 1, h)) << "duplicates are per name";
    bus().dispatchEvent("e");
    EXPECT_EQ(order, std::vector<std::string>{"h"});
}

TEST_F(EventBus, ReturnValuesStopUnlessAskedNotTo) {
    // An empty value does not end the pass, and neither does 7 with its flag set to true. The
    // string set without the flag does, so it replaces 7 as the result and the last listener is
    // skipped despite its equal priority.
    bus().addEventListener("q", 3, rec("empty", [](MavEvent& e) { e.setReturnValue(std::any{}); }));
    bus().addEventListener("q", 2, rec("keepGoing", [](MavEvent& e) { e.setReturnValue(7, true); }));
    bus().addEventListener("q", 1, rec("last", [](MavEvent& e) { e.setReturnValue(std::string("final")); }));
    bus().addEventListener("q", 1, rec("never"));
    auto v = bus().dispatchWithReturn("q", std::string("param"));
    EXPECT_EQ(std::any_cast<std::string>(v), "final");
    EXPECT_EQ(order, (std::vector<std::string>{"empty", "keepGoing", "last"}));
    EXPECT_FALSE(bus().dispatchWithReturn("none").has_value());

    std::string seenParam;
    bus().addEventListener("p", 1, rec("p", [&](MavEvent& e) { seenParam = std::any_cast<std::string>(e.param()); }));
    // std::any_cast needs the exact stored type: a bare literal would not be held as std::string
    // and the cast in the listener would throw.
    bus().dispatchEvent("p", std::string("data"));
    EXPECT_EQ(seenParam, "data");
}

TEST_F(EventBus, ListenersMayChangeTheBusDuringAPass) {
    auto added = rec("added");
    // The new listener has priority 1, behind the running one at 5, so the same pass still gets to
    // it.
    bus().addEventListener("m", 5, rec("adder", [&](MavEvent&) { bus().addEventListener("m", 1, added); }));
    bus().dispatchEvent("m");
    EXPECT_EQ(order, (std::vector<std::string>{"adder", "added"})) << "the walk reads the live list";

    order.clear();
    // The listener removes its own event while it runs. Whether "after" still runs is left open
    // here; what counts is that the name stays gone.
    bus().addEventListener("r", 5, rec("remover", [&](MavEvent&) { bus().removeEvent("r"); }));
    bus().addEventListener("r", 1, rec("after"));
    bus().dispatchEvent("r");
    EXPECT_FALSE(bus().hasEvent("r")) << "a removal during the pass is not undone";
}

TEST_F(EventBus, RemovalAndThrowingListeners) {
    auto a = rec("a");
    bus().addEventListener("x", 1, a);
    bus().addEventListener("x", 1, rec("b"));
    auto entries = bus().listeners("x");
    // Removal accepts either an entry from listeners() or the original holder. When the last
    // listener goes, the name goes with it, and removing again returns false.
    EXPECT_TRUE(bus().removeEventListener("x", entries[1]));
    EXPECT_TRUE(bus().removeEventListener("x", a));
    EXPECT_FALSE(bus().hasEvent("x"));
    EXPECT_FALSE(bus().removeEventListener("x", a));
    EXPECT_FALSE(bus().removeEvent("x"));

    bus().addEventListener("t", 2, rec("thrower", [](MavEvent&) { throw std::runtime_error("listener broke"); }));
    bus().addEventListener("t", 1, rec("skipped"));
    // The exception passes through the dispatcher to the caller and ends the pass, so the lower
    // priority does not run. The registrations stay as they were.
    EXPECT_THROW(bus().dispatchEvent("t"), std::runtime_error);
    EXPECT_EQ(order, std::vector<std::string>{"thrower"});
    EXPECT_TRUE(bus().hasEvent("t"));
}

}  // namespace
