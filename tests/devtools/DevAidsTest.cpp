// The floating debug button, the item cheat panel, the start-up test component, the
// particle check and the frame-rate overlay.
#include <gtest/gtest.h>

#include "DevtoolsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/records/ItemChangeEvent.h"
#include "devtools/DebugGoldFinger.h"
#include "devtools/DebugItem.h"
#include "devtools/DebugMain.h"
#include "devtools/components/FpsGUI.h"
#include "devtools/components/MainTest.h"
#include "devtools/components/TestTools.h"
#include "framework/config/db.h"
#include "framework/res/ResLoader.h"
#include "game/startup/GameBoot.h"
#include "platform/net/Http.h"
#include "game/state/mItem.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/ui/Root.h"
#include "sdk/core/Game2PageScript.h"

namespace colony::test {
namespace {

class DevAids : public DevtoolsWorld {
protected:
    // Presses the button's centre, moves the pointer by `move` over the hold, releases.
    void press(ui::Node* button, float holdSeconds, engine::Vector2 move) {
        // The centre is fixed in stage coordinates before the press, and each later position is
        // built from it, so a button that follows the pointer does not bend the path. Input takes
        // screen coordinates, hence the conversion at each call.
        engine::Vector2 at = button->localToGlobal({button->width() / 2, button->height() / 2});
        engine::Input::pointerDown(ui::Root::stageToScreen(at));
        frames(1);
        // The hold is counted in frames at 60 a second, less the one already run after the press:
        // 0.25 s gives 15 - 1 = 14 moves, 0.1 s gives 6 - 1 = 5. The lower bound of 1 keeps the
        // division below valid for very short holds.
        int steps = std::max(1, static_cast<int>(holdSeconds * 60 + 0.5f) - 1);
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 p{at.x + move.x * i / steps, at.y + move.y * i / steps};
            engine::Input::pointerMove(ui::Root::stageToScreen(p));
            frames(1);
        }
        engine::Input::pointerUp(ui::Root::stageToScreen({at.x + move.x, at.y + move.y}));
        frames(2);
    }
};

TEST_F(DevAids, QuickTapOnTheFloatingButtonOpensTheMenuEvenAtTimeScaleZero) {
    auto* finger = open<DebugGoldFinger>();
    ASSERT_TRUE(finger->buttonOpen);
    EXPECT_FALSE(finger->bShowMask);
    EXPECT_FALSE(finger->bResetRootNode);
    // With game time stopped, the length of the tap has to be judged by a clock that ignores the
    // time scale.
    engine::Time::setTimeScale(0);
    press(finger->buttonOpen.get(), 0.1f, {0, 0});
    EXPECT_NE(Director::findPanel<DebugMain>(), nullptr);
}

TEST_F(DevAids, LongPressDragsTheButtonAndOpensNothing) {
    auto* finger = open<DebugGoldFinger>();
    engine::Time::setTimeScale(0);
    engine::Vector2 before = finger->position();
    // Held for 0.25 s and moved, the press must end as a drag, where the still 0.1 s press above
    // ends as a tap. The button has to cover the whole offset by the release.
    press(finger->buttonOpen.get(), 0.25f, {120, 200});
    EXPECT_EQ(Director::findPanel<DebugMain>(), nullptr);
    EXPECT_NEAR(finger->x(), before.x + 120, 0.5f);
    EXPECT_NEAR(finger->y(), before.y + 200, 0.5f);
    // Released: the pointer no longer moves it.
    engine::Input::pointerMove(ui::Root::stageToScreen({10, 10}));
    frames(2);
    EXPECT_NEAR(finger->x(), before.x + 120, 0.5f);
}

// ---- DebugItem ----

class DebugItemWorld : public DevAids {
protected:
    void SetUp() override {
        DevAids::SetUp();
        // Parsed keeping the file's row order (the table order).
        db::_allDbs = db::AllDbType::parse(R"({
          "item_db": {"7": {"id": "7", "type": 3}, "2": {"id": "2", "initCount": 5, "type": 1},
                      "5": {"id": "5", "type": 3}, "1": {"id": "1", "type": 1}, "9": {"id": "9", "type": 3}},
          "item_add_sub_statis_db": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4, "bAddItem": false}]
        })");
        ASSERT_TRUE(db::_allDbs);
        restart(1);
        panel = open<DebugItem>();
        ASSERT_TRUE(panel && panel->inputBox && panel->btnAdd);
        // The event arrives as a pointer inside the any, so a copy is kept for reading after the
        // sender has finished. The pointer form of any_cast gives null for another payload type
        // instead of throwing, and such a payload is skipped.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [this](const std::any& d) {
            if (auto* const* e = std::any_cast<ItemChangeEvent*>(&d)) changes.push_back(**e);
        });
    }
    DebugItem* panel = nullptr;
    std::vector<ItemChangeEvent> changes;
};

TEST_F(DebugItemWorld, ChoosingATypeListsItsIdsInTableOrder) {
    // The rows of type 3 stand in the table as 7, 5, 9, so the expected list tells table order
    // from a sorted one. The type is accepted as an int32_t and, below, as a string.
    panel->onSelectType(std::make_shared<const std::any>(int32_t{3}));
    EXPECT_EQ(panel->_curItemType, 3);
    EXPECT_EQ(panel->_allItems, (std::vector<std::string>{"7", "5", "9"}));
    EXPECT_EQ(panel->itemScroll->numItems(), 3);
    panel->onSelectType(std::make_shared<const std::any>(std::string("1")));
    EXPECT_EQ(panel->_allItems, (std::vector<std::string>{"2", "1"}));
}

TEST_F(DebugItemWorld, AddButtonTable) {
    struct Case {
        std::string input;
        int32_t after;       // amount of item "5" afterwards, from 20
        std::string toast;   // last toast, "" for none
    };
    // Each row starts from 20, so -5 leaves 15 and 7 leaves 27. Text that is no number, zero and a
    // value too large for int32_t change nothing and show no toast. The same goes for -2147483648,
    // which has no positive counterpart in int32_t; -2147483647 has one and gets its toast, but
    // the amount stays 20.
    const std::vector<Case> cases{
        {"-5", 15, "改变[5]数量-5"},  {"7", 27, "改变[5]数量7"}, {"abc", 20, ""}, {"0", 20, ""},
        {"-2147483648", 20, ""},      {"-2147483647", 20, "改变[5]数量-2147483647"},
        {"99999999999", 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        mItem::Inst->setItem("5", 20);
        // Sets the field without going through onSelectType, so the list expected below does not
        // rest on a type having been chosen.
        panel->_curItemType = 3;
        panel->onClickItem("5");
        EXPECT_EQ(toasts.back(), "选中[5]");
        // Cleared after the amount is set and the item picked, so that what those steps recorded
        // is not counted as the button's doing.
        toasts.clear();
        changes.clear();
        panel->inputBox->setText(c.input);
        tapNode(panel->btnAdd.get());
        EXPECT_EQ(mItem::Inst->getItemAmount("5"), c.after);
        EXPECT_EQ(toasts.empty() ? "" : toasts.back(), c.toast);
        if (c.after != 20) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].reason, 4);
            EXPECT_FALSE(changes[0].bFlyEff);
            EXPECT_EQ(panel->_allItems, (std::vector<std::string>{"7", "5", "9"})) << "the list is redone";
        }
    }
}

TEST_F(DebugItemWorld, WithoutASelectionTheAddButtonAsksForOne) {
    // With an item selected, abc and 0 stay silent in the table above; here they bring the same
    // request as 5, so the missing selection counts before the text does. Comparing the whole
    // vector also demands exactly one toast per tap.
    for (const char* input : {"5", "abc", "0"}) {
        toasts.clear();
        panel->inputBox->setText(input);
        tapNode(panel->btnAdd.get());
        EXPECT_EQ(toasts, std::vector<std::string>{"先选择一个物品."}) << input;
    }
    EXPECT_TRUE(changes.empty());
    tapNode(panel->btnClose.get());
    frames(2);
    EXPECT_EQ(Director::findPanel<DebugItem>(), nullptr);
}

// ---- MainTest ----

TEST_F(DevAids, MainTestAddsThePageBridgeAndLoadsTheTemplateAfterThreeSeconds) {
    engine::GameObject* go = host->createObject("test");
    auto* t = go->addComponent<MainTest>();
    EXPECT_NE(go->getComponent<Game2PageScript>(), nullptr);
    // Puts a ready prefab into the cache under the loader's own key before the delay runs out, so
    // this load needs no bundles.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(MainTest::kTemplate, "")] =
        ResObject{"x", std::make_shared<engine::PrefabAsset>("Sphere", nlohmann::json{{"name", "Sphere"}}), 0};
    t->StartGame();
    // Game time stops after the delay has begun, and the delay must still run out: 2.9 s and then
    // 3.1 s of real time lie on either side of the three seconds.
    engine::Time::setTimeScale(0);
    seconds(2.9f);
    EXPECT_FALSE(log->contains("---> time out"));
    seconds(0.2f);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "---> time out"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "loaded suc"));
    EXPECT_NE(engine::GameObject::find("Sphere"), nullptr);
}

TEST_F(DevAids, MainTestLogsAFailedLoad) {
    engine::GameObject* go = host->createObject("test");
    auto* t = go->addComponent<MainTest>();
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(MainTest::kTemplate, "")] = ResObject{"x", nullptr, 0};
    t->StartGame();
    seconds(3.2f);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "loaded fail"));
}

// ---- TestTools ----

TEST_F(DevAids, ParticleCheckLogsTheLifetimeCurveOncePerRefresh) {
    engine::GameObject* go = host->createObject("fx");
    auto* ps = go->addComponent<engine::ParticleSystem>();
    ps->startLifetime = {engine::MinMaxCurve::Mode::TwoConstants, 2.5f, 1, 4};
    auto* tools = go->addComponent<TestTools>();
    EXPECT_FLOAT_EQ(tools->dis, 0.3f);
    tools->onValidate();
    EXPECT_EQ(log->count("TwoConstants"), 0) << "refresh not set";
    tools->refresh = true;
    // The flag works as a one-shot switch: the first call logs and clears it, the second finds it
    // false, and the count stays at 1.
    tools->onValidate();
    tools->onValidate();
    EXPECT_FALSE(tools->refresh);
    EXPECT_EQ(log->count("TwoConstants - 2.5 - 1 - 4"), 1);
}

// ---- FpsGUI ----

TEST_F(DevAids, FrameRateOverlayMeasuresTwiceASecondInRealTime) {
    engine::Time::setTimeScale(0);
    auto* fps = host->createObject("fps")->addComponent<FpsGUI>();
    // 29 frames at 60 a second are about 0.483 s; the thirtieth reaches 0.5 s, and 30 frames in
    // 0.5 s give 60.
    frames(29);
    EXPECT_EQ(FpsGUI::value, 0) << "no measurement before 0.5 s";
    frames(1);
    EXPECT_EQ(FpsGUI::value, 60);
    const auto& calls = engine::Gui::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, engine::GuiCall::Kind::Space);
    EXPECT_FLOAT_EQ(calls[0].space, 500);
    EXPECT_EQ(calls[1].text, "FPS:60");
    EXPECT_EQ(calls[1].style.fontSize, 30);
    EXPECT_FLOAT_EQ(calls[1].style.textColor.r, 0);
    EXPECT_FLOAT_EQ(calls[1].style.textColor.a, 1);

    // At 20 frames a second the label changes once per half second, not every frame.
    std::vector<std::string> labels;
    // 20 steps of 0.05 s make one second with two measurements. The old label stays until the
    // first, where 10 frames in 0.5 s give 20; the second gives 20 again, so two entries remain.
    for (int i = 0; i < 20; ++i) {
        host->step(0.05f);
        if (labels.empty() || labels.back() != engine::Gui::lastLabel()) labels.push_back(engine::Gui::lastLabel());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"FPS:60", "FPS:20"}));
    (void)fps;
}

}  // namespace
}  // namespace colony::test

namespace colony::test {
namespace {

// The demo content's template, loaded from the packed bundles of a booted game.
class MainTestOnContent : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
};

TEST_F(MainTestOnContent, LoadsTheDemoTemplateFromTheBundles) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << log->dump();
    host->createObject("test")->addComponent<MainTest>()->StartGame();
    // The text with its trailing blank matches both the success and the failure line, so a failed
    // load ends the wait at once and the next check tells which it was.
    ASSERT_TRUE(host->runUntil([this] { return log->contains("loaded "); }, 60 * 10)) << log->dump();
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "loaded suc")) << log->dump();
    EXPECT_NE(engine::GameObject::find("Sphere"), nullptr);
}

}  // namespace
}  // namespace colony::test
