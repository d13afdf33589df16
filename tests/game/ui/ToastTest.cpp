/*
 * Drives the text and icon toasts through the alert service and the event dispatcher, then reads
 * the toast classes' static lists and nodes to check order, position, timing and reuse. The
 * fixture loads the base package and then initialises both toast kinds on the layers that the base
 * SetUp has created. A text alert changes the list at once, so a test can look at it before
 * running a frame; seconds() then moves the animations on.
 */
#include "UiGameWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/state/mgrAlert.h"
#include "game/ui/hud/IconAmountTipItem.h"
#include "game/ui/hud/ViewTipItem.h"

namespace colony::test {
namespace {

class ToastTest : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        addContentPackage("base");
        ViewTipItem::init();
        IconAmountTipItem::init();
    }
    // Heights in list order, newest toast first. An empty slot gives 0, which matches none of the
    // negative heights expected below.
    static std::vector<float> ys() {
        std::vector<float> out;
        for (auto& t : ViewTipItem::itemList) out.push_back(t ? t->y() : 0);
        return out;
    }
    // Leaves out finished toasts, which stay in the list for reuse, so the list's size does not
    // tell how many are on show.
    static std::vector<std::string> showing() {
        std::vector<std::string> out;
        for (auto& t : ViewTipItem::itemList)
            if (t && !t->isDone) out.push_back(t->m_text);
        return out;
    }
};

TEST_F(ToastTest, InitPlacesOneQueueNodePerKindOnTheTopLayerOnce) {
    // SetUp has already called init once, so this second call must keep the existing nodes instead
    // of adding another pair.
    ViewTipItem::init();
    ui::Component* top = Director::getLayer(PANEL_LAYER::TOP);
    int tips = 0, icons = 0;
    for (int i = 0; i < top->numChildren(); ++i) {
        tips += top->getChildAt(i)->name() == "ViewTipItemNode";
        icons += top->getChildAt(i)->name() == "IconAmountTipItemNode";
    }
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(icons, 1);
    EXPECT_FLOAT_EQ(ViewTipItem::centerNode->x(), 360);
    EXPECT_FLOAT_EQ(ViewTipItem::centerNode->y(), 640);
}

TEST_F(ToastTest, TwoTextsQueueUpAndShowOneAboveTheOther) {
    mgrAlert::alertText("增加成功");
    mgrAlert::alertText("金币不足!");
    EXPECT_EQ(showing(), (std::vector<std::string>{"金币不足!", "增加成功"}));
    // Slots lie 70 px apart from -150 upwards; the second text pushes the first from -150 to -220.
    EXPECT_EQ(ys(), (std::vector<float>{-150, -220}));
    ViewTipItem* newest = ViewTipItem::itemList[0].get();
    EXPECT_EQ(newest->textLabel->text(), "金币不足!");
    seconds(0.25f);
    // The rise to -88 belongs to the inner animNode, separate from the slot height checked above.
    EXPECT_FLOAT_EQ(newest->animNode->y(), -88);
    EXPECT_FLOAT_EQ(newest->animNode->alpha(), 1);
    seconds(2.2f);  // 2.4 s after the start
    EXPECT_TRUE(showing().empty());
    EXPECT_FALSE(newest->visible());
}

TEST_F(ToastTest, TheSameTextWhileShowingPopsUpAgainInPlace) {
    mgrAlert::alertText("a");
    mgrAlert::alertText("b");
    seconds(1.5f);
    mgrAlert::alertText("a");
    EXPECT_EQ(ViewTipItem::itemList.size(), 2u);
    EXPECT_EQ(showing(), (std::vector<std::string>{"b", "a"}));  // no reordering
    ViewTipItem* a = ViewTipItem::itemList[1].get();
    // Scale 0 is the start of a new pop, while the height is already the risen one.
    EXPECT_FLOAT_EQ(a->animNode->scaleX(), 0);
    EXPECT_FLOAT_EQ(a->animNode->y(), -88);
    seconds(1.5f);  // "b" has ended, "a" lasts 2.4 s from its replay
    EXPECT_EQ(showing(), (std::vector<std::string>{"a"}));
    // 4.0 s in total, past the end of the replay at 1.5 + 2.4 = 3.9 s.
    seconds(1.0f);
    EXPECT_TRUE(showing().empty());
}

TEST_F(ToastTest, AFifthTextReusesTheOldestToast) {
    for (const char* t : {"1", "2", "3", "4"}) mgrAlert::alertText(t);
    EXPECT_EQ(ys(), (std::vector<float>{-150, -220, -290, -360}));
    // Kept to show that the same object comes back at the front with the new text.
    ViewTipItem* oldest = ViewTipItem::itemList.back().get();
    mgrAlert::alertText("5");
    EXPECT_EQ(ViewTipItem::itemList.size(), 4u);
    EXPECT_EQ(ViewTipItem::itemList.front().get(), oldest);
    EXPECT_EQ(showing(), (std::vector<std::string>{"5", "4", "3", "2"}));
    EXPECT_EQ(ys(), (std::vector<float>{-150, -220, -290, -360}));
}

TEST_F(ToastTest, TextToastsRunDuringAPauseIconToastsStandStill) {
    engine::Time::setTimeScale(0);
    mgrAlert::alertText("paused");
    mgrAlert::alertIconAmount("ui://base/icon", "+5", 0, 0);
    // Text toasts end although the time scale is 0; the icon toast has not advanced.
    seconds(3);
    EXPECT_TRUE(showing().empty());
    ASSERT_EQ(IconAmountTipItem::itemList.size(), 1u);
    EXPECT_FALSE(IconAmountTipItem::itemList[0]->isDone);
    engine::Time::setTimeScale(1);
    seconds(1.4f);
    EXPECT_TRUE(IconAmountTipItem::itemList[0]->isDone);
}

TEST_F(ToastTest, AnIconToastWithTheSamePayloadIsNotShownTwice) {
    auto payload = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"ui://base/coin", "+100", "0", "0"});
    // Both events carry the same shared list, and that makes the second one a replay. Equal
    // contents in separate lists do not count as the same, as the calls below show.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_ICON_AMOUNT_TIP, IconAmountTipItem::Payload(payload));
    MavEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_ICON_AMOUNT_TIP, IconAmountTipItem::Payload(payload));
    ASSERT_EQ(IconAmountTipItem::itemList.size(), 1u);
    IconAmountTipItem* item = IconAmountTipItem::itemList[0].get();
    EXPECT_EQ(item->loaderIcon->url(), "ui://base/coin");
    EXPECT_EQ(item->textLabel->text(), "+100");
    EXPECT_FLOAT_EQ(item->animNode->y(), -88);  // replayed in place

    // The alert service builds a new list for every call: each makes a toast.
    mgrAlert::alertIconAmount("ui://base/coin", "+100", 0, 0);
    mgrAlert::alertIconAmount("ui://base/coin", "+100", 0, 0);
    EXPECT_EQ(IconAmountTipItem::itemList.size(), 3u);
}

TEST_F(ToastTest, AWideTextIsScaledDownToTheScreenWidth) {
    mgrAlert::alertText(std::string(100, 'w'));  // 100 x 14 px at font 28
    ViewTipItem* t = ViewTipItem::itemList[0].get();
    EXPECT_NEAR(t->textLabel->scaleX(), 720.0f / t->textLabel->width(), 1e-4);
    // A fresh short toast must not take over the scale of the wide one.
    mgrAlert::alertText("short");
    EXPECT_FLOAT_EQ(ViewTipItem::itemList[0]->textLabel->scaleX(), 1);
}

}  // namespace
}  // namespace colony::test
