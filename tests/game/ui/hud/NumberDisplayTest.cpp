// World number displays (layout, the shared glyph pool, head icons, missing glyphs) and
// the floating "+N" text.
#include <gtest/gtest.h>

#include "framework/core/Pool.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/places/MoneyAddTextScript.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "support/World.h"

using colony::test::World;

namespace {
// A display with every glyph but those in `without`, and head icons "1" and "2".
nlohmann::json displayTemplate(const std::string& without = "") {
    // The glyphs under originNumber are the inactive originals, showNumber receives the copies on
    // display, and headIcon holds one child per item id. Icon 2 starts inactive.
    auto t = engine::Json::parse(R"({"name": "number", "components": [{"type": "CustomNumberScript",
        "numberColor": [1, 0, 0, 1]}],
        "children": [{"name": "originNumber", "active": false, "children": []}, {"name": "showNumber"},
                     {"name": "headIcon", "children": [{"name": "1"}, {"name": "2", "active": false}]}]})");
    // Adds one sprite child per character of GLYPHS, named after it, since the display finds a
    // glyph by name.
    for (const char* c = CustomNumberScript::GLYPHS; *c; ++c)
        if (without.find(*c) == std::string::npos)
            t["children"][0]["children"].push_back(
                {{"name", std::string(1, *c)}, {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}}})}});
    return t;
}

struct NumberDisplayTest : World {
    CustomNumberScript* make(const std::string& without = "") {
        auto* obj = engine::instantiate(displayTemplate(without));
        // The frame lets the component start before a value is set.
        frames(1);
        return obj->getComponent<CustomNumberScript>();
    }
    static std::vector<std::string> glyphNames(CustomNumberScript* n) {
        std::vector<std::string> out;
        // Only the first character is compared, because the name of a copied object may carry a
        // suffix.
        for (auto& g : n->showingNumberObjectList) out.push_back(g->name().substr(0, 1));
        return out;
    }
};
}  // namespace

TEST_F(NumberDisplayTest, GlyphsAreCentredAndSeparatorsUseTheirOwnGlyphs) {
    auto* n = make();
    EXPECT_TRUE(n->showingNumberObjectList.empty()) << "a new display shows nothing for 0";
    // Glyphs are one step of 0.68 + 0.02 = 0.7 apart and centred on 0, so two of them sit at -0.35
    // and 0.35.
    n->setNumberValue("12");
    ASSERT_EQ(n->showingNumberObjectList.size(), 2u);
    EXPECT_NEAR(n->showingNumberObjectList[0]->transform().localPosition().x, -0.35f, 1e-5);
    EXPECT_NEAR(n->showingNumberObjectList[1]->transform().localPosition().x, 0.35f, 1e-5);
    // n x 0.68 + (n - 1) x 0.02 - (0.68 + 0.02) / 2 for n = 2.
    EXPECT_NEAR(n->totalNumberWidth(), 1.03f, 1e-5);
    // The template's numberColor is pure red, so a green part of 0 shows that it was applied to
    // the sprite.
    EXPECT_EQ(n->showingNumberObjectList[0]->getComponent<engine::SpriteRenderer>()->color.g, 0) << "numberColor";

    // A dot is drawn with the "_" glyph, so "1.5" and "2_50" use the same separator; G and + have
    // their own.
    struct Case {
        const char* value;
        std::vector<std::string> glyphs;
    } cases[] = {{"3G10", {"3", "G", "1", "0"}}, {"1.5", {"1", "_", "5"}}, {"+120", {"+", "1", "2", "0"}},
                 {"2_50", {"2", "_", "5", "0"}}};
    for (const auto& c : cases) {
        n->setNumberValue(c.value);
        EXPECT_EQ(glyphNames(n), c.glyphs) << c.value;
        // The child count shows that the previous value's glyphs have left showNumber and are not
        // merely hidden there.
        EXPECT_EQ(n->gameObject()->childByName("showNumber")->childCount(), static_cast<int>(c.glyphs.size()));
    }
}

TEST_F(NumberDisplayTest, TheSameValueLaysOutOnceAndGlyphsMoveThroughThePool) {
    auto* a = make();
    auto* b = make();
    a->setNumberValue("5");
    // The address is kept to follow this one glyph out of the first display, into the pool and on
    // to the second.
    engine::GameObject* five = a->showingNumberObjectList.at(0).get();
    a->setNumberValue("5");
    EXPECT_EQ(a->showingNumberObjectList.at(0).get(), five) << "no new layout";
    // One glyph gives 0.68 + 0 - 0.35 = 0.33.
    EXPECT_NEAR(a->totalNumberWidth(), 0.33f, 1e-5);
    a->resetNumber();
    EXPECT_TRUE(a->showingNumberObjectList.empty());
    EXPECT_EQ(a->totalNumberWidth(), 0) << "nothing shown";
    // After a reset the value reads "0" although no glyph is shown for it.
    EXPECT_EQ(a->numberValue(), "0");
    EXPECT_FALSE(five->activeSelf());
    // Both displays draw from one pool, so the glyph released by the first is taken by the second,
    // switched on and moved under its showNumber.
    b->setNumberValue("5");
    EXPECT_EQ(b->showingNumberObjectList.at(0).get(), five) << "the released glyph is reused";
    EXPECT_TRUE(five->activeSelf());
    EXPECT_EQ(five->parent(), b->gameObject()->childByName("showNumber"));
}

TEST_F(NumberDisplayTest, HeadIconSwitchesWithoutMovingWhileTheValueStays) {
    auto* n = make();
    n->setHeadIconItemId(1);
    // Three glyphs stand at -0.7, 0 and 0.7, and their width is 3 x 0.68 + 2 x 0.02 - 0.35 = 1.73.
    // The icon's place and the total below start from these.
    n->setNumberValue("+12");
    engine::GameObject* head = n->gameObject()->childByName("headIcon");
    // Two glyph steps left of the first glyph: -0.7 - 2 * 0.7.
    EXPECT_NEAR(head->transform().localPosition().x, -2.1f, 1e-5);
    // Three glyphs, 1.73, and two steps for the icon.
    EXPECT_NEAR(n->totalNumberWidth(), 3.13f, 1e-5);
    // Moves the icon to a place no layout would give it. If it is still at 9 after the switch,
    // changing the icon did not lay the number out again.
    head->transform().setLocalPosition({9, 0, 0});
    n->setHeadIconItemId(2);
    EXPECT_TRUE(head->childByName("2")->activeSelf());
    EXPECT_FALSE(head->childByName("1")->activeSelf());
    EXPECT_FLOAT_EQ(head->transform().localPosition().x, 9);
}

TEST_F(NumberDisplayTest, ACharacterWithoutAGlyphIsSkippedAndLoggedOnce) {
    auto* n = make("G");
    n->setNumberValue("3G1");
    // The remaining glyphs close up, so the missing one leaves no entry in the list.
    EXPECT_EQ(glyphNames(n), (std::vector<std::string>{"3", "1"}));
    // A new value with the same missing character lays out again but adds no second log line.
    n->setNumberValue("4G2");
    EXPECT_EQ(log->count("no glyph for 'G'"), 1);
    // With no glyph left to show, the width must be 0; the formula would give -0.02 - 0.35 = -0.37
    // for n = 0.
    auto* none = make("0123456789_+-G");
    none->setNumberValue("12");
    EXPECT_TRUE(none->showingNumberObjectList.empty());
    EXPECT_EQ(none->totalNumberWidth(), 0);
}

TEST_F(NumberDisplayTest, FloatingTextRisesThreeUnitsThenGoesBackToThePoolReset) {
    auto t = engine::Json::parse(R"({"name": "moneyAddText",
        "components": [{"type": "MoneyAddTextScript", "numberScript": {"ref": "number"}}], "children": []})");
    // The display is nested as the child named "number", the name that numberScript's ref points
    // to.
    t["children"].push_back(displayTemplate());
    auto* obj = engine::instantiate(t);
    frames(1);
    auto* text = obj->getComponent<MoneyAddTextScript>();
    CustomNumberScript* number = text->numberScript.get();
    ASSERT_NE(number, nullptr);
    text->setNum("+120", 2);
    EXPECT_EQ(number->numberValue(), "+120");
    EXPECT_EQ(number->headIconItemId(), 2);
    // Halfway through the rise the number must be strictly between its start and the full 3 units.
    seconds(0.4f);
    const float mid = number->transform().position().y;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 3);
    // By 0.82 s the rise is over and the object has been put away.
    seconds(0.42f);
    EXPECT_FALSE(obj->activeSelf());
    // The height is set back to 0 and the glyphs are released, so the next use starts from the
    // bottom and empty.
    EXPECT_FLOAT_EQ(number->transform().localPosition().y, 0);
    EXPECT_TRUE(number->showingNumberObjectList.empty());
    // Taking an object from the pool under this key gives back the very one just released.
    EXPECT_EQ(Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(POOL_KEY_TYPE::moneyAddText, false).get(), obj);
}
