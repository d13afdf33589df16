// The incubating egg slot dialog: time left and progress redrawn every second, the video
// taking 30 minutes off the slot while the dialog stays open, closing once the slot is done,
// and the dialog opened without its slot.
#include "OfferDialogWorld.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"

namespace colony::test {
namespace {

// Drives the incubating dialog for one building slot against a wall clock the tests move by hand.
// A slot is marked as started in mgrIncubateBuilding, the dialog opens with the building id and
// slot index, and its redraw shows the time left. A video success changes the manager's time at
// once, while the label follows on the next redraw. The start mark has to come before the opening,
// because a slot with no time left closes the dialog straight away.
class IncubatingDialog : public OfferDialogs {
protected:
    void SetUp() override {
        OfferDialogs::SetUp();
        // Slot 0 of 8001 takes 60 s and slot 1 takes 3600 s. 8005 has a zero duration and 8006 has
        // no durations, for the edge cases of the percentage.
        patchTables(R"({"building_db": {
            "8001": {"id": "8001", "buildingType": 24, "incubateAntId": 2201, "incubateAntTimeArr": [60, 3600]},
            "8005": {"id": "8005", "buildingType": 24, "incubateAntId": 2201, "incubateAntTimeArr": [0]},
            "8006": {"id": "8006", "buildingType": 24, "incubateAntId": 2201}
        }})");
    }
    // Moves the wall clock and lets the dialog's 1 s redraw run.
    void later(double s) {
        // Running frames does not move the wall clock, so both steps are needed: the first changes
        // the time left, the second gets past one redraw.
        engine::WallClock::advanceSeconds(s);
        seconds(1.05f);
    }
};

TEST_F(IncubatingDialog, ShowsTheSlotEverySecondAndTheVideoTakesHalfAnHourOff) {
    mgrIncubateBuilding::markBuildingStartBuildAntIndex("8001", 1);
    engine::WallClock::advanceSeconds(600);
    auto p = open<PanelIncubatingDialog>(PanelIncubatingDialogContext{"8001", 1});
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "does not pause";
    EXPECT_EQ(p->labelLeftTime->text(), "00:50:00");
    // 600 of 3600 s have passed, which is 16.67 percent.
    EXPECT_NEAR(p->progressPassTime->value(), 100.0 / 6, 1e-9);

    later(1);
    EXPECT_EQ(p->labelLeftTime->text(), "00:49:59");
    later(1);
    EXPECT_EQ(p->labelLeftTime->text(), "00:49:58");

    p->on_click_buttonSpeedAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_incubate_speed_up");
    EXPECT_EQ(mgrAdv::dispatched[0].param, "");
    succeed("ad_game_speed_up");  // another point's
    EXPECT_EQ(mgrIncubateBuilding::getBuildingAntIndexCompleteLeftSecTime("8001", 1), 2998);
    succeed("ad_incubate_speed_up");
    // The manager's time drops before another frame runs: 2998 - 1800 = 1198.
    EXPECT_EQ(mgrIncubateBuilding::getBuildingAntIndexCompleteLeftSecTime("8001", 1), 1198);
    seconds(1.05f);
    ASSERT_TRUE(p) << "stays open after the video";
    EXPECT_FALSE(p->isClosing());
    EXPECT_EQ(p->labelLeftTime->text(), "00:19:58");
    EXPECT_NEAR(p->progressPassTime->value(), (1 - 1198.0 / 3600) * 100, 1e-9);

    // The second video removes the rest: the next redraw closes the dialog.
    succeed("ad_incubate_speed_up");
    seconds(1.05f);
    EXPECT_TRUE(!p || p->isClosing()) << "closed within a second";
    pastClose();
    EXPECT_FALSE(p);
}

TEST_F(IncubatingDialog, ClosesWithinASecondOfTheSlotsEnd) {
    mgrIncubateBuilding::markBuildingStartBuildAntIndex("8001", 0);
    auto p = open<PanelIncubatingDialog>(PanelIncubatingDialogContext{"8001", 0});
    ASSERT_TRUE(p);
    later(58);
    EXPECT_FALSE(p->isClosing());
    EXPECT_EQ(p->labelLeftTime->text(), "00:00:02");
    engine::WallClock::advanceSeconds(2);
    seconds(0.5f);
    // Stops as soon as the dialog starts closing, so it can still be examined before the close
    // animation ends and it is disposed.
    host->runUntil([&p] { return !p || p->isClosing(); }, 40);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isClosing()) << "closed within a second";
    EXPECT_EQ(p->progressPassTime->value(), 100);
    p->on_click_buttonClose();  // already closing: nothing breaks
    pastClose();
    EXPECT_FALSE(p);
}

TEST_F(IncubatingDialog, ProgressOfMissingRowsAndSlots) {
    struct Case {
        const char* building;
        int32_t index;
        int32_t left;
        double percent;
    };
    // With 900 of 3600 s left, 75 percent has passed. An index outside the array, an unknown
    // building and a row without durations give 0, while a zero duration counts as finished and
    // gives 100.
    const Case cases[] = {
        {"8001", 1, 900, 75}, {"8001", 1, 0, 100}, {"8001", 2, 10, 0},  {"8001", -1, 10, 0},
        {"7777", 0, 10, 0},   {"8006", 0, 10, 0},  {"8005", 0, 10, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PanelIncubatingDialog::passedPercent(c.building, c.index, c.left), c.percent)
            << c.building << "[" << c.index << "]";
}

TEST_F(IncubatingDialog, WithoutItsSlotItClosesAndASlotNotIncubatingClosesToo) {
    engine::Ref<PanelIncubatingDialog> bare(Director::openPanel<PanelIncubatingDialog>());
    frames(2);
    pastClose();
    EXPECT_FALSE(bare);

    // Slot 0 was not started in this test, so the dialog is already closing after its first two
    // frames.
    auto idle = open<PanelIncubatingDialog>(PanelIncubatingDialogContext{"8001", 0});
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->isClosing()) << "nothing left to wait for";
}

}  // namespace
}  // namespace colony::test
