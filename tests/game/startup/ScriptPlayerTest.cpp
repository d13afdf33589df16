// Script files: their lines and the "FILE:LINE: reason" of a bad one; the timing of drags.
#include <gtest/gtest.h>

#include "game/startup/ScriptPlayer.h"
#include "support/World.h"

using colony::test::World;

TEST(ScriptPlayer, ReadsTimedActionsAndSkipsCommentsAndBlankLines) {
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.parse("# first rooms\n0 touch\n\n0.5 drag 90 1.5  # right\n2 walk 1 -2.5\n3 tap PanelGame/btn\n"
                        "4 key Escape\n5 release\n6 dump\n",
                        "s.txt", &error))
        << error;
    ASSERT_EQ(p.lines().size(), 7u);
    EXPECT_EQ(p.lines()[1].action, "drag");
    EXPECT_EQ(p.lines()[1].args, (std::vector<std::string>{"90", "1.5"}));
    EXPECT_EQ(p.lines()[1].lineNo, 4);
    EXPECT_DOUBLE_EQ(p.lines()[2].t, 2);
    EXPECT_DOUBLE_EQ(p.lastTime(), 6);
}

TEST(ScriptPlayer, ABadLineIsRefusedWithFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x touch", "s.txt:1: 'x' is not a time"},
        {"-1 touch", "s.txt:1: a time is 0 or more"},
        {"0 jump", "s.txt:1: unknown action 'jump'"},
        {"1", "s.txt:1: an action is missing"},
        {"0 touch\n0 drag 90", "s.txt:2: drag takes 2 argument(s)"},
        {"0 drag up 1", "s.txt:1: 'up' is not a number"},
        {"0 drag 90 -1", "s.txt:1: a drag lasts 0 s or more"},
        {"0 walk 1 nan", "s.txt:1: 'nan' is not a number"},
        {"0 key NoSuchKey", "s.txt:1: unknown key 'NoSuchKey'"},
        {"0 tap", "s.txt:1: tap takes 1 argument(s)"},
        {"2 touch\n1 release", "s.txt:2: lines must be in time order"},
        {"start+2 touch\nstart+1 release", "s.txt:2: lines must be in time order"},
        {"0 touch\nstart+1 release", "s.txt:2: \"start+\" lines come before the others"},
        {"start+x touch", "s.txt:1: 'x' is not a time"},
    };
    for (const auto& c : cases) {
        ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.parse(c.text, "s.txt", &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(p.lines().empty());
    }
    ScriptPlayer p;
    std::string error;
    EXPECT_FALSE(p.load("/no/such/script.txt", &error));
    EXPECT_EQ(error, "/no/such/script.txt: cannot read the script");
}

// "start+" lines play before the map is ready, on the run's own clock; the map's lines wait
// for step(). A start line the map ready overtook plays at the first step.
TEST(ScriptPlayer, StartLinesPlayBeforeTheMapOnTheRunsClock) {
    std::vector<int> played;  // line numbers, in the order they ran
    ScriptPlayer::actions()["note"] = {0, 0, nullptr,
                                       [&played](ScriptPlayer&, const ScriptPlayer::Line& l) { played.push_back(l.lineNo); }};
    ScriptPlayer p;
    std::string error;
    const bool parsed = p.parse("start+0.5 note\nstart+3 note\n0 note\n1 note\n", "s.txt", &error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) {
        EXPECT_TRUE(p.lines()[1].atStart);
        EXPECT_FALSE(p.lines()[2].atStart);
        EXPECT_DOUBLE_EQ(p.lines()[1].t, 3);
        EXPECT_DOUBLE_EQ(p.lastTime(), 1);  // the end counts from the map ready

        p.stepStart(0.4);
        EXPECT_TRUE(played.empty());
        p.stepStart(2);
        EXPECT_EQ(played, (std::vector<int>{1}));
        p.stepStart(10);  // a map line never plays before the map is ready
        EXPECT_EQ(played, (std::vector<int>{1, 2}));
        p.step(0);
        EXPECT_EQ(played, (std::vector<int>{1, 2, 3}));

        ScriptPlayer late;  // the map ready came before start+3
        played.clear();
        ASSERT_TRUE(late.parse("start+0.5 note\nstart+3 note\n0 note\n", "s.txt", &error));
        late.stepStart(1);
        late.step(0);
        EXPECT_EQ(played, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(late.finished());
    }
    ScriptPlayer::actions().erase("note");
}
