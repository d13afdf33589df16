// The small components and views of the main screen: the registration table, the raid
// bar's zones, the order card, the sign-in reward cell, the drop-count bar, the vehicle
// tip bar, the line tab, the music slider and the views that build themselves.
#include <gtest/gtest.h>

#include <string>

#include "HudWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelAdDrive.h"
#include "game/ui/hud/placeholders/CustomAdDriveTipBar.h"
#include "game/ui/hud/placeholders/CustomAdNetOrderInfo.h"
#include "game/ui/hud/placeholders/CustomBuildingDropCountBar.h"
#include "game/ui/hud/placeholders/CustomSmallWidgets.h"
#include "game/ui/hud/placeholders/CustomTipBars.h"
#include "game/ui/hud/placeholders/PlaceholderViews.h"
#include "game/ui/hud/placeholders/SelfCreatingViews.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Probe.h"

using D = MavEventDispatcher;

namespace colony::test {
namespace {

// Items of packages the demo does not ship, as the screens that would place them lay them out.
const char* kFixturePackages[] = {
    R"({"name":"sign","items":[{"name":"CustomRewardIem","width":100,"height":100,
      "controllers":[{"name":"ad","pages":["normal","ad"]},{"name":"state","pages":["wait","can","done"]}],
      "children":[{"name":"cc_loaderIcon","type":"loader"},{"name":"cc_labelName","type":"text"}]}]})",
    R"({"name":"base","items":[{"name":"ViewStepFoodFlyBar","width":200,"height":60,
      "controllers":[{"name":"c1","pages":["m0","m1"]},{"name":"c2","pages":["s3","s4","s5"]}],
      "children":[{"name":"CC_nodeIconStep3","type":"image"},{"name":"CC_nodeIconStep4","type":"image"},
        {"name":"CC_nodeIconStep5","type":"image"},{"name":"CC_labelCurrGold","type":"text","text":"x"}]}]})",
    R"({"name":"timberGame","items":[{"name":"ViewTimberBamboo","width":80,"height":80,
      "controllers":[{"name":"c1","pages":["a","b","c"]},{"name":"lv","pages":["l0","l1"]}]}]})",
    R"({"name":"catchDollGame","items":[{"name":"ViewCatchDoll","width":10,"height":10,
      "children":[{"name":"cc_loaderIcon","type":"loader","width":64,"height":48}]}]})",
    R"({"name":"managerEvent","items":[{"name":"ViewManagerEventChatItem","width":600,"height":100,
      "controllers":[{"name":"c1","pages":["left","right"]}],
      "children":[{"name":"cc_loaderLeftHead","type":"loader"},{"name":"cc_loaderRightHead","type":"loader"},
        {"name":"cc_labelLeftConent","type":"text"},{"name":"cc_labelRightConent","type":"text"}]}]})",
    R"({"name":"manager","items":[{"name":"CustomLineTab","width":100,"height":60,
      "children":[{"name":"cc_labelLineNoNormal","type":"text"},{"name":"cc_labelLineNoSelect","type":"text"},
        {"name":"cc_buttonEvent","type":"button","width":100,"height":60}]}]})",
    R"({"name":"setting","items":[{"name":"CustomMusicSlider","width":400,"height":40,
      "children":[{"name":"cc_progressBarSliderMusicBg","type":"progressbar","width":360,"height":20},
        {"name":"cc_progressBarSliderMusicFill","type":"progressbar","width":360,"height":20},
        {"name":"cc_imageSliderBlock","type":"loader","width":40,"height":40}]}]})",
    R"({"name":"skin","items":[{"name":"PanelAdDrive","width":720,"height":1280}]})",
    R"({"name":"experience","items":[{"name":"CustomExperienceRewardItem","width":100,"height":100,
      "children":[{"name":"cc_loaderIcon","type":"loader"},{"name":"cc_labelCount","type":"text"}]}]})",
    R"({"name":"PanelGuide","items":[{"name":"ViewGuideTip","width":300,"height":80,
      "children":[{"name":"CC_labelContent","type":"text","text":"tip"}]}]})",
};

// Adds layouts for packages the demo lacks and a way to build classes that are not in the
// registration table. Classes in the table go through build(), the others through buildAs().
class Placeholders : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        // The animation checks below count in seconds, so game time has to run at normal speed.
        engine::Time::setTimeScale(1);
    }
    // Called by the tests that need it rather than from SetUp, because one test first looks at
    // views whose package is absent. A failing ASSERT leaves only this function, not the calling
    // test, and compiles here because the function returns void.
    static void addFixturePackages() {
        for (const char* p : kFixturePackages) ASSERT_NE(ui::Packages::addPackage(p, "test", nullptr), nullptr);
    }
    // An unregistered component built the way a screen's code would make it.
    template <class T>
    T* buildAs(const std::string& url) {
        // The creator has to be set before the item is built, since the factory decides at that
        // moment which class the node gets.
        ui::ObjectFactory::setPackageItemExtension(url, [] { return std::unique_ptr<ui::Component>(new T()); });
        return build<T>(url);
    }
};

TEST_F(Placeholders, RegisteredComponentsOfTheMainPackageAreBuiltAsTheirClasses) {
    for (const char* name :
         {"CustomAdDriveTipBar", "CustomAdGrandfatherTipBar", "CustomAdNetOrderInfo", "CustomBuildingDropCountBar",
          "CustomBuildingTipBar", "CustomFarmDiamondCollectBar", "CustomFarmPoolWaterBar",
          "CustomMachineBuildingProgress", "CustomManagerEventTipBar", "CustomOnceQuest", "CustomStrongEnemyTip",
          "CustomTownBuildingProgress", "CustomTownLoading"}) {
        // The table is keyed by the bare class name, while the built view reports the full url as
        // its source, so both forms are checked.
        const std::string url = std::string("ui://main/") + name;
        SCOPED_TRACE(url);
        EXPECT_TRUE(RegisterKez::hasClass(name));
        ASSERT_NE(ui::Packages::getItemByURL(url), nullptr) << "the demo's main package has the item";
        auto* view = dynamic_cast<IView*>(buildNode(url));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getSourceName(), url);
    }
    // These have no entry in the table, which is why the tests below build the ones they use
    // through buildAs().
    for (const char* unregistered : {"CustomRaidBar", "CustomLineTab", "CustomRewardIem", "CustomBoxBattleTipBar",
                                     "CustomExperienceRewardItem", "CustomDollClip", "CustomManagerHeartBarMain"})
        EXPECT_FALSE(RegisterKez::hasClass(unregistered)) << unregistered;
    EXPECT_TRUE(RegisterKez::hasClass("CustomMusicSlider"));
    EXPECT_TRUE(RegisterKez::hasClass("CustomTitleBar"));
    // Building all the items above must not log a single missing node. This catches a layout that
    // lost a child its class binds.
    EXPECT_EQ(log->count("the package item has no node"), 0) << "the demo's items are complete";
}

TEST_F(Placeholders, RaidBarZoneOfTheCursor) {
    struct Case {
        float x;
        int32_t zone;
    };
    // The cases fit a first zone that ends at 55 and further zones 70 wide: 124.9 is still zone 1,
    // and 265 = 55 + 3 * 70 opens zone 4. Positions past the last zone, such as 400, stay in zone
    // 4 instead of giving a fifth.
    const Case cases[] = {{0, 0}, {54, 0}, {55, 1}, {124.9f, 1}, {265, 4}, {334, 4}, {400, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Each case gets a new bar, because stop() leaves the bar stopped. The cursor is placed
        // and read without a frame in between, so the swing cannot move it.
        auto* bar = buildAs<CustomRaidBar>("ui://main/CustomRaidBar");
        ASSERT_NE(bar->spriteCuser.get(), nullptr);
        EXPECT_FALSE(bar->isStoped());
        bar->spriteCuser->setX(c.x);
        EXPECT_EQ(bar->stop(), c.zone);
        EXPECT_TRUE(bar->isStoped());
        bar->dispose();
    }
}

TEST_F(Placeholders, RaidBarCursorSwingsBackAndForth) {
    auto* bar = buildAs<CustomRaidBar>("ui://main/CustomRaidBar");
    const float start = bar->spriteCuser->x();
    // The cursor needs about one second each way: near 0 after the first, back near its start
    // after the second. The checks allow a few units, since a frame rarely falls exactly on the
    // turning point.
    seconds(1.05f);
    EXPECT_NEAR(bar->spriteCuser->x(), 0, 5);
    seconds(1.0f);
    EXPECT_NEAR(bar->spriteCuser->x(), start, 5);
    bar->stop();
    // After stop() the position must be exactly the same half a second later, so no tolerance is
    // allowed here.
    const float stoppedAt = bar->spriteCuser->x();
    seconds(0.5f);
    EXPECT_EQ(bar->spriteCuser->x(), stoppedAt);
}

TEST_F(Placeholders, OrderCardShowsThreeOfFourStepsAndRedrawsOnChange) {
    auto* card = build<CustomAdNetOrderInfo>("ui://main/CustomAdNetOrderInfo");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->originHeight, 120);
    engine::GameObject* go = engine::GameObject::create("order");
    auto* order = go->addComponent<AdNetOrderScript>();
    AdNetOrderGenDataInfo info;
    info.rewardMoney = 1234567;
    info.rewardDiamond = 8;
    // The three numbers are the step, the count already got and the count needed. Step 4 with 2 of
    // 2 is complete and shows its flag; step 1 with 0 of 3 is not. The map keeps the order of
    // insertion, which decides the row each step gets.
    info.needStepToCountDict.set(4, {4, 2, 2});
    info.needStepToCountDict.set(1, {1, 0, 3});
    info.needStepToCountDict.set(5, {5, 1, 5});
    // Step 2 is left out of the card although its count is full. With it the card would need a
    // fourth row, and it has only three.
    info.needStepToCountDict.set(2, {2, 9, 9});
    order->orderDataInfo = info;

    card->setItemInfo(order, *order->getNeedItemInfo());
    // Three rows add 100 to the original height of 120; the single row further down adds 25 and
    // gives 145. The height is worked out from the original each time, so it does not grow with
    // repeated calls.
    EXPECT_EQ(card->height(), 120 + 100);
    EXPECT_EQ(card->labelRewardMoney->text(), "1234567");
    EXPECT_EQ(card->labelRewardDiamond->text(), "8");
    EXPECT_TRUE(card->groupCost03->visible());
    // The steps in the order they were added: 4, 1, 5 (2 is not shown).
    EXPECT_EQ(card->loaderCostIcon01->url(), "ui://base/step4_food");
    EXPECT_EQ(card->loaderCostIcon02->url(), "ui://base/step1_food");
    EXPECT_EQ(card->labelCostCount01Now->text(), "2");
    EXPECT_EQ(card->labelCostCount01->text(), "/2");
    EXPECT_TRUE(card->imageCompleteFlag01->visible());
    EXPECT_FALSE(card->imageCompleteFlag02->visible());

    // Changing the order does not touch the card directly. The redraw arrives with a queued event,
    // so the label still reads "0" until the frame runs.
    order->addGotStepCount(1);
    EXPECT_EQ(card->labelCostCount02Now->text(), "0") << "redrawn at the next pump";
    frames(1);
    EXPECT_EQ(card->labelCostCount02Now->text(), "1");

    AdNetOrderStepMap one;
    one.set(3, {3, 0, 1});
    // Reusing the card with fewer steps must hide the rows left over from the previous order, not
    // just fill the first one.
    card->setItemInfo(order, one);
    EXPECT_EQ(card->height(), 145);
    EXPECT_TRUE(card->groupCost01->visible());
    EXPECT_FALSE(card->groupCost02->visible());
    EXPECT_FALSE(card->groupCost03->visible());
}

TEST_F(Placeholders, RewardCellStatePages) {
    struct Case {
        bool bAd;
        int32_t status;
        int32_t page;
    };
    // The same status means different things for the two kinds of cell. With an ad, 3 gives page
    // 1, 4 gives page 2 and the other values tried give page 0. Without an ad, 1 gives page 1, the
    // higher values give page 2, and zero or below gives page 0.
    const Case cases[] = {{true, 3, 1}, {true, 4, 2}, {true, 2, 0}, {true, 0, 0}, {false, 1, 1},
                          {false, 0, 0}, {false, -1, 0}, {false, 2, 2}, {false, 4, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomRewardIem::statePage(c.bAd, c.status), c.page) << c.bAd << " " << c.status;

    addFixturePackages();
    auto* cell = buildAs<CustomRewardIem>("ui://sign/CustomRewardIem");
    // An ad cell with status 4 selects page 1 of "ad" and, by the rule above, page 2 of "state".
    // The controllers are found by name, so the layout must keep both names.
    cell->setItem(2, 500, "", "", true, 4);
    EXPECT_EQ(cell->loaderIcon->url(), "ui://main/coin");
    EXPECT_EQ(cell->labelName->text(), "金币");
    EXPECT_EQ(cell->getController("ad")->selectedIndex(), 1);
    EXPECT_EQ(cell->getController("state")->selectedIndex(), 2);
    // An icon and a name passed in are shown as they are, even though the item id is the same as
    // before. The second call must also turn both controllers back, as cells are filled again.
    cell->setItem(2, 500, "ui://sign/own", "自己", false, 1);
    EXPECT_EQ(cell->loaderIcon->url(), "ui://sign/own");
    EXPECT_EQ(cell->labelName->text(), "自己");
    EXPECT_EQ(cell->getController("ad")->selectedIndex(), 0);
    EXPECT_EQ(cell->getController("state")->selectedIndex(), 1);
}

TEST_F(Placeholders, FoodStepBarAndTheViewsThatCheckLoading) {
    // Without their packages the views do not load and their setters change nothing.
    auto* bar0 = ui::make<ViewStepFoodFlyBar>();
    auto* chat0 = ui::make<ViewManagerEventChatItem>();
    auto* bamboo0 = ui::make<ViewTimberBamboo>();
    frames(2);
    EXPECT_FALSE(bar0->isLoaded());
    // Each of these setters checks that its view is loaded before it touches a node or a field.
    // That is why foodStep stays 0 although a step of 4 is passed.
    bar0->setData(1, 4, 9);
    chat0->setData(true, "hi", "1000");
    bamboo0->setData(1, 1);
    EXPECT_EQ(bar0->foodStep, 0);
    EXPECT_EQ(bamboo0->getTypeState(), 0);

    // Must not move up: from here on new views find their packages, while the three above had to
    // be made without them.
    addFixturePackages();
    auto* bar = ui::make<ViewStepFoodFlyBar>();
    ASSERT_TRUE(bar->isLoaded()) << "built in its constructor";
    // The step picks its page by its distance from 3, so step 3 gives page 0 and step 5 gives page
    // 2. The first argument goes straight to the map controller.
    bar->setData(1, 3, -1);
    EXPECT_EQ(bar->mapCtrl->selectedIndex(), 1);
    EXPECT_EQ(bar->stepFoodCtrl->selectedIndex(), 0);
    EXPECT_EQ(bar->labelCurrGold->text(), "x") << "a negative amount leaves the label";
    bar->setData(0, 5, 42);
    EXPECT_EQ(bar->stepFoodCtrl->selectedIndex(), 2);
    EXPECT_EQ(bar->labelCurrGold->text(), "42");
    // Starting from scale 0 makes the animation visible to the test: it has to bring the node to
    // full size within 0.55 s.
    bar->getResNode()->setScale(0);
    bar->showAni();
    seconds(0.55f);
    EXPECT_FLOAT_EQ(bar->getResNode()->scaleX(), 1);

    auto* bamboo = ui::make<ViewTimberBamboo>();
    // The first number is the type that getTypeState() returns, the second selects the page of the
    // "lv" controller.
    bamboo->setData(2, 1);
    EXPECT_EQ(bamboo->getTypeState(), 2);
    EXPECT_EQ(bamboo->lvTypeCtrl->selectedIndex(), 1);

    auto* chat = ui::make<ViewManagerEventChatItem>();
    // The flag chooses the side: true shows page 1 and fills the right-hand nodes, false shows
    // page 0 and fills the left ones. The head picture's url is made from the id, so "1000" gives
    // head1000.
    chat->setData(true, "你好", "1000");
    EXPECT_EQ(chat->stateCtrl->selectedIndex(), 1);
    EXPECT_EQ(chat->labelRightConent->text(), "你好");
    EXPECT_EQ(chat->loaderRightHead->url(), "ui://main/head1000");
    chat->setData(false, "再见", "1000");
    EXPECT_EQ(chat->stateCtrl->selectedIndex(), 0);
    EXPECT_EQ(chat->labelLeftConent->text(), "再见");

    auto* doll = ui::make<ViewCatchDoll>();
    // The view takes over the loader's size: it is laid out as 10 by 10 but must end at 64 by 48,
    // or whoever places it would work with the wrong bounds.
    doll->setData("3");
    EXPECT_EQ(doll->getDollId(), "3");
    EXPECT_EQ(doll->loaderIcon->url(), "ui://main/doll3");
    EXPECT_EQ(doll->width(), 64);
    EXPECT_EQ(doll->height(), 48);
}

TEST_F(Placeholders, DropCountBarOnlyShrinks) {
    auto* bar = build<CustomBuildingDropCountBar>("ui://main/CustomBuildingDropCountBar");
    ASSERT_NE(bar, nullptr);
    engine::GameObject* go = engine::GameObject::create("drop");
    auto* drop = go->addComponent<baseDropAreaScript>();
    // The payload has to be exactly an engine::Ref of the script type, because the handler gets it
    // out of a std::any; a raw pointer would be a different type.
    D::DispatchEventImm(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA, engine::Ref<baseDropAreaScript>(drop));
    EXPECT_EQ(bar->enteredDropAreaScript.get(), nullptr) << "kept only once the stage guides are done";
    mgrGame::currSaveInfo.bAllStageGuideCompleted = true;
    D::DispatchEventImm(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA, engine::Ref<baseDropAreaScript>(drop));
    EXPECT_EQ(bar->enteredDropAreaScript.get(), drop);
    EXPECT_EQ(bar->scaleX(), 1) << "entering shows nothing new";
    // The guides are done by now, so a refusal here can only come from the payload's type. A wrong
    // type must leave the field null and not throw.
    D::DispatchEventImm(BASE_MSG::MSG_ENTER_BUILDING_CARRY_AREA, std::string("not an area"));
    EXPECT_EQ(bar->enteredCarryAreaScript.get(), nullptr);

    // Leaving drops the reference and the show flag at once, while the scale takes up to 0.25 s to
    // reach 0. Code that asks whether the bar is shown should therefore not go by the scale.
    D::DispatchEventImm(BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA, engine::Ref<baseDropAreaScript>(drop));
    EXPECT_EQ(bar->enteredDropAreaScript.get(), nullptr);
    EXPECT_FALSE(bar->bShow);
    seconds(0.25f);
    EXPECT_EQ(bar->scaleX(), 0);

    DropCountBarFoodInfo food;
    food.foodId = 7001;
    food.currCount = 3;
    food.maxCount = 10;
    bar->setFoodInfo(&food);
    EXPECT_EQ(bar->loaderIcon->url(), "ui://main/food7001");
    EXPECT_EQ(bar->labelAmount->text(), "3/10");
    // An id of 0 and a null pointer are both ignored. The label keeps "3/10" although the count
    // passed with id 0 is 4.
    food.foodId = 0;
    food.currCount = 4;
    bar->setFoodInfo(&food);
    bar->setFoodInfo(nullptr);
    EXPECT_EQ(bar->labelAmount->text(), "3/10");
    // After cleanShow() no timer may be left, as it could still fire for a bar that is no longer
    // in use.
    bar->cleanShow();
    EXPECT_EQ(bar->syncBuildingAreaTipBarTimer, nullptr);
}

TEST_F(Placeholders, VehicleTipBarPausesTheStageAndOffersTheVehicle) {
    // Needed for the "skin" package: without its PanelAdDrive item the dialog could not be opened
    // at the end.
    addFixturePackages();
    auto* bar = build<CustomAdDriveTipBar>("ui://main/CustomAdDriveTipBar");
    ASSERT_NE(bar, nullptr);
    watch({BASE_MSG::MSG_PAUSE_STAGE});
    // The first click comes before a vehicle is set. A frame runs before the check, so a pause
    // event that was only queued would be noticed too.
    bar->on_click_buttonEvent();
    frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->contains("CustomAdDriveTipBar: no vehicle to offer"));

    engine::GameObject* go = engine::GameObject::create("drive");
    auto* drive = go->addComponent<adDriveScript>();
    drive->driveId = 4001;
    // The vehicle has to be set before the click. The bar then pauses the stage with its own
    // reason text and hands the vehicle's id to the dialog.
    bar->setAdDriveScript(drive);
    bar->on_click_buttonEvent();
    EXPECT_TRUE(events.empty()) << "queued to the next pump";
    frames(1);
    ASSERT_EQ(eventsOf(BASE_MSG::MSG_PAUSE_STAGE).size(), 1u);
    EXPECT_EQ(textOf(events[0].payload), "ad_drive_trigger");
    auto* dialog = Director::findPanel<PanelAdDrive>();
    ASSERT_NE(dialog, nullptr);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // context fails the next line cleanly. The number 4001 arrives in it as the text "4001".
    const auto* ctx = std::any_cast<AdDriveContext>(&dialog->context);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->driveId, "4001");
    ASSERT_TRUE(ctx->callback != nullptr);
    ctx->callback(true);
    // The log line comes before the check for a vehicle, so the click without one is counted as
    // well.
    EXPECT_EQ(log->count("---> on_click_buttonEvent"), 2);
}

TEST_F(Placeholders, LineTabQueuesItsNumber) {
    addFixturePackages();
    // Built through buildAs() because the tab is not in the registration table.
    auto* tab = buildAs<CustomLineTab>("ui://manager/CustomLineTab");
    // The number goes to both labels, so the tab reads the same whether the normal or the selected
    // one is showing.
    tab->setLineNo(3);
    EXPECT_EQ(tab->labelLineNoNormal->text(), "3");
    EXPECT_EQ(tab->labelLineNoSelect->text(), "3");
    watch({BASE_MSG::MSG_MANAGER_TAB_CLICK});
    // The click only queues its event, and the line number travels as text. A listener has to read
    // "3" and not an integer.
    tab->on_click_buttonEvent();
    EXPECT_TRUE(events.empty());
    frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(textOf(events[0].payload), "3");
}

TEST_F(Placeholders, MusicSliderBlockSitsAtTheRightEnd) {
    addFixturePackages();
    auto* slider = build<CustomMusicSlider>("ui://setting/CustomMusicSlider");
    ASSERT_NE(slider, nullptr);
    // The x of 360 is the width of the two progress bars in the fixture, not the 400 of the whole
    // item. A change to the bars' width there has to be carried over to this test.
    EXPECT_EQ(slider->currBlockPos, (engine::Vector2{360, 20}));
    EXPECT_EQ(slider->imageSliderBlock->position(), (engine::Vector2{360, 20}));
    std::string why;
    // Goes through the real touch path, and why tells what stopped it if the block cannot be hit.
    // A tap without a drag must leave the block where it is.
    ASSERT_TRUE(ui::tap(slider->imageSliderBlock.get(), &why)) << why;
    frames(2);
    EXPECT_EQ(slider->imageSliderBlock->position(), (engine::Vector2{360, 20}));
}

TEST_F(Placeholders, ExperienceCellAndGuideTip) {
    addFixturePackages();
    auto* cell = buildAs<CustomExperienceRewardItem>("ui://experience/CustomExperienceRewardItem");
    // Here the item id is a string, unlike the number CustomRewardIem takes. Item "1" gets the
    // diamond picture, and the count is shown as plain text.
    cell->setData("1", 12);
    EXPECT_EQ(cell->rewardItemId, "1");
    EXPECT_EQ(cell->labelCount->text(), "12");
    EXPECT_EQ(cell->loaderIcon->url(), "ui://main/diamond");

    auto* tip = ui::make<ViewGuideTip>();
    // This view is loaded by create(), while ViewStepFoodFlyBar above was loaded as soon as it was
    // constructed. Its label can be read only after this call.
    tip->create(nullptr);
    ASSERT_TRUE(tip->isLoaded());
    ASSERT_NE(tip->labelContent.get(), nullptr);
    tip->on_click_labelContent();
    EXPECT_TRUE(log->contains("---> on_click_labelContent"));
}

TEST_F(Placeholders, TipBarsOnlyLog) {
    auto* grandfather = build<CustomAdGrandfatherTipBar>("ui://main/CustomAdGrandfatherTipBar");
    ASSERT_NE(grandfather, nullptr);
    ItemInfo reward;
    reward.itemId = "2";
    reward.count = 5;
    // The bar does not keep the reward it is given, so currItemInfo stays empty after the call.
    grandfather->setItemInfo(reward);
    EXPECT_FALSE(grandfather->currItemInfo.has_value());
    std::string why;
    // The tap proves that the button is wired to the handler: one tap must give exactly one log
    // line. A listener added twice would give two.
    ASSERT_TRUE(ui::tap(grandfather->buttonEvent.get(), &why)) << why;
    frames(2);
    EXPECT_EQ(log->count("---> on_click_buttonEvent"), 1);

    auto* building = build<CustomBuildingTipBar>("ui://main/CustomBuildingTipBar");
    // Called directly, so this checks the handler but not its wiring. The log is not cleared in
    // between, which is why the count at the end of this part is 2.
    building->on_click_buttonEvent();
    // Delivered at once and with no building set: the handler has to cope with an empty reference
    // and leave it empty.
    D::DispatchEventImm(BASE_MSG::MSG_PANEL_BUILDING_DIALOG_CLOSED);
    EXPECT_EQ(building->scriptBuilding.get(), nullptr);
    EXPECT_EQ(log->count("---> on_click_buttonEvent"), 2);

    auto* town = build<CustomTownBuildingProgress>("ui://main/CustomTownBuildingProgress");
    ASSERT_NE(town->groupStatusProgress.get(), nullptr);
    town->on_click_buttonBuildingInfo();
    EXPECT_TRUE(log->contains("---> on_click_buttonBuildingInfo"));
}

}  // namespace
}  // namespace colony::test
