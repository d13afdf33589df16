/*
 * Checks on real UI components that a click registered through Tools stops propagating only when
 * it is accepted, so the parent sees just the debounced one.
 */
#include <gtest/gtest.h>

#include "framework/core/Tools.h"
#include "platform/ui/Component.h"
#include "platform/ui/Stage.h"
#include "support/World.h"

namespace {

using colony::test::World;

TEST_F(World, RegisteredClickOnAUiNodeStopsPropagationOnlyWhenAccepted) {
    std::vector<std::string> played;
    ClickSound::setPlayer([&](const std::string& n) { played.push_back(n); });
    auto* parent = ui::make<ui::Component>();
    auto* button = ui::make<ui::Component>();
    parent->addChild(button);
    button->clickDeltaTime = 1.0f;
    button->clickSound = "click_btn";
    int parentClicks = 0, calls = 0;
    parent->onClick([&](ui::EventContext&) { ++parentClicks; });
    Tools::registerGObjectClick(button, [&] { ++calls; });

    auto click = [&] {
        ui::EventContext ctx;
        ctx.type = ui::EventType::Click;
        button->bubble(ui::EventType::Click, ctx);
    };
    // The first click is accepted and the second falls inside the 1.0 s window. After 1.1 s the
    // third is accepted too, which gives two calls and one parent click.
    click();
    click();  // debounced: ignored, so it bubbles on
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parentClicks, 1);
    seconds(1.1f);
    click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parentClicks, 1);
    EXPECT_EQ(played, (std::vector<std::string>{"click_btn", "click_btn"}));
}

}  // namespace
