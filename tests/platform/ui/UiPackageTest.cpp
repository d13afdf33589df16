/*
 * Checks how package descriptors become live ui nodes and how lists, loaders and groups behave
 * once built. The fixture adds two packages, the second referring to the first by url, registers a
 * class for one item and records asset requests in a vector instead of serving them. A test then
 * builds objects through Packages, changes them and reads back state, so an asset arrives when the
 * test calls the stored callback. Static counters in the helper classes outlive a test, so they
 * are reset before use.
 */
#include "UiFixture.h"

using colony::test::UiWorld;

namespace {
// "Loop" names itself as the source of its own child, which gives the nesting test endless
// recursion to cut off. "coin" takes its picture from the one listed texture but states its own
// size, 48 x 40.
const char* kBase = R"({
  "name": "base",
  "textures": ["atlas0"],
  "items": [
    {"name": "TitleBar", "width": 300, "height": 60,
     "children": [{"name": "label", "type": "text", "text": "title", "width": 200, "height": 30}]},
    {"name": "coin", "type": "image", "width": 48, "height": 40, "texture": "atlas0"},
    {"name": "Loop", "children": [{"name": "again", "src": "Loop"}]}
  ]})";

// The controller starts on page 1, "busy", so "ok", which is tied to "idle", starts hidden. "Row"
// is named without a package prefix and resolves within this package, while "ghost" points at a
// package that is not added.
const char* kMain = R"({
  "name": "main",
  "items": [
    {"name": "Panel", "width": 720, "height": 1280, "pivot": [0.5, 0.5],
     "controllers": [{"name": "c1", "pages": ["idle", "busy"], "selected": 1}],
     "transitions": [{"name": "in", "duration": 0.5}],
     "children": [
       {"name": "bar", "src": "ui://base/TitleBar", "x": 10, "y": 20},
       {"name": "list", "type": "list", "defaultItem": "ui://base/TitleBar", "width": 300, "height": 200},
       {"name": "icon", "type": "loader", "url": "ui://base/coin", "autoSize": true},
       {"name": "ok", "type": "button", "title": "OK", "display": {"controller": "c1", "pages": ["idle"]}},
       {"name": "row", "src": "Row"},
       {"name": "ghost", "src": "ui://nowhere/Thing"}
     ]},
    {"name": "Row", "extends": "button", "title": "row", "width": 100, "height": 50,
     "children": [{"name": "title", "type": "text"}]}
  ]})";

// A game class registered for "ui://base/TitleBar": counts its constructions and reads
// its child during construction, as view binding does.
class TitleBar : public ui::Component {
public:
    static inline int built = 0;
    ui::TextField* label = nullptr;
    // The base call has to come first: the lookup by name needs the children to exist already. If
    // they did not, label would stay null and the checks on it would fail.
    void constructFromResource() override {
        ui::Component::constructFromResource();
        label = findChild<ui::TextField>("label");
        ++built;
    }
};

// One recorded request. Keeping the done callback lets a test look at the state while the load is
// still open, then finish it with a texture of its choice.
struct LoadCall {
    std::string name, ext;
    ui::AssetType type;
    ui::AssetLoaded done;
};
}  // namespace

class UiPackages : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        TitleBar::built = 0;
        // Only records the request and never calls back by itself, so nothing finishes loading
        // behind a test's back. It captures the fixture, whose calls vector must be there whenever
        // a load starts.
        auto loader = [this](const std::string& n, const std::string& e, ui::AssetType t, ui::AssetLoaded d) {
            calls.push_back({n, e, t, std::move(d)});
        };
        base = ui::Packages::addPackage(kBase, "Assets/Game/kev/base/base", loader);
        main = ui::Packages::addPackage(kMain, "Assets/Game/kev/main/main", loader);
        // Registration has to precede the building of objects, because the class is chosen when an
        // item is constructed.
        ui::ObjectFactory::setPackageItemExtension<TitleBar>("ui://base/TitleBar");
    }
    std::vector<LoadCall> calls;
    ui::Package* base = nullptr;
    ui::Package* main = nullptr;
};

// The built counter tracks the registered class through three routes: 1 after the direct build, 2
// after the panel with its nested bar, and 5 once the list has made three items.
TEST_F(UiPackages, RegisteredClassIsBuiltDirectlyNestedAndAsListItem) {
    ASSERT_NE(base, nullptr);
    ASSERT_NE(main, nullptr);
    // Direct build
    auto* direct = dynamic_cast<TitleBar*>(ui::Packages::createObjectFromURL("ui://base/TitleBar"));
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(direct->label, nullptr);
    EXPECT_EQ(direct->label->text(), "title");
    EXPECT_EQ(direct->width(), 300);
    EXPECT_EQ(direct->resourceURL(), "ui://base/TitleBar");

    // Nested child of an item of another package, with the entry's overrides.
    auto* panel = dynamic_cast<ui::Component*>(ui::Packages::createObject("main", "Panel"));
    ASSERT_NE(panel, nullptr);
    auto* bar = dynamic_cast<TitleBar*>(panel->getChild("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x(), 10);
    EXPECT_EQ(bar->y(), 20);
    EXPECT_NE(bar->label, nullptr);
    // The list inside the panel has its default item set but no items yet, so it adds nothing to
    // the count here.
    EXPECT_EQ(TitleBar::built, 2);

    // List items come from the factory too, and the renderer sees each.
    auto* list = dynamic_cast<ui::List*>(panel->getChild("list"));
    ASSERT_NE(list, nullptr);
    std::vector<int> rendered;
    // Set before the item count, so that the pass which creates the rows already calls it.
    list->itemRenderer = [&](int i, ui::Node* item) {
        EXPECT_NE(dynamic_cast<TitleBar*>(item), nullptr);
        item->as<TitleBar>()->label->setText("row " + std::to_string(i));
        rendered.push_back(i);
    };
    list->setNumItems(3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(TitleBar::built, 5);
    // The recursive search goes into list items.
    EXPECT_EQ(panel->findChild("label"), bar->label);
    // Both rows and bar contain a "label". Searching from the panel meets bar first, as it stands
    // before the list in the descriptor; searching from the list meets its first row.
    EXPECT_EQ(list->findChild("label")->text(), "row 0");

    // Without a registration the toolkit's class is used.
    auto* row = panel->getChild("row");
    ASSERT_NE(dynamic_cast<ui::Button*>(row), nullptr);
    EXPECT_EQ(row->text(), "row");
    // The button's title also lands in its child named "title", which the descriptor gave no text
    // of its own.
    EXPECT_EQ(static_cast<ui::Component*>(row)->getChild("title")->text(), "row");
    // An item that no package has is an empty component, logged.
    EXPECT_EQ(panel->getChild("ghost")->kind(), ui::NodeKind::Component);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "ui://nowhere/Thing"));
}

TEST_F(UiPackages, ItemsControllersTransitionsAndPivotFromTheDescriptor) {
    auto* panel = dynamic_cast<ui::Component*>(ui::Packages::createObjectFromURL("ui://main/Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pivotX(), 0.5f);
    EXPECT_EQ(panel->width(), 720);
    auto* c1 = panel->getController("c1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->pageCount(), 2);
    EXPECT_EQ(c1->selectedIndex(), 1);
    EXPECT_EQ(c1->selectedPage(), "busy");
    EXPECT_EQ(panel->getControllerAt(0), c1);
    // "ok" is shown on the "idle" page only.
    auto* ok = panel->getChild("ok");
    EXPECT_FALSE(ok->internalVisible());
    c1->setSelectedPage("idle");
    EXPECT_TRUE(ok->internalVisible());
    // Valid indexes are 0 and 1. The selection stays at 0, where choosing "idle" just put it.
    c1->setSelectedIndex(5);  // no such page: logged, unchanged
    EXPECT_EQ(c1->selectedIndex(), 0);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "no page 5"));

    // The image item's texture has the item's size.
    auto* icon = dynamic_cast<ui::Loader*>(panel->getChild("icon"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->texture(), nullptr);
    // The size comes from the descriptor entry: no atlas has been delivered in this test, since
    // the recorded callbacks are never run.
    EXPECT_EQ(icon->texture()->width(), 48);
    EXPECT_EQ(icon->height(), 40);  // auto-size

    // Transition "in" completes after 0.5 s of real time, even at time scale 0.
    auto* in = panel->getTransition("in");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(panel->getTransition("out"), nullptr);
    int done = 0;
    engine::Time::setTimeScale(0);
    in->play([&] { ++done; });
    EXPECT_TRUE(in->playing());
    // 0.45 s is short of the 0.5 s duration; the next 0.1 s brings the total to 0.55 s and passes
    // it.
    seconds(0.45f);
    EXPECT_EQ(done, 0);
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(in->playing());
    // A disposed component's transition never calls back.
    in->play([&] { ++done; });
    // Disposed while the second play is still running. The following second is twice the duration,
    // so a surviving transition would have raised done to 2.
    panel->dispose();
    seconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(UiPackages, LookupsRegistrationAndAssetLoading) {
    EXPECT_EQ(ui::Packages::getItemByURL("ui://base/nothing"), nullptr);
    EXPECT_EQ(ui::Packages::getItemByURL("ui://nothing/TitleBar"), nullptr);
    EXPECT_EQ(ui::Packages::createObjectFromURL("ui://base/nothing"), nullptr);
    struct Url {
        const char* text;
        bool ok;
        const char* pkg;
        const char* item;
    };
    for (const auto& u : {Url{"ui://base/TitleBar", true, "base", "TitleBar"}, Url{"ui://base/", false, "", ""},
                          Url{"ui:///x", false, "", ""}, Url{"base/TitleBar", false, "", ""},
                          Url{"ui://a/b/c", true, "a", "b/c"}}) {
        std::string pkg, item;
        EXPECT_EQ(ui::Packages::parseURL(u.text, pkg, item), u.ok) << u.text;
        if (u.ok) {
            EXPECT_EQ(pkg, u.pkg);
            EXPECT_EQ(item, u.item);
        }
    }
    // Registering the same package again gives the registered one.
    EXPECT_EQ(ui::Packages::addPackage(kBase, "elsewhere", nullptr), base);
    // Text that does not parse and a descriptor without a name both yield null rather than an
    // exception.
    EXPECT_EQ(ui::Packages::addPackage("{not json", "Assets/x", nullptr), nullptr);
    EXPECT_EQ(ui::Packages::addPackage(R"({"items":[]})", "Assets/y", nullptr), nullptr);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "not a package descriptor"));

    // Assets load through the function, named by prefix and asset name.
    EXPECT_FALSE(ui::Packages::isLoaded("base"));
    int reported = 0;
    // Both callers wait on a single request: calls holds one entry, and neither callback has run
    // until the texture arrives.
    base->loadAllAssets([&] { ++reported; });
    base->loadAllAssets([&] { ++reported; });  // joins the load under way
    ASSERT_EQ(calls.size(), 1u);
    // The name is the prefix given to addPackage, an underscore and the texture's name from the
    // descriptor.
    EXPECT_EQ(calls[0].name, "Assets/Game/kev/base/base_atlas0");
    EXPECT_EQ(calls[0].ext, ".png");
    EXPECT_EQ(calls[0].type, ui::AssetType::Texture);
    EXPECT_EQ(reported, 0);
    auto tex = std::make_shared<engine::Texture2D>("atlas0", 512, 256);
    // Completion is synchronous: both waiting callbacks have run by the time this returns, with no
    // frame in between.
    calls[0].done(tex);
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(ui::Packages::isLoaded("base"));
    EXPECT_EQ(base->getItem("coin")->texture()->native(), tex);
    // A package without assets is in at once.
    int mainIn = 0;
    // The callback runs inside the call itself, so code passing one must be ready for it before
    // loadAllAssets returns.
    main->loadAllAssets([&] { ++mainIn; });
    EXPECT_EQ(mainIn, 1);
    EXPECT_TRUE(ui::Packages::isLoaded("main"));
    EXPECT_FALSE(ui::Packages::isLoaded("sign"));
}

TEST_F(UiPackages, SelfNestingItemIsCutOff) {
    // The build still returns a node: the recursion is stopped at a depth limit and logged, not
    // turned into a null result.
    auto* n = ui::Packages::createObjectFromURL("ui://base/Loop");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "nesting too deep"));
}

namespace {
// A loader class that fetches "http" urls by hand, as the framework's does.
class WebLoader : public ui::Loader {
public:
    // Plain pointers that own nothing. The list is shared by all loaders of the class and is not
    // trimmed when one finishes, so its size counts the requests started.
    static inline std::vector<WebLoader*> pending;
    static inline int freed = 0;
    // Plays the part of the network's answer; the test decides when it comes and whether it
    // succeeds.
    void finish(bool ok) {
        if (!ok) {
            onExternalLoadFailed();
            return;
        }
        // The lambda is the texture's release action, so freed goes up when the loader hands the
        // picture back through freeExternal.
        auto t = ui::Texture::wrap(std::make_shared<engine::Texture2D>("pic", 64, 32), [] { ++freed; });
        onExternalLoadSuccess(t);
    }

protected:
    void loadExternal() override {
        // rfind with position 0 can match at the start only, which makes it a prefix test.
        if (url().rfind("http", 0) == 0) pending.push_back(this);
    }
    void freeExternal(std::shared_ptr<ui::Texture> t) override { t->release(); }
};
}  // namespace

TEST_F(UiPackages, EveryLoaderIsTheRegisteredClassAndReportsExternalLoads) {
    WebLoader::pending.clear();
    WebLoader::freed = 0;
    // Must come before the panel is built, or "icon" would be created as the toolkit's own loader.
    ui::ObjectFactory::setLoaderExtension<WebLoader>();
    auto* panel = dynamic_cast<ui::Component*>(ui::Packages::createObjectFromURL("ui://main/Panel"));
    auto* icon = dynamic_cast<WebLoader*>(panel->getChild("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->loaded());  // a package url needs no external load
    EXPECT_TRUE(WebLoader::pending.empty());

    icon->setUrl("https://example.invalid/a.png");
    ASSERT_EQ(WebLoader::pending.size(), 1u);
    EXPECT_FALSE(icon->loaded());
    icon->finish(true);
    ASSERT_TRUE(icon->loaded());
    EXPECT_EQ(icon->texture()->width(), 64);
    EXPECT_EQ(icon->texture()->height(), 32);
    // The release happens on the url change, before the new request has an answer, so freed is
    // already 1 while b.png is still open.
    icon->setUrl("https://example.invalid/b.png");  // the old picture is freed
    EXPECT_EQ(WebLoader::freed, 1);
    icon->finish(false);
    EXPECT_TRUE(icon->loadFailed());
    EXPECT_FALSE(icon->loaded());
    icon->setUrl("ui://base/missing");
    EXPECT_TRUE(icon->loadFailed());
    // Still the two http requests: the missing package item failed without adding an external one.
    EXPECT_EQ(WebLoader::pending.size(), 2u);

    // A component item shows in the loader and goes with it.
    icon->setUrl("ui://base/TitleBar");
    ASSERT_NE(dynamic_cast<TitleBar*>(icon->component()), nullptr);
    // A Ref tests false once its node is disposed, so it can be asked afterwards, when a plain
    // pointer could not.
    engine::Ref<ui::Node> shown(icon->component());
    panel->dispose();
    EXPECT_FALSE(shown);
}

TEST_F(UiPackages, ListPoolVirtualModeAndItemClicks) {
    auto* list = ui::make<ui::List>();
    list->setDefaultItem("ui://main/Row");
    list->setSize(100, 200);
    root->addChild(list);
    list->setNumItems(5);
    EXPECT_EQ(list->numChildren(), 5);
    // Rows are 50 high, so the fourth starts at 3 * 50.
    EXPECT_EQ(list->getChildAt(3)->y(), 150);
    list->setNumItems(2);
    EXPECT_EQ(list->numChildren(), 2);
    // Going from 5 items to 2 puts three nodes into the pool; going back up to 4 takes two of them
    // out and leaves one.
    EXPECT_EQ(list->poolSize(), 3);
    list->setNumItems(4);
    EXPECT_EQ(list->poolSize(), 1);

    std::vector<ui::Node*> clicked;
    // The event carries the clicked item as ui::Node*. any_cast needs exactly that type and throws
    // on another, even a derived pointer.
    list->onClickItem([&](ui::EventContext& ctx) { clicked.push_back(std::any_cast<ui::Node*>(ctx.data)); });
    // The second row covers y from 50 to 100, so 75 falls in its middle.
    click(50, 75);  // the second row
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], list->getChildAt(1));

    // Virtual: only the rows that fit (plus one) exist; the renderer gets data indexes.
    std::vector<int> rendered;
    list->itemRenderer = [&](int i, ui::Node*) { rendered.push_back(i); };
    list->setVirtual();
    // Drops whatever the switch to virtual mode rendered, so that the next check sees the pass for
    // 100 items alone.
    rendered.clear();
    list->setNumItems(100);
    // A height of 200 holds four rows of 50, plus one spare.
    EXPECT_EQ(list->numChildren(), 5);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4}));
    rendered.clear();
    list->scrollToView(50);
    // These checks leave open where in the window item 50 lands; they need it to be inside, and
    // child and item indexes to differ by exactly firstIndex.
    EXPECT_EQ(rendered.front(), list->firstIndex());
    EXPECT_LE(list->firstIndex(), 50);
    EXPECT_GT(list->firstIndex() + list->numChildren(), 50);
    EXPECT_EQ(list->childIndexToItemIndex(0), list->firstIndex());
    EXPECT_EQ(list->itemIndexToChildIndex(50), 50 - list->firstIndex());
    list->scrollToView(99);
    // The window stops at the end of the data: 100 items less 5 cells.
    EXPECT_EQ(list->firstIndex(), 95);
}

TEST_F(UiPackages, AGroupTakesItsMembersBoundsAndCarriesThemWhenMoved) {
    ui::Packages::addPackage(R"({"name": "grp", "items": [{"name": "Hud", "width": 720, "height": 1280, "children": [
      {"name": "g", "type": "group", "x": 5, "y": 5},
      {"name": "empty", "type": "group", "x": 7, "y": 9, "width": 3, "height": 4},
      {"name": "a", "type": "button", "x": 100, "y": 200, "width": 50, "height": 40, "group": "g"},
      {"name": "b", "type": "button", "x": 300, "y": 150, "width": 20, "height": 20, "group": "g"},
      {"name": "c", "type": "button", "x": 10, "y": 10, "width": 20, "height": 20}
    ]}]})",
                             "test", nullptr);
    auto* hud = dynamic_cast<ui::Component*>(ui::Packages::createObject("grp", "Hud"));
    ASSERT_NE(hud, nullptr);
    auto* g = dynamic_cast<ui::Group*>(hud->getChild("g"));
    auto* empty = dynamic_cast<ui::Group*>(hud->getChild("empty"));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(empty, nullptr);
    ui::Node* a = hud->getChild("a");
    ui::Node* b = hud->getChild("b");
    ui::Node* c = hud->getChild("c");
    EXPECT_EQ(g->members(), (std::vector<ui::Node*>{a, b}));
    // The union of a (100..150 by 200..240) and b (300..320 by 150..170) is 100..320 by 150..240,
    // hence 220 x 90. The descriptor's own position of 5, 5 is replaced.
    EXPECT_EQ(g->position(), (engine::Vector2{100, 150}));
    EXPECT_FLOAT_EQ(g->width(), 220);
    EXPECT_FLOAT_EQ(g->height(), 90);
    // A group without members keeps what the descriptor gave.
    EXPECT_EQ(empty->position(), (engine::Vector2{7, 9}));
    EXPECT_FLOAT_EQ(empty->width(), 3);

    // Members shift by the difference from the old position, +30 and -50: a goes from 100, 200 to
    // 130, 150. c names no group and stays.
    g->setPosition(130, 100);
    EXPECT_EQ(a->position(), (engine::Vector2{130, 150}));
    EXPECT_EQ(b->position(), (engine::Vector2{330, 100}));
    EXPECT_EQ(c->position(), (engine::Vector2{10, 10}));
    g->setX(130);  // no move, no offset
    EXPECT_EQ(a->position(), (engine::Vector2{130, 150}));

    // Hiding the group reaches the members through internalVisible, without a call on either of
    // them.
    g->setVisible(false);
    EXPECT_FALSE(a->internalVisible());
    EXPECT_FALSE(b->internalVisible());
    EXPECT_TRUE(c->internalVisible());
    hud->dispose();
}
