/*
 * Exercises the player-facing notices of mgrAlert: text tips, dialogs, flying icons, screen
 * flashes, floating numbers and particle effects. Text notices leave as dispatcher messages, which
 * the tests catch with their own handlers; visual ones appear as nodes on the Director's layers,
 * where the tests look them up by type. Running time forward with seconds() then shows whether a
 * node moves, ends and leaves its layer. Some nodes are disposed at the end and others are kept
 * for reuse, so many tests hold an engine::Ref, which turns false once its object is disposed.
 */
#include <any>
#include <string>
#include <vector>

#include "StateWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/helpers/LayerMasks.h"
#include "framework/helpers/ToolsUI.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "game/state/mgrAlert.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "framework/view/RegisterKez.h"
#include "game/ui/hud/CustomScoreBar.h"
#include "game/ui/hud/IconAnim.h"
#include "game/ui/hud/ViewTipIcon.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Transition.h"

namespace colony::test {
namespace {

// Adds to the shared world a small item table, the 2D layers and a recorder for text tips. Each
// tip is appended to tips in order of arrival.
class AlertWorld : public StateWorld {
protected:
    void SetUp() override {
        StateWorld::SetUp();
        // The names cover the ways a count can appear: one slot in 2, a foreign slot {1} in 7,
        // repeated and double-braced slots in 8, none in 9. Only 1 and 2 have icons, which the
        // icon notices need.
        loadTables(R"({
          "item_db": {
            "1": {"id": "1", "name": "钻石", "icon": "ui://base/icon_zs"},
            "2": {"id": "2", "name": "金币x{0}", "icon": "ui://base/icon_coin"},
            "7": {"id": "7", "name": "宝箱{1}"},
            "8": {"id": "8", "name": "{0}个{0}{{0}}"},
            "9": {"id": "9", "name": "礼包"}
          }
        })");
        // The layers must exist before a notice is shown, since both mgrAlert's nodes and
        // onLayer() depend on them.
        Director::init2DLayer();
        // The payload is expected to be exactly a std::string; for another type any_cast would
        // give null.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& data) {
            tips.push_back(*std::any_cast<std::string>(&data));
        });
    }

    static ItemInfo item(const std::string& id, int32_t count) {
        ItemInfo i;
        i.itemId = id;
        i.count = count;
        return i;
    }
    // Looks at the direct children of a layer only and keeps their order. Nodes of other types are
    // passed over, so unrelated content on the layer does not disturb the counts.
    template <class T>
    static std::vector<T*> onLayer(int32_t layer) {
        std::vector<T*> out;
        for (ui::Node* n : Director::getLayer(layer)->children())
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    static void addPackage(const char* descriptor, const char* prefix) {
        // A fatal assertion leaves only this helper, not the calling test, which would go on
        // without the package.
        ASSERT_TRUE(ui::Packages::addPackage(descriptor, prefix, nullptr));
    }

    std::vector<std::string> tips;
};

TEST_F(AlertWorld, AlertTextDeliversTheTipAtOnce) {
    mgrAlert::alertText("钱不够~");
    ASSERT_EQ(tips.size(), 1u);  // before any pump
    EXPECT_EQ(tips[0], "钱不够~");
    mgrAlert::alertFmtText("录屏时长不足{0}秒", 3);
    EXPECT_EQ(tips.back(), "录屏时长不足3秒");
}

TEST_F(AlertWorld, ItemTextsReplaceOnlyTheCountSlot) {
    std::vector<ItemInfo> items{item("2", 30), item("7", 2), item("8", 5), item("9", 1)};
    mgrAlert::alertItemsByText(&items);
    // With a count of 5, every {0} in the third name is replaced, also the one inside double
    // braces, giving 5个5{5}. The {1} of item 7 has no value; it stays in the text and is not
    // logged as an error.
    EXPECT_EQ(tips, (std::vector<std::string>{"金币x30", "宝箱{1}", "5个5{5}", "礼包"}));
    EXPECT_FALSE(log->contains(engine::LogLevel::Error, "{1}"));

    tips.clear();
    // Neither a null list nor an id without a row shows a tip; the unknown id leaves a log entry
    // instead.
    mgrAlert::alertItemsByText(nullptr);
    mgrAlert::alertItemByText(item("404", 1));
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(log->contains("item_db"));
}

TEST_F(AlertWorld, NotEnoughNamesTheItem) {
    mgrAlert::alertNoEnough("1");
    EXPECT_EQ(tips, std::vector<std::string>{"钻石不足!"});
    mgrAlert::alertNoEnough("404");
    // Still one tip: an unknown item has no name to show, so nothing is sent.
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(AlertWorld, IconToastCarriesItsFourTexts) {
    std::vector<std::string> got;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_ICON_AMOUNT_TIP, [&](const std::any& data) {
        got = *std::any_cast<std::vector<std::string>>(&data);
    });
    mgrAlert::alertIconAmount("ui://base/icon_coin", "+5", 10, 20.5f);
    // Numbers travel as text in their shortest form, 10 and 20.5, without padded decimals.
    EXPECT_EQ(got, (std::vector<std::string>{"ui://base/icon_coin", "+5", "10", "20.5"}));
}

TEST_F(AlertWorld, AlertDialogOpensTheYesNoPanelWithItsContext) {
    std::vector<std::string> opened;
    MavEventDispatcher::RegisterCommonEvent("MSG_OPEN_PANEL", [&](const std::any& data) {
        opened.push_back(*std::any_cast<std::string>(&data));
    });
    int yes = 0, no = 0;
    mgrAlert::alertDialog(std::string("要离开游戏了吗？"), [&] { ++yes; }, [&] { ++no; });

    EXPECT_EQ(opened, std::vector<std::string>{"ui://main/PanelDialog"});
    auto* panel = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->panelLayer, PANEL_LAYER::UI_TOP);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI_TOP).size(), 1u);
    // The context is a std::any, and the pointer cast gives null for a different type, so the
    // assertion also checks which type the panel receives. The pointer refers into the panel and
    // is valid only as long as the panel keeps that context.
    const auto* ctx = std::any_cast<DialogContext>(&panel->context);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->desc, "要离开游戏了吗？");
    EXPECT_FALSE(ctx->title);
    // Opening the dialog must not run either callback; both counters reach 1 only through these
    // two calls.
    ctx->onYes();
    ctx->onNo();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);

    // A missing text stays missing instead of becoming an empty string, and callbacks that were
    // not given are empty and must be tested before being called. The newest panel is at the back
    // of the stack.
    mgrAlert::alertDialog(std::nullopt);
    const auto* bare = std::any_cast<DialogContext>(&Director::stackOf(PANEL_LAYER::UI_TOP).back()->context);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->desc);
    EXPECT_FALSE(bare->onYes);
}

TEST_F(AlertWorld, GotItemOpensTheItemPopupWithAnItemInfo) {
    mgrAlert::alertGotItem("2", 30);
    auto* panel = Director::findPanel<PanelItemGet>();
    ASSERT_TRUE(panel);
    const auto* info = std::any_cast<ItemInfo>(&panel->context);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->itemId, "2");
    EXPECT_EQ(info->count, 30);
    EXPECT_FALSE(info->bAdMore);
}

TEST_F(AlertWorld, CoinFlightsEndAtTheCurrencyPointAndReturnTheirIcons) {
    // The target has not been set in this test, so the flights end at the origin.
    EXPECT_FLOAT_EQ(mgrAlert::currencyWorldPos.x, 0);
    EXPECT_FLOAT_EQ(mgrAlert::currencyWorldPos.y, 0);
    mgrAlert::alertCoinToCurrency(0.5f, engine::Vector2{300, 600}, 0);
    EXPECT_TRUE(onLayer<IconAnim>(PANEL_LAYER::UI_TOP).empty());

    mgrAlert::alertCoinToCurrency(0.5f, engine::Vector2{300, 600}, 3);
    auto icons = onLayer<IconAnim>(PANEL_LAYER::UI_TOP);
    ASSERT_EQ(icons.size(), 3u);
    // Kept because the icons leave the layer when they land, after which onLayer() can no longer
    // find them. A reference that still holds shows that the icon was detached, not disposed.
    std::vector<engine::Ref<IconAnim>> refs(icons.begin(), icons.end());
    for (auto* icon : icons) {
        EXPECT_EQ(icon->loader->url(), "ui://base/icon_coin");
        EXPECT_FLOAT_EQ(icon->x(), 300);  // all start at once
        EXPECT_FLOAT_EQ(icon->scaleX(), 0.75f);
    }
    seconds(1.2f);
    EXPECT_TRUE(onLayer<IconAnim>(PANEL_LAYER::UI_TOP).empty());
    for (auto& r : refs) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->parent());
        EXPECT_NEAR(r->x(), 0, 1e-3);
        EXPECT_NEAR(r->y(), 0, 1e-3);
        // The icon shrinks on its way, from 0.75 at the start to the 0.5 passed in.
        EXPECT_FLOAT_EQ(r->scaleX(), 0.5f);
    }
    // The pooled icons fly again.
    mgrAlert::alertCoinToCurrency(0.5f, engine::Vector2{1, 1}, 1);
    auto again = onLayer<IconAnim>(PANEL_LAYER::UI_TOP);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(std::find(refs.begin(), refs.end(), engine::Ref<IconAnim>(again[0])) != refs.end());
}

TEST_F(AlertWorld, NoCoinIconNoFlight) {
    // Two separate causes for no flight: first a coin row without an icon, then no coin row at
    // all.
    loadTables(R"({"item_db": {"2": {"id": "2", "name": "金币"}}})");
    mgrAlert::alertCoinToCurrency(0.5f, engine::Vector2{0, 0}, 2);
    loadTables(R"({"item_db": {}})");
    mgrAlert::alertCoinToCurrency(0.5f, engine::Vector2{0, 0}, 2);
    EXPECT_TRUE(onLayer<IconAnim>(PANEL_LAYER::UI_TOP).empty());
}

TEST_F(AlertWorld, CurvedIconFlightReturnsToThePoolAndCallsBack) {
    int done = 0;
    mgrAlert::bezierTo("ui://base/icon_zs", 0.4f, {10, 10, 0}, {200, 300, 0}, 0.8f, [&] { ++done; });
    auto icons = onLayer<IconAnim>(PANEL_LAYER::UI_TOP);
    ASSERT_EQ(icons.size(), 1u);
    engine::Ref<IconAnim> icon(icons[0]);
    // Slightly longer than the 0.4 s flight. The icon must have landed exactly on the end point
    // and at the end scale, and the callback must have run once.
    seconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(icon->parent());
    EXPECT_NEAR(icon->x(), 200, 1e-3);
    EXPECT_NEAR(icon->y(), 300, 1e-3);
    EXPECT_NEAR(icon->scaleX(), 0.8f, 1e-4);
}

TEST_F(AlertWorld, BlackFlashFadesHoldsAndGoes) {
    int started = 0;
    mgrAlert::playBlackFlash(1, [&] { ++started; });
    auto graphs = onLayer<ui::Graph>(PANEL_LAYER::TOP);
    ASSERT_EQ(graphs.size(), 1u);
    engine::Ref<ui::Graph> g(graphs[0]);
    EXPECT_FLOAT_EQ(g->alpha(), 0);
    EXPECT_EQ(g->fillColor().r, 0);
    EXPECT_FLOAT_EQ(g->width(), ui::Root::inst().width());
    // Timeline of the black flash: opaque at 0.35 s with the callback already run, still opaque at
    // 1.25 s, and disposed by 1.65 s.
    seconds(0.35f);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(g->alpha(), 1);
    seconds(0.9f);
    EXPECT_FLOAT_EQ(g->alpha(), 1);
    seconds(0.4f);
    EXPECT_FALSE(g);

    mgrAlert::playPhotoFlash();
    auto white = onLayer<ui::Graph>(PANEL_LAYER::TOP);
    ASSERT_EQ(white.size(), 1u);
    engine::Ref<ui::Graph> w(white[0]);
    EXPECT_EQ(w->fillColor().r, 1);
    // After 0.05 s of the 0.08 s fade the white graph is past half opacity; at 0.15 s it is
    // already fading, and by 0.6 s it is disposed.
    seconds(0.05f);
    EXPECT_GT(w->alpha(), 0.5f);  // fading in over 0.08 s
    seconds(0.1f);
    EXPECT_LT(w->alpha(), 1.0f);  // no hold: already fading out
    seconds(0.45f);
    EXPECT_FALSE(w);
}

// The smallest package the tip icon can be built from. The view finds its parts by these child
// names, and the length of the \"in\" transition decides how long it stays.
constexpr const char* kBase = R"({"name": "base", "items": [
  {"name": "ViewTipIcon", "width": 200, "height": 60, "transitions": [{"name": "in", "duration": 0.5}],
   "children": [{"name": "CC_comNode", "type": "component"},
                {"name": "CC_loaderIcon", "type": "loader"},
                {"name": "CC_labelAmount", "type": "text"}]}]})";

TEST_F(AlertWorld, ItemTipIconShowsAtItsPointOrTheCentre) {
    addPackage(kBase, "Assets/Game/kev/base/base");
    struct Case {
        engine::Vector2 at;
        int32_t amount;
        const char* text;
    } cases[] = {{{0, 0}, -5, "-5"}, {{0, 1}, 0, "+0"}, {{40, 50}, 12, "+12"}};
    for (const auto& c : cases) {
        mgrAlert::alertItemTipIcon("1", c.amount, c.at);
        auto views = onLayer<ViewTipIcon>(PANEL_LAYER::TOP);
        ASSERT_EQ(views.size(), 1u);
        ViewTipIcon* v = views[0];
        engine::Vector2 want = c.at.x == 0 && c.at.y == 0 ? ToolsUI::stageCenter() : c.at;
        EXPECT_FLOAT_EQ(v->x(), want.x);
        EXPECT_FLOAT_EQ(v->y(), want.y);
        ASSERT_TRUE(v->labelAmount);
        EXPECT_EQ(v->labelAmount->text(), c.text);
        EXPECT_EQ(v->loaderIcon->url(), "ui://base/icon_zs");
        // It plays "in" and goes away.
        seconds(0.6f);
        EXPECT_TRUE(onLayer<ViewTipIcon>(PANEL_LAYER::TOP).empty());
    }
}

TEST_F(AlertWorld, ItemTipIconThatCannotBeBuiltShowsNothing) {
    // The package is loaded but has no ViewTipIcon item. The call has to give up without leaving a
    // half-built view on the layer.
    addPackage(R"({"name": "base", "items": [{"name": "Other"}]})", "Assets/Game/kev/base/base");
    mgrAlert::alertItemTipIcon("1", 3, {10, 10});
    frames(2);
    EXPECT_TRUE(onLayer<ViewTipIcon>(PANEL_LAYER::TOP).empty());
}

TEST_F(AlertWorld, DownTextReusesItsIconAndGoesAfterTheLatestCall) {
    mgrAlert::alertDownText(3);
    auto icons = onLayer<IconAnim>(PANEL_LAYER::UI_TOP);
    ASSERT_EQ(icons.size(), 1u);
    IconAnim* icon = icons[0];
    EXPECT_EQ(mgrAlert::downTextIcon.get(), icon);
    EXPECT_EQ(icon->loader->url(), "ui://main/mark_03");
    engine::Vector2 at = ToolsUI::getOffsetCenter(0, -200);
    EXPECT_FLOAT_EQ(icon->x(), at.x);
    EXPECT_FLOAT_EQ(icon->y(), at.y);
    seconds(0.1f);
    EXPECT_NE(icon->displayTransform()->localScale().x, 1.0f);  // punching

    seconds(0.9f);
    // The number is appended to \"mark_0\" without padding, so 3 gives mark_03 and 12 gives
    // mark_012.
    mgrAlert::alertDownText(12);
    EXPECT_EQ(onLayer<IconAnim>(PANEL_LAYER::UI_TOP), std::vector<IconAnim*>{icon});
    EXPECT_EQ(icon->loader->url(), "ui://main/mark_012");
    // This is 2 s after the first call and 1 s after the second. The first call's timer would have
    // removed the icon by now, so it is the second call that sets the removal time.
    seconds(1.0f);
    EXPECT_EQ(icon->parent(), Director::getLayer(PANEL_LAYER::UI_TOP));
    EXPECT_FLOAT_EQ(icon->displayTransform()->localScale().x, 1.0f);
    seconds(0.4f);
    EXPECT_FALSE(icon->parent());
    EXPECT_FALSE(mgrAlert::downTextIconTimer);

    // Shown again at the same place, and kept out of the pool.
    mgrAlert::alertDownText(1);
    EXPECT_EQ(icon->parent(), Director::getLayer(PANEL_LAYER::UI_TOP));
    EXPECT_FLOAT_EQ(icon->x(), at.x);
    // The manager keeps this icon in downTextIcon for the next call. If it also went into the
    // pool, a coin flight could take it while the manager still uses it.
    EXPECT_FALSE(Pool::Inst().get<engine::Ref<IconAnim>>(false).wasSet());
}

constexpr const char* kMain = R"({"name": "main", "items": [
  {"name": "CustomScoreBar", "width": 100, "height": 40, "children": [{"name": "cc_score", "type": "text"}]}]})";

TEST_F(AlertWorld, FloatingNumberShowsThroughTheRegisteredScoreBarClass) {
    addPackage(kMain, "Assets/Game/kev/main/main");
    // Must come before the bar is created: the registration is what makes the package item come
    // out as a CustomScoreBar instead of a plain component.
    RegisterKez::registerClass();
    mgrAlert::alertNumber({100, 200});
    auto bars = onLayer<CustomScoreBar>(PANEL_LAYER::TOP);
    ASSERT_EQ(bars.size(), 1u);
    CustomScoreBar* bar = bars[0];
    EXPECT_TRUE(bar->isPlaying);
    EXPECT_FLOAT_EQ(bar->startX, 100);
    EXPECT_FLOAT_EQ(bar->startY, 200);
    ASSERT_TRUE(bar->score);
    std::string shown = bar->score->text();
    // The number is random between 1000 and 9999, so only its form can be checked: a plus sign and
    // four digits.
    ASSERT_EQ(shown.size(), 5u) << shown;
    EXPECT_EQ(shown[0], '+');
    int v = std::stoi(shown.substr(1));
    EXPECT_GE(v, 1000);
    EXPECT_LE(v, 9999);

    // A second play while the first runs is refused and leaves it alone.
    bar->play(5, 6, 7);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "number is playing"));
    EXPECT_EQ(bar->score->text(), shown);
    EXPECT_FLOAT_EQ(bar->startX, 100);

    // 0.7 s: scale-up, hold, slide to the top; then the bar waits in the pool.
    seconds(0.75f);
    EXPECT_FALSE(bar->isPlaying);
    EXPECT_FLOAT_EQ(bar->y(), 0);
    mgrAlert::alertNumber({30, 40});
    EXPECT_EQ(onLayer<CustomScoreBar>(PANEL_LAYER::TOP).size(), 1u) << "the pooled bar is reused";
    EXPECT_TRUE(bar->isPlaying);
    // The reused bar slides from its own start (40), not from the first showing's 200:
    // halfway through the slide (0.55 s) the out-quadratic ease has covered 3/4 of it.
    seconds(0.55f);
    EXPECT_FLOAT_EQ(bar->x(), 30);
    // A quarter of the way is left: 40 × 0.25 = 10. Starting from the first showing's 200 it would
    // be 50, well outside the tolerance of 5.
    EXPECT_NEAR(bar->y(), 10, 5);
    seconds(0.2f);
    EXPECT_FALSE(bar->isPlaying);
    EXPECT_FLOAT_EQ(bar->y(), 0);
}

TEST_F(AlertWorld, ADisposedScoreBarStopsItsShowingAndIsNotReused) {
    addPackage(kMain, "Assets/Game/kev/main/main");
    RegisterKez::registerClass();
    mgrAlert::alertNumber({100, 200});
    engine::Ref<CustomScoreBar> bar(onLayer<CustomScoreBar>(PANEL_LAYER::TOP).at(0));
    seconds(0.75f);
    ASSERT_FALSE(bar->isPlaying);  // in the pool now
    // The bar is disposed while it waits in the pool. The next number has to notice this and show
    // a working bar instead of the dead one.
    bar->dispose();
    EXPECT_FALSE(bar);
    frames(1);
    mgrAlert::alertNumber({1, 2});
    auto bars = onLayer<CustomScoreBar>(PANEL_LAYER::TOP);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0]->isPlaying);
}

TEST_F(AlertWorld, UiEffectPlaysOnTheUiLayerAndGoesAfterASecond) {
    const std::string url = "Assets/Art/effect/prefab/943_caidai.prefab";
    mgrAlert::alertUiEffect(url, engine::Vector2{10, 20}, 5);
    // The holder is in the scene at once, named after the last part of the path, before the prefab
    // has arrived.
    auto* holder = engine::GameObject::find("943_caidai.prefab");
    ASSERT_TRUE(holder);
    engine::Ref<engine::GameObject> held(holder);
    // The second particle system sits on a child object, which shows that layer and sorting order
    // are applied to the whole tree and not just to its root.
    auto prefab = std::make_shared<engine::PrefabAsset>(
        "943_caidai", engine::Json::parse(R"({"name": "fx", "components": [{"type": "ParticleSystem"}],
                                              "children": [{"name": "spark", "components": [{"type": "ParticleSystem"}]}]})"));
    // Takes the loader's part and delivers the prefab by hand, under the cache key the effect is
    // waiting for.
    ResLoader::onLoadPrefab(ResLoader::getObjectCacheKey(url, ""), "assets_art_effect_prefab", prefab);

    ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    EXPECT_EQ(holder->parent(), layer->displayObject());
    EXPECT_EQ(holder->layer(), LayerMaskValue::UI());
    auto systems = holder->getComponentsInChildren<engine::ParticleSystem>();
    ASSERT_EQ(systems.size(), 2u);
    for (auto* ps : systems) {
        EXPECT_EQ(ps->gameObject()->layer(), LayerMaskValue::UI());
        EXPECT_EQ(ps->renderer().sortingOrder, 3000);
        EXPECT_TRUE(ps->isPlaying());
    }
    // The point is given in the layer's local coordinates, so the expected world position comes
    // from the layer's own transform.
    engine::Vector3 want = layer->displayTransform()->transformPoint({10, 20, 0});
    engine::Vector3 got = holder->transform().position();
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    // The holder itself must be disposed after its second, not merely hidden or detached.
    seconds(1.1f);
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace colony::test
