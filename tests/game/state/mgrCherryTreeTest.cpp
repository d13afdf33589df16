// Dresses: default dresses at a new game, owning wears, removing falls back to the last
// one obtained, trials, and the diamond price of skins.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mgrCherryTree.h"

using colony::test::ManagerWorld;

namespace {

// Two default skins (the later one ends up worn), a default weapon, more skins and three
// vehicles.
const char* kTables = R"({
  "cherry_dress_shape_db": {
    "302": {"id": "302", "type": 3, "bDefaultOwn": true},
    "301": {"id": "301", "type": 3, "bDefaultOwn": true},
    "101": {"id": "101", "type": 1, "bDefaultOwn": true},
    "303": {"id": "303", "type": 3},
    "401": {"id": "401", "type": 4},
    "402": {"id": "402", "type": 4},
    "403": {"id": "403", "type": 4}
  }
})";

// Exercises owning, wearing, trying and removing dresses, with one worn dress per type and the
// owned ids kept in the order they were obtained. SetUp watches the change event before the
// manager is added, because the default dresses are given at that start and their events would
// otherwise be missed. It then runs one frame to deliver them. Several tests restart to tell what
// is saved from what lives only in memory.
struct mgrCherryTreeTest : ManagerWorld {
    using Dress = mgrCherryTree;
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        watch({BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED});
        start([](engine::GameObject* o) { o->addComponent<mgrCherryTree>(); });
        frames(1);
    }
    std::vector<std::string> changedTypes() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(textOf(e.payload));
        return out;
    }
};

TEST_F(mgrCherryTreeTest, ANewGameOwnsAndWearsTheDefaultsOnce) {
    EXPECT_TRUE(Dress::isOwnedDress("301"));
    EXPECT_TRUE(Dress::isOwnedDress("302"));
    EXPECT_TRUE(Dress::isOwnedDress("101"));
    EXPECT_FALSE(Dress::isOwnedDress("303"));
    EXPECT_FALSE(Dress::isOwnedDress(""));
    EXPECT_FALSE(Dress::isOwnedDress("999"));
    EXPECT_EQ(Dress::getUsingPartIdByDressType(3), 301);  // last default in table order
    EXPECT_EQ(Dress::getUsingPartIdByDressType(1), 101);
    // No default exists for type 4, and 0 stands for nothing worn.
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 0);
    // One event per default dress given, in table order: 302 and 301 are both type 3, then 101 is
    // type 1. The repeated "3" shows that the events are not merged.
    EXPECT_EQ(changedTypes(), (std::vector<std::string>{"3", "3", "1"}));

    events.clear();
    restartAll(1);
    frames(1);
    // The defaults are already in the save, so the second start neither gives nor wears them
    // again, and no event is sent.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Dress::getUsingPartIdByDressType(3), 301);
}

TEST_F(mgrCherryTreeTest, OwningWearsAndRemovingFallsBackToTheLastObtained) {
    events.clear();
    Dress::addDress("303");
    frames(1);
    EXPECT_EQ(Dress::getUsingPartIdByDressType(3), 303);
    EXPECT_EQ(changedTypes(), std::vector<std::string>{"3"});

    Dress::addDress("401");
    Dress::addDress("403");
    Dress::addDress("402");
    Dress::addDress("401");  // owned again: not listed twice, worn again
    EXPECT_EQ(Dress::currSaveInfo.ownedDressType2AllIdsDict["4"], (std::vector<std::string>{"401", "403", "402"}));
    // 401 is worn but listed first. Removing it leaves 403 and 402, and the last in the list, 402,
    // is put on.
    Dress::removeDress("401");
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 402);
    Dress::removeDress("403");  // not worn: the worn one stays
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 402);

    // Delivers the events still queued from the calls above before clearing; otherwise they would
    // mix with the one from the next removal.
    frames(1);
    events.clear();
    Dress::removeDress("402");
    frames(1);
    // With the list for type 4 empty there is nothing to fall back to, so the worn id becomes 0,
    // and the change is still announced.
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 0);
    EXPECT_EQ(changedTypes(), std::vector<std::string>{"4"});
    restartAll(1);
    EXPECT_FALSE(Dress::isOwnedDress("402"));
    EXPECT_EQ(Dress::getUsingPartIdByDressType(3), 303);
}

TEST_F(mgrCherryTreeTest, TrialsAreMarkedAndARefusedTrialRemovesTheDress) {
    // The true flag makes this a trial: the dress is owned and worn like any other, and also
    // marked as on trial and in the trial history.
    Dress::directOwnDress(401, true);
    EXPECT_TRUE(Dress::isOwnedDress("401"));
    EXPECT_TRUE(Dress::isTrialingPartId(401));
    EXPECT_TRUE(Dress::isHistoryTrialedPartId(401));
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 401);

    // Here true also takes the dress away. The history entry stays, so a past trial can still be
    // recognised.
    Dress::removeTrialingPartId(401, true);
    EXPECT_FALSE(Dress::isTrialingPartId(401));
    EXPECT_TRUE(Dress::isHistoryTrialedPartId(401));
    EXPECT_FALSE(Dress::isOwnedDress("401"));
    EXPECT_EQ(Dress::getUsingPartIdByDressType(4), 0);

    Dress::directOwnDress(402, true);
    Dress::removeTrialingPartId(402, false);  // ends the trial, keeps the dress
    EXPECT_TRUE(Dress::isOwnedDress("402"));
    restartAll(1);
    EXPECT_TRUE(Dress::isHistoryTrialedPartId(402));
    EXPECT_FALSE(Dress::isTrialingPartId(402));
}

TEST_F(mgrCherryTreeTest, SkinPriceRisesByThirtyPerSkinBought) {
    // The price is 30 x (skins bought + 1): 30 with none bought, and 30 x 3 = 90 after two. The
    // restart shows that the count is saved.
    EXPECT_EQ(Dress::getCurrDiamondBuySkinCost(), 30);
    Dress::addDiamondBoughtSkinCount();
    Dress::addDiamondBoughtSkinCount();
    restartAll(1);
    EXPECT_EQ(Dress::getCurrDiamondBuySkinCost(), 90);
}

}  // namespace
