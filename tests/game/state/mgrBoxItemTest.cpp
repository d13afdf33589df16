// The reward queue: one popup at a time in order, grants times the popup's multiplier,
// dress lines, and popups that close without collecting or cannot open at all (granted at x1).
#include <gtest/gtest.h>

#include "RewardWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/mItem.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelSkinGet.h"

using colony::test::RewardWorld;

namespace {

const char* kTables = R"({
  "cherry_dress_shape_db": {"301": {"id": "301", "type": 3, "name": "skin"}}
})";

ItemInfo line(const std::string& id, int32_t count) {
    ItemInfo i;
    i.itemId = id;
    i.count = count;
    return i;
}

struct mgrBoxItemTest : RewardWorld {
    using RewardWorld::frames;
    using RewardWorld::seconds;
    using RewardWorld::registerPopupPackage;
    using RewardWorld::popup;
    using RewardWorld::contextOf;
    void SetUp() override {
        RewardWorld::SetUp();
        withTables(kTables);
    }
    void begin(bool withManager = true) {
        start([withManager](engine::GameObject* o) {
            if (withManager) o->addComponent<mgrBoxItem>();
        });
    }
    static int32_t amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }
    static size_t openPopups() {
        size_t n = 0;
        for (auto* p : Director::getPanels())
            n += p->isLoaded() && !p->isClosing() && (dynamic_cast<PanelItemGet*>(p) || dynamic_cast<PanelSkinGet*>(p));
        return n;
    }
    // The one open popup's line as "id x count".
    static std::string shown() {
        EXPECT_EQ(openPopups(), 1u);
        PanelBase* p = popup<PanelItemGet>();
        if (!p) p = popup<PanelSkinGet>();
        ItemInfo c = contextOf(p);
        return c.itemId + "x" + std::to_string(c.count);
    }
    void collectShown(int32_t ratio) {
        PanelBase* p = popup<PanelItemGet>();
        if (!p) p = popup<PanelSkinGet>();
        collect(p, ratio);
        frames(1);
    }
};

TEST_F(mgrBoxItemTest, ThreeRewardsPopOneAtATimeInOrderAndTheCallbackRunsOnceAfterTheLast) {
    registerPopupPackage();
    begin();
    const int32_t coins = amount("2"), diamonds = amount("1"), tickets = amount("5");
    std::vector<int32_t> calls;
    bool movedOnAtCallback = false;
    mgrBoxItem::showItems(
        std::vector<ItemInfo>{line("2", 10), line("1", 3), line("5", 4)},
        [&](int32_t r) {
            calls.push_back(r);
            // The fourth line's popup is already open.
            movedOnAtCallback = mgrBoxItem::bShowingItemPanel && mgrBoxItem::listItemForShowBox.empty();
        },
        true);
    frames(1);
    EXPECT_EQ(shown(), "2x10");
    EXPECT_TRUE(contextOf(popup<PanelItemGet>()).bAdMore);

    // Queued while a popup is open: waits for its turn.
    bool lateDone = false;
    mgrBoxItem::showItem(2, 1, [&](int32_t) { lateDone = true; }, false);
    frames(1);
    EXPECT_EQ(shown(), "2x10");

    collectShown(2);
    EXPECT_EQ(amount("2"), coins + 20);
    EXPECT_EQ(shown(), "1x3");
    collectShown(1);
    EXPECT_EQ(amount("1"), diamonds + 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(shown(), "5x4");
    collectShown(1);
    EXPECT_EQ(amount("5"), tickets + 4);
    EXPECT_EQ(calls, std::vector<int32_t>{1});
    EXPECT_TRUE(movedOnAtCallback);
    EXPECT_EQ(shown(), "2x1");

    EXPECT_FALSE(contextOf(popup<PanelItemGet>()).bAdMore);
    collectShown(1);
    EXPECT_TRUE(lateDone);
    EXPECT_EQ(amount("2"), coins + 21);
    EXPECT_EQ(openPopups(), 0u);
    EXPECT_FALSE(mgrBoxItem::bShowingItemPanel);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(mgrBoxItemTest, DressLineOpensTheDressPopupAndGivesTheDress) {
    registerPopupPackage();
    begin();
    mgrBoxItem::showItem(301, 1, nullptr, false);
    frames(1);
    ASSERT_NE(popup<PanelSkinGet>(), nullptr);
    EXPECT_EQ(popup<PanelItemGet>(), nullptr);
    collectShown(1);
    EXPECT_EQ(amount("301"), 1);
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("301"));
    EXPECT_EQ(mgrCherryTree::getUsingPartIdByDressType(3), 301);
}

// A line whose popup cannot open is still granted, at x1, and its caller hears 1: callers
// such as the sign-in have already marked the reward taken.
TEST_F(mgrBoxItemTest, PopupThatCannotOpenGrantsAtOneAndDoesNotStallTheRest) {
    registerPopupPackage({"PanelItemGet"}, {"PanelSkinGet"});  // the dress popup cannot be built
    begin();
    std::vector<int32_t> dressCalls;
    bool coinDone = false;
    mgrBoxItem::showItem(301, 1, [&](int32_t r) { dressCalls.push_back(r); }, true);
    mgrBoxItem::showItem(2, 5, [&](int32_t) { coinDone = true; }, false);
    frames(10);
    EXPECT_EQ(shown(), "2x5");
    EXPECT_TRUE(log->contains("could not open"));
    EXPECT_EQ(dressCalls, std::vector<int32_t>{1});
    EXPECT_EQ(amount("301"), 1);
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("301"));

    const int32_t coins = amount("2");
    collectShown(1);
    EXPECT_TRUE(coinDone);
    EXPECT_EQ(amount("2"), coins + 5);
    EXPECT_FALSE(mgrBoxItem::bShowingItemPanel);
}

TEST_F(mgrBoxItemTest, PopupStillBeingBuiltCountsAsOpen) {
    registerPopupPackage({"PanelItemGet"});  // the dress popup's item is not there: its package is fetched
    begin();
    mgrBoxItem::showItem(301, 1, nullptr, false);
    mgrBoxItem::showItem(2, 5, nullptr, false);
    EXPECT_TRUE(mgrBoxItem::bShowingItemPanel);
    EXPECT_EQ(openPopups(), 0u);
    EXPECT_EQ(mgrBoxItem::listItemForShowBox.size(), 1u);
    // Another panel's close notice does not move the queue on, nor does a new request.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, std::string("PanelOther"));
    mgrBoxItem::tryShowItems();
    EXPECT_EQ(mgrBoxItem::listItemForShowBox.size(), 1u);
    EXPECT_EQ(openPopups(), 0u);
    // The fetch fails: the queue goes on.
    frames(30);
    EXPECT_EQ(shown(), "2x5");
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("301"));
}

// A popup closed without collecting: its line is granted at x1 and the next one opens,
// moved on by the close notice (manager running) or else by the next request.
void closeWithoutCollecting(mgrBoxItemTest& t, bool withManager) {
    t.registerPopupPackage();
    t.begin(withManager);
    const int32_t coins = mgrBoxItemTest::amount("2"), diamonds = mgrBoxItemTest::amount("1");
    std::vector<int32_t> calls;
    mgrBoxItem::showItem(2, 5, [&](int32_t r) { calls.push_back(r); }, true);
    t.frames(1);
    PanelBase* first = mgrBoxItemTest::popup<PanelItemGet>();
    ASSERT_NE(first, nullptr);
    ItemInfo stalled = mgrBoxItemTest::contextOf(first);
    first->close();
    t.seconds(PanelBase::kCloseTime + 0.05f);
    EXPECT_EQ(mgrBoxItem::bShowingItemPanel, !withManager);
    mgrBoxItem::showItem(1, 2, nullptr, false);
    t.frames(1);
    EXPECT_EQ(mgrBoxItemTest::shown(), "1x2");
    EXPECT_EQ(mgrBoxItemTest::amount("2"), coins + 5);
    EXPECT_EQ(calls, std::vector<int32_t>{1});
    stalled.cb(2);  // a late collect of the settled line grants nothing more
    EXPECT_EQ(mgrBoxItemTest::amount("2"), coins + 5);
    EXPECT_EQ(calls, std::vector<int32_t>{1});
    EXPECT_EQ(mgrBoxItemTest::shown(), "1x2");
    t.collectShown(1);
    EXPECT_EQ(mgrBoxItemTest::amount("1"), diamonds + 2);
    EXPECT_EQ(mgrBoxItemTest::openPopups(), 0u);
}

TEST_F(mgrBoxItemTest, PopupClosedWithoutCollectingGrantsItsLineAtOne) { closeWithoutCollecting(*this, true); }

TEST_F(mgrBoxItemTest, WithoutTheCloseNoticeTheNextRequestMovesOn) { closeWithoutCollecting(*this, false); }

TEST_F(mgrBoxItemTest, EmptyListCallsBackAtOnceAndOpensNothing) {
    registerPopupPackage();
    begin();
    std::vector<int32_t> calls;
    mgrBoxItem::showItems(std::vector<ItemInfo>{}, [&](int32_t r) { calls.push_back(r); }, true);
    mgrBoxItem::showItems(std::optional<std::vector<ItemInfo>>{}, [&](int32_t r) { calls.push_back(r); }, false);
    mgrBoxItem::showItems(std::vector<ItemInfo>{}, nullptr, false);
    frames(2);
    EXPECT_EQ(calls, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(openPopups(), 0u);
    EXPECT_FALSE(mgrBoxItem::bShowingItemPanel);
}

}  // namespace
