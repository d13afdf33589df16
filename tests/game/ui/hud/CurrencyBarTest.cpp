// The coin, diamond and energy bars and the flying icon: which changes fly icons, how
// many, the landing pulses, the roll to the total, real time against game time, the pool
// and the burst recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/PanelTypes.h"
#include "framework/view/RegisterKez.h"
#include "game/state/ManagerWorld.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/hud/CustomDiamondBarMain.h"
#include "game/ui/hud/CustomEnergyBar.h"
#include "game/ui/hud/CustomGoldBarMain.h"
#include "game/ui/hud/IconAnim.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/UI.h"

namespace colony::test {
namespace {

// Puts currency bars built from a tiny UI package on the root, changes item amounts through mItem,
// and steps time to see what the bars show. A change reaches a bar as an event; a flagged gain
// also sends IconAnim nodes across the UI_TOP layer, and the label rolls to the total after a
// delay. Landed icons go back to a shared pool, which later flights draw from. Setting the time
// scale to zero while frames go on separates what runs on real time from what waits for game time.
const char* kBase = R"({"name": "base", "items": [
  {"name": "CustomGoldBarMain", "width": 200, "height": 60, "children": [
    {"name": "CC_nodeIcon", "type": "image", "x": 10, "y": 10, "width": 40, "height": 40},
    {"name": "CC_labelCurrGold", "type": "text", "x": 60, "y": 10, "width": 120, "height": 40}]},
  {"name": "CustomDiamondBarMain", "width": 200, "height": 60, "children": [
    {"name": "CC_nodeIcon", "type": "image", "x": 10, "y": 10, "width": 40, "height": 40},
    {"name": "CC_labelCurrGold", "type": "text", "x": 60, "y": 10, "width": 120, "height": 40}]},
  {"name": "CustomEnergyBar", "width": 200, "height": 60,
   "controllers": [{"name": "c1", "pages": ["0", "1", "2", "3", "4", "5"], "selected": 0}],
   "children": [
    {"name": "CC_labelCurrEnergy", "type": "text"}, {"name": "CC_labelRemainTime", "type": "text"},
    {"name": "CC_labelFoodCount1", "type": "text"}, {"name": "CC_loaderFoodIcon1", "type": "loader"},
    {"name": "CC_labelFoodCount2", "type": "text"}, {"name": "CC_loaderFoodIcon2", "type": "loader"}]},
  {"name": "icon_coin", "type": "image", "width": 40, "height": 40},
  {"name": "icon_zs", "type": "image", "width": 40, "height": 40}
]})";

class BarWorld : public ManagerWorld {
protected:
    void SetUp() override {
        ManagerWorld::SetUp();
        // The starting amounts 10 for item "1" and 5 for item "2" are the first texts on the
        // diamond and coin bars, and later totals count from them. The two icons are addresses in
        // the test package.
        withTables(R"({"item_db": {
          "1": {"id": "1", "initCount": 10, "type": 1, "icon": "ui://base/icon_zs"},
          "2": {"id": "2", "initCount": 5, "type": 1, "icon": "ui://base/icon_coin"},
          "3": {"id": "3", "initCount": 0, "type": 2}},
          "sound_db": {"10224": {"id": "10224", "fileName": "coin_fly"}},
          "food_db": {"11": {"id": "11", "icon": "ui://base/icon_coin"}, "12": {"id": "12", "icon": "ui://base/icon_zs"}}})");
        start([](engine::GameObject*) {}, true);
        // Half of this size is the point (360, 640), from which the diamond hop test expects its
        // icons to start.
        engine::Screen::setSize(720, 1280);
        ui::Root::inst().applyScreenSize();
        // The classes are registered before any object is created; without that the package would
        // build plain components and the cast in bar() would fail.
        RegisterKez::registerClass();
        // Each test adds a package of the same name, so one left from an earlier test is removed
        // first.
        ui::Packages::removePackage("base");
        ui::Packages::addPackage(kBase, "test", nullptr);
        Director::init2DLayer();
    }
    template <class T>
    T* bar(const char* item, float x = 20, float y = 20) {
        // The cast gives null when the package item is not built as a T. The helper then records a
        // failure and returns null, which callers must check before using the bar.
        auto* b = dynamic_cast<T*>(ui::Packages::createObject("base", item));
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->setPosition(x, y);
        ui::Root::inst().addChild(b);
        return b;
    }
    // Reads the icons from the layer itself. A landed icon leaves the layer for the pool, so an
    // empty result means that none is still on its way.
    static std::vector<IconAnim*> flying() {
        std::vector<IconAnim*> out;
        for (ui::Node* n : Director::getLayer(PANEL_LAYER::UI_TOP)->children())
            if (auto* i = dynamic_cast<IconAnim*>(n)) out.push_back(i);
        return out;
    }
    // The fly sound "10224" (file "coin_fly") was asked for.
    static bool flySoundPlayed() { return mgrSound::clipCache.count("coin_fly") > 0; }
};

TEST_F(BarWorld, AGainWithTheFlyFlagFliesThreeToSixIconsAndRollsToTheTotal) {
    auto* gold = bar<CustomGoldBarMain>("CustomGoldBarMain");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->labelCurrGold->text(), "5");
    EXPECT_EQ(gold->Amount(), 5);
    // The number of icons follows the gain but is held between 3 and 6: a gain of 1 is raised to
    // 3, 5 stays 5, and 1000 is cut to 6.
    const std::pair<int64_t, size_t> cases[] = {{1, 3}, {5, 5}, {1000, 6}};
    for (const auto& [gain, icons] : cases) {
        SCOPED_TRACE(gain);
        // Worked out before the gain is added, so total - gain is the old amount, which the label
        // must go on showing until the roll starts.
        const int64_t total = mItem::Inst->getItemAmount("2") + gain;
        mItem::Inst->addItem("2", gain, -1, 0, true);
        EXPECT_EQ(flying().size(), icons);
        for (IconAnim* i : flying()) {
            EXPECT_EQ(i->loader->url(), "ui://base/icon_coin");
            EXPECT_FLOAT_EQ(i->scaleX(), 0.8f);
        }
        seconds(0.79f);
        EXPECT_EQ(gold->labelCurrGold->text(), std::to_string(total - gain));  // the roll waits 0.8 s
        // Now 1.29 s after the gain: the wait of 0.8 s and the roll itself are both over.
        seconds(0.5f);
        EXPECT_EQ(gold->labelCurrGold->text(), std::to_string(total));
        EXPECT_EQ(gold->Amount(), total);
        EXPECT_TRUE(flying().empty());  // every icon landed and went back to the pool
        // The gains rise from case to case, so each flight uses up the pool and adds only what it
        // lacks: 3 icons, then 2 more for 5, then 1 more for 6.
        EXPECT_EQ(Pool::Inst().countByKey(CurrencyBarMain::ICON_POOL_KEY), std::max<size_t>(icons, 3));
    }
    // The clip stays in the cache once loaded, so this shows that the sound was asked for at least
    // once, not how often.
    EXPECT_TRUE(flySoundPlayed());
    // The pool grew only to the largest flight.
    EXPECT_EQ(Pool::Inst().countByKey(CurrencyBarMain::ICON_POOL_KEY), 6u);
}

TEST_F(BarWorld, LossesZerosAndUnflaggedGainsRefreshWithoutIconsOrSound) {
    auto* gold = bar<CustomGoldBarMain>("CustomGoldBarMain");
    auto* diamond = bar<CustomDiamondBarMain>("CustomDiamondBarMain", 20, 100);
    // A gain without the flag shows at once, 5 + 7 = 12, with no wait and no roll; the loss of 2
    // then gives 10 just as directly.
    mItem::Inst->addItem("2", 7, -1, 0, false);
    EXPECT_EQ(gold->labelCurrGold->text(), "12");
    mItem::Inst->subItem("2", 2);
    EXPECT_EQ(gold->labelCurrGold->text(), "10");
    mItem::Inst->setItem("1", 3);
    EXPECT_EQ(diamond->labelCurrGold->text(), "3");
    // An event of another item leaves the bar alone; the map change refreshes the coins.
    mItem::Inst->addItem("3", 4, -1, 0, true);
    // Written straight into the data, so no item event is sent and the label can only learn of 42
    // through the map message.
    mItem::Inst->m_data["2"].amount = 42;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_BAMBOO_MAPNO_CHANGED);
    EXPECT_EQ(gold->labelCurrGold->text(), "42");
    // A flagged event without change refreshes only.
    ItemChangeEvent zero;
    zero.itemId = "2";
    zero.count = 42;
    // The same count before and after makes a gain of 0. The flag alone must not start a flight,
    // not even the minimum of 3 icons.
    zero.lastCount = 42;
    zero.bFlyEff = true;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ITEM_CHANGE, &zero);
    EXPECT_TRUE(flying().empty());
    EXPECT_FALSE(flySoundPlayed());
}

TEST_F(BarWorld, ASecondGainMidRollRollsFromTheShownAmountToTheNewTotal) {
    auto* gold = bar<CustomGoldBarMain>("CustomGoldBarMain");
    mItem::Inst->addItem("2", 100, -1, 0, true);  // 5 -> 105
    // The first roll starts at 0.8 s, so at 0.95 s it is under way and the amount lies strictly
    // between 5 and 105.
    seconds(0.95f);                                // mid-roll
    const int64_t mid = gold->Amount();
    EXPECT_GT(mid, 5);
    EXPECT_LT(mid, 105);
    mItem::Inst->addItem("2", 50, -1, 0, true);  // -> 155
    // Reaches 1.45 s. The second gain came at 0.95 s, so its own roll waits until about 1.75 s;
    // until then the first roll must finish undisturbed at 105.
    seconds(0.5f);
    EXPECT_EQ(gold->Amount(), 105);  // the first roll ended
    // Reaches about 1.75 s, where the second roll is just due. The amount may still be 105 or
    // slightly more, but must not fall back to an earlier value.
    seconds(0.3f);
    const int64_t before = gold->Amount();
    EXPECT_GE(before, 105);
    seconds(0.5f);
    EXPECT_EQ(gold->labelCurrGold->text(), "155");
}

TEST_F(BarWorld, AtTimeScaleZeroCoinsStillFlyWhileDiamondHopsWait) {
    auto* gold = bar<CustomGoldBarMain>("CustomGoldBarMain");
    auto* diamond = bar<CustomDiamondBarMain>("CustomDiamondBarMain", 20, 100);
    // Stops game time, while seconds() goes on stepping real time. The coin icons and the coin
    // roll must finish all the same, as when a dialog has paused the game.
    engine::Time::setTimeScale(0);
    mItem::Inst->addItem("2", 10, -1, 0, true);
    seconds(1.5f);
    EXPECT_EQ(gold->labelCurrGold->text(), "15");
    EXPECT_TRUE(flying().empty());

    mItem::Inst->addItem("1", 4, -1, 0, true);  // 10 -> 14, four icons
    ASSERT_EQ(flying().size(), 4u);
    // The middle of the 720 by 1280 screen, converted into the layer's own coordinates because
    // icon positions are relative to that layer.
    const engine::Vector2 centre = Director::getLayer(PANEL_LAYER::UI_TOP)->globalToLocal({360, 640});
    seconds(1.5f);
    ASSERT_EQ(flying().size(), 4u);
    for (IconAnim* i : flying()) EXPECT_EQ(i->position(), centre);  // still at the hop start
    // The diamond roll waits for game time as well, so the label stays at 10 while the four icons
    // hang at their start.
    EXPECT_EQ(diamond->labelCurrGold->text(), "10");
    engine::Time::setTimeScale(1);
    seconds(1.5f);
    EXPECT_TRUE(flying().empty());
    EXPECT_EQ(diamond->labelCurrGold->text(), "14");
}

TEST_F(BarWorld, TheBurstPathLandsAtTheIconOnRealTimeButTheDiamondRollWaits) {
    auto* diamond = bar<CustomDiamondBarMain>("CustomDiamondBarMain", 20, 100);
    engine::Time::setTimeScale(0);
    mItem::Inst->addItem("1", 3, -1, 1, true);  // param1 1: burst path
    ASSERT_EQ(flying().size(), 3u);
    seconds(0.85f);  // the last icon starts at 0.1 s and lands by 0.8 s
    EXPECT_TRUE(flying().empty());
    // On this path the icons land in real time, but the roll still runs on game time, so the label
    // keeps the old amount after the last landing.
    EXPECT_EQ(diamond->labelCurrGold->text(), "10");
    engine::Time::setTimeScale(1);
    seconds(1.2f);
    EXPECT_EQ(diamond->labelCurrGold->text(), "13");
}

TEST_F(BarWorld, BurstOutAndJumpToTwoFinishesOnRealTimeWithinItsWindow) {
    // The number only labels the run and seeds nothing. Six runs give the finishing time several
    // chances to fall outside its window.
    for (int seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        auto* icon = ui::make<IconAnim>();
        ui::Root::inst().addChild(icon);
        engine::Time::setTimeScale(0);
        // Stays negative until the callback runs, so the check after the wait can tell a recipe
        // that never finished from one that finished at some time.
        double finishedAt = -1;
        const double t0 = engine::Time::unscaledTime();
        icon->burstOutAndJumpTo2(0.3f, 0.5f, {10, 10}, {200, 300}, 1.0f,
                                 [&finishedAt] { finishedAt = engine::Time::unscaledTime(); });
        EXPECT_FLOAT_EQ(icon->scaleX(), 1.5f);
        seconds(1.1f);
        ASSERT_GE(finishedAt, 0);
        // The earliest finish is 0.3 + 0.5 = 0.8 s and the latest 1.0 s. One frame of 1/60 s is
        // allowed below and two above, since the callback can only run on a frame.
        EXPECT_GE(finishedAt - t0, 0.8 - 1.0 / 60);
        EXPECT_LE(finishedAt - t0, 1.0 + 1.0 / 30);
        EXPECT_EQ(icon->position(), (engine::Vector2{200, 300}));
        EXPECT_FLOAT_EQ(icon->scaleX(), 1.0f);
        icon->dispose();
    }
    engine::Time::setTimeScale(1);
}

TEST_F(BarWorld, BurstOutAndJumpToOneWaitsItsDelayOnGameTime) {
    auto* icon = ui::make<IconAnim>();
    ui::Root::inst().addChild(icon);
    bool done = false;
    icon->burstOutAndJumpTo1(0.5f, 0.5f, {0, 0}, {300, 300}, 1.0f, [&done] { done = true; });
    // Still 0.05 s short of the delay, so the icon must not have left its start.
    seconds(0.45f);
    EXPECT_EQ(icon->position(), (engine::Vector2{0, 0}));
    engine::Time::setTimeScale(0);
    // Two seconds of real time would be enough for the whole flight, so done staying false shows
    // that both the delay and the motion follow game time.
    seconds(2);
    EXPECT_FALSE(done);
    engine::Time::setTimeScale(1);
    seconds(1.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(icon->position(), (engine::Vector2{300, 300}));
}

TEST_F(BarWorld, TheEnergyBarShowsCoinsAndSummarisesCarriedFood) {
    auto* energy = bar<CustomEnergyBar>("CustomEnergyBar");
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->labelCurrEnergy->text(), "5");
    mItem::Inst->addItem("1", 1, -1, 0, false);  // any item refreshes it
    // Changes the coins without an event. The next event is for item "1", yet the bar must read
    // the coins again and show 9.
    mItem::Inst->m_data["2"].amount = 9;
    mItem::Inst->addItem("1", 1, -1, 0, false);
    EXPECT_EQ(energy->labelCurrEnergy->text(), "9");
    frames(1);
    EXPECT_EQ(energy->labelRemainTime->text(), "");  // no infinite energy runs
    // A period that started 3661 s ago leaves 82739 s: "22:58:59".
    mgrGame::currSaveInfo.lastEnergyInfiniteTime = Tools::nowSecond() - 3661;
    // 82739 s is 22 h (79200 s), 58 min (3480 s) and 59 s; with the 3661 s already gone the period
    // is 86400 s. One frame is enough to update the text, without any item event.
    frames(1);
    EXPECT_EQ(energy->labelRemainTime->text(), "22:58:59");
    EXPECT_EQ(energy->labelCurrEnergy->text(), "无限体力");
    // Zero means that no period is running, so the countdown empties on the next frame.
    mgrGame::currSaveInfo.lastEnergyInfiniteTime = 0;
    frames(1);
    EXPECT_EQ(energy->labelRemainTime->text(), "");
    EXPECT_EQ(energy->labelCurrEnergy->text(), "无限体力");  // keeps the last text until a change

    std::vector<engine::GameObject*> carried;
    // Three carried objects of two kinds. The bar groups them by food id: 11 twice and 12 once, in
    // the order in which they first appear.
    for (int id : {11, 12, 11}) {
        engine::GameObject* go = engine::GameObject::create("food");
        go->addComponent<carryFoodObjectScript>()->foodId = id;
        carried.push_back(go);
    }
    energy->onMsgMainRoleCarryedListChange(carried);
    // The page is the number of different foods, here 2, not the number of objects carried.
    EXPECT_EQ(energy->getControllerAt(0)->selectedIndex(), 2);
    EXPECT_EQ(energy->getChild("CC_labelFoodCount1")->text(), "2");
    EXPECT_EQ(energy->getChild("CC_labelFoodCount2")->text(), "1");
    EXPECT_EQ(dynamic_cast<ui::Loader*>(energy->getChild("CC_loaderFoodIcon2"))->url(), "ui://base/icon_zs");
    energy->onMsgMainRoleCarryedListChange({});
    EXPECT_EQ(energy->getControllerAt(0)->selectedIndex(), 0);
    // An empty list only switches to page 0; the old count stays in the text, so the text alone
    // does not tell whether food is carried.
    EXPECT_EQ(energy->getChild("CC_labelFoodCount1")->text(), "2");
}

TEST_F(BarWorld, AnItemWithoutRowFliesIconsWithoutAPicture) {
    // The row has no icon, so the loaders get an empty address. The flight must not depend on the
    // picture: three icons still start, land and leave the layer.
    withTables(R"({"item_db": {"2": {"id": "2", "initCount": 5, "type": 1}}})");
    bar<CustomGoldBarMain>("CustomGoldBarMain");
    mItem::Inst->addItem("2", 3, -1, 0, true);
    ASSERT_EQ(flying().size(), 3u);
    for (IconAnim* i : flying()) EXPECT_EQ(i->loader->url(), "");
    seconds(1.5f);
    EXPECT_TRUE(flying().empty());
}

}  // namespace
}  // namespace colony::test
