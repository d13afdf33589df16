/*
 * Feeds simulated taps in the two top corners of the screen through the tap watcher into
 * MCMavManager. The taps gather as digits in inputCode, and a full code opens the rights notice or
 * the developer panel. The fixture maps each digit of a code string to a screen position, so a
 * test reads as the code it types. Timing is part of the input: about two seconds without a tap
 * empty the gathered code, so the fixture pauses 0.5 s between taps.
 */
#include "sdk/core/MCMavManager.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "sdk/core/MCMavTapWatcher.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavUiManager.h"

using colony::test::SdkCoreFixture;

namespace {

class CornerTaps : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        addDialogTemplates();
        useConfig();
        MCMavManager::Init();
    }
    // A released tap at (x, y from the top), then 0.5 s.
    void tap(float x, float fromTop, float pause = 0.5f) {
        // Screen y grows upwards, so 10 from the top of a screen 2000 high is y 1990.
        float y = static_cast<float>(engine::Screen::height()) - fromTop;
        engine::Input::pointerDown({x, y});
        // The frame between press and release keeps them apart, as in a real tap.
        frames(1);
        engine::Input::pointerUp({x, y});
        frames(1);
        seconds(pause);
    }
    void taps(const std::string& code, float lastPause = 0.5f) {
        for (size_t i = 0; i < code.size(); ++i) {
            // 1 taps 10 px from the left edge, 2 taps 10 px from the right edge, and 0 lands at x
            // 500, 900 below the top, outside both corners.
            float x = code[i] == '1' ? 10.0f : code[i] == '2' ? engine::Screen::width() - 10.0f : 500.0f;
            tap(x, code[i] == '0' ? 900.0f : 10.0f, i + 1 == code.size() ? lastPause : 0.5f);
        }
    }
    engine::GameObject* notice() { return engine::GameObject::find("MavSimpleDialog"); }
    engine::GameObject* panel() { return engine::GameObject::find("MavGoldFingerPanelCanvas"); }
};

TEST_F(CornerTaps, TheRightsCodeShowsTheDecodedNotice) {
    taps("122122");
    ASSERT_TRUE(notice());
    EXPECT_EQ(engine::CanvasTree::text(*notice(), "MavDialogTitle"), "版权信息");
    EXPECT_EQ(engine::CanvasTree::text(*notice(), "MavDialogContent"), "测试通告");
    EXPECT_EQ(engine::CanvasTree::text(*notice(), "MavDialogYesText"), "确定");
    EXPECT_EQ(MCMavManager::inputCode, "122122") << "kept after a match";
    EXPECT_TRUE(engine::CanvasTree::click(*notice(), "MavDialogYes"));
    frames(1);
    EXPECT_FALSE(notice()) << "the button dismisses it";
    tap(10, 10, 2.1f);
    EXPECT_EQ(MCMavManager::inputCode, "") << "cleared 2 s after the next tap";
}

TEST_F(CornerTaps, PausesAndMiddleTapsStartOver) {
    taps("12212");
    // Together with the 0.5 s after the last tap this makes 2.5 s, so the 2 that follows counts as
    // a first digit and not as the sixth of 122122.
    seconds(2.0f);
    taps("2");
    EXPECT_FALSE(notice()) << "the pause cleared the code; it restarts with 2";
    EXPECT_EQ(MCMavManager::inputCode, "2");
    taps("2122022212");
    EXPECT_FALSE(panel());
    // The middle tap drops the digits left over, so the developer code starts from an empty text.
    taps("0");
    taps("21222212");
    EXPECT_TRUE(panel()) << "the developer code opens the panel";
}

TEST_F(CornerTaps, WithoutDeveloperToolsTheDeveloperCodeOpensNothing) {
    MavDeveloperBuild::setEnabled(false);
    taps("21222212");
    EXPECT_FALSE(panel());
    EXPECT_FALSE(MavGoldFingerManager::goldFingerPanel);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "the developer panel is not in this build"));
    taps("0");
    taps("122122");
    EXPECT_TRUE(notice()) << "the rights notice is unchanged";
}

TEST_F(CornerTaps, CornersAreStrictSquaresOf250Pixels) {
    using W = MCMavTapWatcher;
    int h = engine::Screen::height(), w = engine::Screen::width();
    // 249 px from both edges is still inside; 250 on either axis is outside.
    EXPECT_EQ(W::classify({249, static_cast<float>(h - 249)}), "1");
    EXPECT_EQ(W::classify({250, static_cast<float>(h - 10)}), "0");
    EXPECT_EQ(W::classify({10, static_cast<float>(h - 250)}), "0");
    EXPECT_EQ(W::classify({static_cast<float>(w - 249), static_cast<float>(h - 1)}), "2");
    EXPECT_EQ(W::classify({static_cast<float>(w - 250), static_cast<float>(h - 1)}), "0");
}

TEST_F(CornerTaps, TheCodesAreSettings) {
    MavTapCodeSettings::current().rightsNotice = "11";
    taps("11");
    EXPECT_TRUE(notice());
    MavTapCodeSettings::reset();
    EXPECT_EQ(MCMavManager::ENTER_CODE_RIGHT(), "122122");
    EXPECT_EQ(MCMavManager::ENTER_CODE_GOLD_FINGER(), "21222212");
}

}  // namespace
