// The inventory: start-up from the tables, the diamond clamp, changes saved and announced
// at once with the right counts, statistics gating, saturation and nested changes.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "StateWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "game/channel/GameStatistics.h"
#include "game/state/ManagerBase.h"
#include "game/state/constants/ITEM_CHANGE_REASON.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/records/ItemChangeEvent.h"

using colony::test::StateWorld;

namespace {

// Owner object for the typed subscriptions below. Tests that need a second subscriber create their
// own instance, so each registration has a separate owner.
struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
};

// Checks run on three views of one change: the live amounts in items(), the record text parsed by
// saved(), and the event copies in events. A change is right only when they agree.
struct Inventory : StateWorld {
    Listener listener;
    std::vector<ItemChangeEvent> events;  // copies, as listeners must take them

    // Called by each test after its set-up, so changes made earlier do not appear in events.
    void listen() {
        MavEventDispatcher::RegisterEvent<ItemChangeEvent*>(BASE_MSG::ITEM_CHANGE, &listener,
                                                            [this](ItemChangeEvent* const& e) { events.push_back(*e); });
    }
    mItem& items() { return *mItem::Inst; }
    // Parses the stored text again on every call instead of looking at the manager's memory, which
    // is what proves a write took place. A missing record fails the test and yields an empty map,
    // so the optional is not read while empty.
    mItem::ItemMap saved() {
        auto text = FileRecord::getData(mItem::RECORD_KEY);
        EXPECT_TRUE(text);
        return text ? RecordJson::read<mItem::ItemMap>(*text) : mItem::ItemMap{};
    }
    // A stored amount, bypassing the inventory (for set-up).
    void store(const std::string& json) { FileRecord::setData(mItem::RECORD_KEY, json); }
};

TEST_F(Inventory, FreshSaveHoldsEveryTableIdAtItsInitialCount) {
    startInventory();
    auto s = saved();
    // Equal sizes mean that every table id has been written, including those nobody has touched
    // yet.
    EXPECT_EQ(s.size(), db::get_item_db_map()->size());
    EXPECT_EQ(s.at("1").amount, 10);
    EXPECT_EQ(s.at("9").amount, 12);
    EXPECT_EQ(items().getItemAmount("2"), 5);
    EXPECT_EQ(items().getItemAmount("nope"), 0);
    EXPECT_FALSE(log->contains(engine::LogLevel::Error, "loadRecord")) << log->dump();
}

TEST_F(Inventory, StoredAmountsWinAndUnknownIdsStay) {
    // Id 2 has a table row and a stored amount, \"old\" has only a stored amount, and id 1 only a
    // row. Loading has to merge the three cases without losing one.
    store(R"({"2":{"amount":77,"bRepeated":true},"old":{"amount":4,"bRepeated":false}})");
    startInventory();
    EXPECT_EQ(items().getItemAmount("2"), 77);
    EXPECT_TRUE(items().m_data.at("2").bRepeated) << "kept as loaded";
    EXPECT_EQ(items().getItemAmount("old"), 4) << "ids without a row stay";
    EXPECT_EQ(items().getItemAmount("1"), 10) << "missing table ids are filled in";
}

TEST_F(Inventory, DiamondsAboveTheCheatLimitLoadAs100) {
    // The limit is inclusive: 10001 diamonds stay, 10002 become 100. The 20000 coins in the first
    // record show that the clamp applies to item 1 alone. The second record leaves coins out, so
    // they start at their initial 5.
    struct Case {
        const char* stored;
        int32_t diamonds, coins;
    } cases[] = {
        {R"({"1":{"amount":10002,"bRepeated":true},"2":{"amount":20000,"bRepeated":false}})", 100, 20000},
        {R"({"1":{"amount":10001,"bRepeated":false}})", 10001, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store(c.stored);
        startInventory();
        EXPECT_EQ(items().getItemAmount("1"), c.diamonds);
        EXPECT_EQ(items().getItemAmount("2"), c.coins);
        EXPECT_EQ(saved().at("1").amount, c.diamonds) << "saved at once";
        host->destroy(mainObject(), true);
        main_ = nullptr;
    }
}

TEST_F(Inventory, UnreadableRecordIsLoggedAndStartsFromInitialCounts) {
    // Three ways to be unreadable: text that breaks off, valid JSON that is not an object, and an
    // amount of the wrong type.
    for (const char* bad : {"{\"1\":", "[1]", R"({"1":{"amount":"many"}})"}) {
        SCOPED_TRACE(bad);
        // Cleared each round, so that an error from an earlier text cannot satisfy the check for
        // this one.
        log->clear();
        store(bad);
        startInventory();
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mItem.loadRecord error:")) << log->dump();
        EXPECT_EQ(items().getItemAmount("1"), 10);
        EXPECT_EQ(saved().at("2").amount, 5) << "the next write replaces the bad text";
        host->destroy(mainObject(), true);
        main_ = nullptr;
    }
}

TEST_F(Inventory, ChangesAreSavedAndAnnouncedAtOnceWithPreviousAndNewCounts) {
    startInventory();
    listen();
    int32_t seenInListener = -1;
    int32_t savedInListener = -1;
    // A second subscriber that looks at the inventory during the delivery. Checking after the call
    // would not show whether the amount was stored and saved before the listeners ran.
    Listener probe;
    MavEventDispatcher::RegisterEvent<ItemChangeEvent*>(BASE_MSG::ITEM_CHANGE, &probe, [&](ItemChangeEvent* const& e) {
        seenInListener = items().getItemAmount(e->itemId);
        savedInListener = saved().at(e->itemId).amount;
    });

    // The steps build on each other and cannot be reordered: 5 coins, plus 7 is 12, plus 1 is 13,
    // minus 3 is 10, then set to 4 and to 40. The change is the new count minus the last, so
    // setting 10 to 4 reports -6. Both adds answer false although the amount changes; the set
    // steps return true themselves just to fit the table.
    struct Step {
        const char* name;
        std::function<bool()> op;
        bool result;
        int64_t last, count, change;
        int32_t reason, param1;
        bool fly;
    } steps[] = {
        {"add", [&] { return items().addItem("2", 7, -1, 2, true); }, false, 5, 12, 7, -1, 2, true},
        {"coin pickup", [&] { return items().addItem("2", 1, 1, 1, false); }, false, 12, 13, 1, 1, 1, false},
        {"sub", [&] { return items().subItem("2", 3, 9); }, true, 13, 10, -3, 9, 0, false},
        {"set", [&] { items().setItem("2", 4); return true; }, true, 10, 4, -6, 0, 0, false},
        {"set up", [&] { items().setItem("2", 40); return true; }, true, 4, 40, 36, 0, 0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        events.clear();
        EXPECT_EQ(s.op(), s.result);
        ASSERT_EQ(events.size(), 1u);
        const auto& e = events[0];
        EXPECT_EQ(e.itemId, "2");
        EXPECT_EQ(e.uid, "");
        EXPECT_EQ(e.lastCount, s.last);
        EXPECT_EQ(e.count, s.count);
        EXPECT_EQ(e.changeCount, s.change);
        EXPECT_EQ(e.reason, s.reason);
        EXPECT_EQ(e.param1, s.param1);
        EXPECT_EQ(e.bFlyEff, s.fly);
        // Compared as pointers: the event refers to the table row itself.
        EXPECT_EQ(e.itemDb, db::get_item_db("2"));
        EXPECT_EQ(seenInListener, s.count) << "a listener reads the new amount";
        EXPECT_EQ(savedInListener, s.count) << "saved before the delivery";
    }
    EXPECT_FALSE(saved().at("2").bRepeated);
}

TEST_F(Inventory, RefusedAndEmptyChangesSendNothing) {
    startInventory();
    listen();
    EXPECT_FALSE(items().addItem("2", 0));
    EXPECT_FALSE(items().addItem("2", -4));
    // Taking nothing succeeds without an event, whereas taking 6 of 5 is refused as a whole and
    // not cut down to what is held.
    EXPECT_TRUE(items().subItem("2", 0));
    EXPECT_FALSE(items().subItem("2", 6)) << "more than held";
    EXPECT_FALSE(items().subItem("", 1));
    items().setItem("2", 5);  // unchanged
    // A negative target is ignored, not stored as zero, which the unchanged 5 at the end confirms.
    items().setItem("2", -1);
    items().setItem("", 3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(items().getItemAmount("2"), 5);
}

TEST_F(Inventory, StatisticsGoOutOnlyForReasonsWhoseRowSaysSo) {
    startInventory();
    // Adding and subtracting are gated separately: SHOP_BUY reports only when adding, DEBUG is
    // checked for subtracting, and TRY reports only when subtracting. Reasons -1 and 9 report in
    // neither direction.
    struct Case {
        bool add;
        int32_t reason;
        const char* method;  // null: no statistics
    } cases[] = {
        {true, ITEM_CHANGE_REASON::SHOP_BUY, "statisOnAddItemAmount"},
        {true, ITEM_CHANGE_REASON::TRY, nullptr},
        {true, ITEM_CHANGE_REASON::CDKEY, "statisOnAddItemAmount"},
        {true, -1, nullptr},
        {true, 9, nullptr},
        {false, ITEM_CHANGE_REASON::TRY, "statisOnSubItemAmount"},
        {false, ITEM_CHANGE_REASON::DEBUG, "statisOnSubItemAmount"},
        {false, ITEM_CHANGE_REASON::SHOP_BUY, nullptr},
        {false, -1, nullptr},
        {false, 9, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.add ? "add " : "sub ") + std::to_string(c.reason));
        GameStatistics::posted.clear();
        if (c.add)
            items().addItem("1", 2, c.reason);
        else
            ASSERT_TRUE(items().subItem("1", 2, c.reason));
        if (!c.method) {
            EXPECT_TRUE(GameStatistics::posted.empty());
            continue;
        }
        ASSERT_EQ(GameStatistics::posted.size(), 1u);
        const auto& p = GameStatistics::posted[0];
        EXPECT_EQ(p.method, c.method);
        EXPECT_EQ(p.itemId, "1");
        // The posted amount is positive for both directions; the method name tells adding from
        // subtracting.
        EXPECT_EQ(p.amountDelta, 2);
        EXPECT_EQ(p.reason, std::to_string(c.reason));
        EXPECT_TRUE(p.userParams.empty());
    }
    GameStatistics::posted.clear();
    items().setItem("1", 50);
    EXPECT_TRUE(GameStatistics::posted.empty()) << "setItem sends no statistics";
}

TEST_F(Inventory, AmountsSaturateAtThe32BitBoundsAndReportTheStoredChange) {
    startInventory();
    listen();
    items().setItem("2", 2'000'000'000);
    events.clear();
    // The sum would be 4,000,000,000. It is stored as 2,147,483,647, so the event and the
    // statistics report 147,483,647, the part that really arrived, not the 2,000,000,000 asked
    // for.
    items().addItem("2", 2'000'000'000, ITEM_CHANGE_REASON::SHOP_BUY);
    EXPECT_EQ(items().getItemAmount("2"), std::numeric_limits<int32_t>::max());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].count, 2147483647);
    EXPECT_EQ(events[0].changeCount, 147483647);
    EXPECT_EQ(GameStatistics::posted.back().amountDelta, 147483647);
    EXPECT_EQ(saved().at("2").amount, 2147483647);

    items().setItem("5", 5'000'000'000LL);
    EXPECT_EQ(items().getItemAmount("5"), 2147483647);
    // Cut to 32 bits, 3,000,000,000 would turn into -1,294,967,296 and look affordable. The
    // comparison has to be made in 64 bits.
    EXPECT_FALSE(items().subItem("5", 3'000'000'000LL)) << "a 64-bit cost above the amount is refused";

    // A stored amount next to the lower bound loads unchanged. It is read without refresh because
    // item 6 refills with time, and a grant would alter the number.
    store(R"({"6":{"amount":-2147483647,"bRepeated":false}})");
    restart(0);
    EXPECT_EQ(mItem::Inst->getItemAmount("6", true), -2147483647);
}

TEST_F(Inventory, AListenerMayChangeItemsAndGetsItsOwnCompleteEvent) {
    startInventory();
    listen();
    Listener granter;
    std::vector<ItemChangeEvent> outerAfterInner;
    MavEventDispatcher::RegisterEvent<ItemChangeEvent*>(BASE_MSG::ITEM_CHANGE, &granter, [&](ItemChangeEvent* const& e) {
        // Without this check the granter would answer its own change of item 1 with another one,
        // and so on without end.
        if (e->itemId != "2") return;
        items().addItem("1", 3, ITEM_CHANGE_REASON::LEVEL, 5, true);
        // Copied after the nested change has finished. If both changes shared one event object,
        // this copy would show item 1 with 13 instead of item 2 with 9.
        outerAfterInner.push_back(*e);
    });
    items().addItem("2", 4);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].itemId, "2");
    EXPECT_EQ(events[1].itemId, "1");
    EXPECT_EQ(events[1].lastCount, 10);
    EXPECT_EQ(events[1].count, 13);
    EXPECT_EQ(events[1].param1, 5);
    ASSERT_EQ(outerAfterInner.size(), 1u);
    EXPECT_EQ(outerAfterInner[0].itemId, "2") << "the outer event is untouched by the nested one";
    EXPECT_EQ(outerAfterInner[0].count, 9);
    EXPECT_EQ(outerAfterInner[0].changeCount, 4);
    // The outer event is still in use while the nested one is sent, so two objects are needed at
    // the same time. The next change nests the same way and must manage with those two.
    EXPECT_EQ(Pool::Inst().countByKey(ItemChangeEvent::POOL_KEY), 2u) << "both pooled events are back";
    items().addItem("2", 1);
    EXPECT_EQ(Pool::Inst().countByKey(ItemChangeEvent::POOL_KEY), 2u) << "reused, not grown";
}

TEST_F(Inventory, ItemsWithoutARowAreChangedWithANullRowLoggedOnce) {
    startInventory();
    listen();
    items().addItem("777", 2);
    items().addItem("777", 2);
    ASSERT_EQ(events.size(), 2u);
    // Listeners have to cope with a null row: the amount of an unknown id still changes and is
    // still announced.
    EXPECT_EQ(events[1].itemDb, nullptr);
    EXPECT_EQ(events[1].count, 4);
    EXPECT_EQ(log->count("item_db has no row \"777\""), 1);
}

TEST_F(Inventory, QueriesByTypeAndWithoutRefresh) {
    startInventory();
    // Leaves type 2 with one held and one empty item, so that getItemByType and getAllItem give
    // different answers.
    items().setItem("4", 0);
    EXPECT_EQ(items().getItemByType(2), (std::vector<std::string>{"3"})) << "held items of the type";
    EXPECT_EQ(items().getAllItem(2), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(items().getItemCountByType(1), 2);
    EXPECT_TRUE(items().enoughItem("2", 5));
    EXPECT_FALSE(items().enoughItem("2", 6));
    EXPECT_TRUE(items().enoughItem("2", 0));
    EXPECT_TRUE(items().isOwned("1"));
    EXPECT_FALSE(items().isOwned("5"));
    EXPECT_EQ(items().getItemCountIgnoreAdapt(""), 0);
    listen();
    // This path changes and saves the amount but announces nothing. It refuses like subItem: 5
    // minus 2 leaves 3, so a cost of 4 fails, as does an id that is not in the inventory.
    EXPECT_TRUE(items().subItemIgnoreAdapt("2", 2, -1));
    EXPECT_FALSE(items().subItemIgnoreAdapt("2", 4, -1));
    EXPECT_FALSE(items().subItemIgnoreAdapt("none", 1, -1));
    EXPECT_EQ(items().getItemCountIgnoreAdapt("2"), 3);
    EXPECT_EQ(saved().at("2").amount, 3);
    EXPECT_TRUE(events.empty()) << "no event without adapt";
}

}  // namespace
