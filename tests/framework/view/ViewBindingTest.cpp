/*
 * Covers how a view is created, how its fields and clicks are bound to package nodes, and how
 * registered classes replace plain items. Views made with ui::make are driven directly through
 * create(), without the Director, while the binding and click tests open a PanelA. PreloadingView
 * holds its loading open until the test calls the stored step, which makes the state between
 * create() and the end of loading reachable. Results are read from the callbacks and from the
 * order of entries in trace().
 */
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/view/CustomComponent.h"
#include "framework/view/RegisterKez.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/List.h"
#include "framework/view/ViewFixture.h"

using colony::test::PanelA;
using colony::test::PanelConfig;
using colony::test::trace;
using colony::test::ViewWorld;

namespace {

// A stand-alone view of package "t" recording its hooks.
class PlainView : public ViewBase {
public:
    // Public, so that a test can point the view at another item before it calls create().
    std::string src = "ui://t/PanelA";
    std::string getSourceName() override { return src; }
    void onPrepareData() override { trace().push_back("onPrepareData"); }
    void onCreate() override { trace().push_back("onCreate"); }
    // Ties the field title to the node cc_title: the prefix and the field name together form the
    // node name.
    EXPORT_NODES(PlainView, EXPORT_NODE(cc, title))
    engine::Ref<ui::TextField> title;
};

// Preloads a step the test completes.
class PreloadingView : public PlainView {
public:
    // Empty until the preload task has started its call; calling it earlier would throw, so a test
    // asserts it first.
    SuccessCallback step;
    void onAddPreLoadRes(const TaskManager::Ptr& task) override {
        // Stores the callback without calling it, which keeps the job open. The lambda holds this,
        // so the view has to be there when the task starts.
        task->addCall([this](SuccessCallback d) { step = d; });
    }
};

}  // namespace

// Test stand-ins of two registered item classes.
class CustomItemSign : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://sign/CustomItemSign"; }
    void onCreate() override { created = true; }
    engine::Ref<ui::TextField> label;
    bool created = false;
    EXPORT_NODES(CustomItemSign, EXPORT_NODE(cc, label))
};
// Makes the class known under its own name, so that registerClass() can match it with the row of
// that name.
REGISTER_KEZ_CLASS(CustomItemSign);

// Derives from CustomButton because its item is declared with "extends":"button". It binds no
// nodes, hence the empty export list.
class CustomEditorCheckBox : public CustomButton {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorCheckBox"; }
    EXPORT_NODES(CustomEditorCheckBox)
};
REGISTER_KEZ_CLASS(CustomEditorCheckBox);

TEST_F(ViewWorld, CreateWithLoadedPackageCompletesInsideTheCallAndOnlyOnce) {
    auto* v = ui::make<PlainView>();
    std::vector<bool> results;
    v->create([&](bool r) {
        results.push_back(r);
        trace().push_back("callback");
    });
    // The callback comes before onCreate, so a caller reacting to true cannot yet rely on anything
    // onCreate sets up.
    EXPECT_EQ(trace(), (std::vector<std::string>{"onPrepareData", "callback", "onCreate"}));
    EXPECT_TRUE(v->isLoaded());
    EXPECT_FALSE(v->isLoading());
    EXPECT_EQ(v->viewName, "PanelA");
    ASSERT_TRUE(v->resNode);
    EXPECT_EQ(v->resNode->parent(), v);
    EXPECT_EQ(v->width(), 720);
    ASSERT_TRUE(v->title);
    EXPECT_EQ(v->title->text(), "deep title");
    // A second create() answers false at once and leaves the first result standing.
    v->create([&](bool r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(ViewWorld, CreateFailuresReportFalse) {
    auto* noName = ui::make<PlainView>();
    noName->src = "";
    // Starts as true, so the false checked below can only have come from the callback.
    bool r = true;
    noName->create([&](bool x) { r = x; });
    EXPECT_FALSE(r);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "AsyncObject.create: can't find resourceName."));

    auto* unknown = ui::make<PlainView>();
    unknown->src = "ui:///NoPackage";
    r = true;
    unknown->create([&](bool x) { r = x; });
    EXPECT_FALSE(r);
    // Since the view still counts as loading, a later create() is turned away like one made during
    // loading.
    EXPECT_TRUE(unknown->isLoading()) << "a failed creation cannot be retried";
}

TEST_F(ViewWorld, PreloadFailureAndDisposalDuringLoadingReportFalse) {
    auto* failing = ui::make<PreloadingView>();
    std::vector<bool> results;
    failing->create([&](bool r) { results.push_back(r); });
    ASSERT_TRUE(failing->step);
    failing->step(false);  // a step reporting false does not fail the job
    // Gives the job frames in which to notice the finished step and complete the view.
    frames(2);
    EXPECT_EQ(results, std::vector<bool>{true});

    // A job that fails (a throwing step) reports false; the view stays unusable.
    class Throwing : public PlainView {
        void onAddPreLoadRes(const TaskManager::Ptr& task) override {
            // The throw happens inside the job, which has to turn it into a false result; no
            // frames are run before the check, so it arrives during create().
            task->addCall([](SuccessCallback) { throw std::runtime_error("x"); });
        }
    };
    auto* bad = ui::make<Throwing>();
    results.clear();
    bad->create([&](bool r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(bad->isLoaded());
    EXPECT_EQ(count("onCreate"), 1) << "only the first view was created";

    auto* gone = ui::make<PreloadingView>();
    results.clear();
    gone->create([&](bool r) { results.push_back(r); });
    // Disposal reports the false. The step that finishes afterwards must neither add a second
    // result nor create the view.
    gone->dispose();
    gone->step(true);
    frames(2);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ViewWorld, CallIfLoadedRunsAfterOnCreateInOrderAndIsDroppedAfterDisposal) {
    auto* v = ui::make<PreloadingView>();
    v->create({});
    // The view is still loading, so both calls are queued; once it is loaded, a call runs
    // immediately, as "now" shows.
    v->callIfLoaded([] { trace().push_back("first"); });
    v->callIfLoaded([] { trace().push_back("second"); });
    v->step(true);
    frames(2);
    EXPECT_EQ(trace(), (std::vector<std::string>{"onPrepareData", "onCreate", "first", "second"}));
    v->callIfLoaded([] { trace().push_back("now"); });
    EXPECT_EQ(trace().back(), "now");

    auto* w = ui::make<PreloadingView>();
    w->create({});
    // Queued before the disposal, while the next one is made after it; both must be dropped.
    w->callIfLoaded([] { trace().push_back("never"); });
    w->dispose();
    w->callIfLoaded([] { trace().push_back("never"); });
    EXPECT_FALSE(has("never"));
}

TEST_F(ViewWorld, BindingFillsPrefixedFieldsOfTheirTypeOnly) {
    auto* p = open<PanelA>();
    ASSERT_TRUE(p->isLoaded());
    ASSERT_TRUE(p->title);
    EXPECT_EQ(p->title->name(), "cc_title");
    ASSERT_TRUE(p->buttonGo);
    EXPECT_EQ(p->buttonGo->name(), "CC_buttonGo");
    EXPECT_EQ(p->imageBg, nullptr) << "a node of another type leaves the field null";
    // The item has no node cc_missing, and binding leaves such a field empty instead of failing
    // the view.
    EXPECT_FALSE(p->missing);
    // The node is a plain button and the field a ScaleButton, so binding wraps the node; guiNode()
    // gives back the wrapped one.
    ASSERT_TRUE(p->scaled);
    EXPECT_EQ(p->scaled->guiNode()->name(), "cc_scaled");
    EXPECT_EQ(p->scaled->gameObject(), p->scaled->guiNode()->displayObject());
}

TEST_F(ViewWorld, ClickCallsItsHandlerWithTheDefaultSoundAndStopsThere) {
    ExportViewTool::default_click_sound = "click_default";
    auto* p = open<PanelA>();
    int ancestorClicks = 0;
    // Listens on the panel, above the button in the tree, so a count of 0 shows that a handled
    // click stops propagating.
    p->onClick([&](ui::EventContext&) { ++ancestorClicks; });
    trace().clear();
    ui::EventContext ctx;
    p->buttonGo->bubble(ui::EventType::Click, ctx);
    EXPECT_EQ(trace(), (std::vector<std::string>{"sound:click_default", "PanelA:click buttonGo"}));
    EXPECT_EQ(ancestorClicks, 0);

    // Through the touch dispatch too.
    trace().clear();
    // The middle of the button, which lies at 100,100 and measures 200 x 80: 100 + 200 / 2 = 200
    // and 100 + 80 / 2 = 140.
    click(200, 140);
    EXPECT_EQ(trace(), (std::vector<std::string>{"sound:click_default", "PanelA:click buttonGo"}));

    trace().clear();
    // A sound set on the button takes precedence over the default one; NO_CLICK_SOUND further down
    // silences the click but still runs the handler.
    p->buttonGo->clickSound = "own";
    ui::EventContext c2;
    p->buttonGo->bubble(ui::EventType::Click, c2);
    EXPECT_EQ(trace().front(), "sound:own");
    trace().clear();
    p->buttonGo->clickSound = ExportViewTool::NO_CLICK_SOUND;
    ui::EventContext c3;
    p->buttonGo->bubble(ui::EventType::Click, c3);
    EXPECT_EQ(trace(), std::vector<std::string>{"PanelA:click buttonGo"});
}

TEST_F(ViewWorld, ClickDebounceCountsGameTime) {
    auto* p = open<PanelA>();
    // The gap is measured from the last accepted click. The one at 10.3 comes 0.3 s after 10.0 and
    // is ignored; the one at 10.6 comes 0.6 s after 10.0 and runs, though just 0.3 s after the
    // ignored one.
    p->buttonGo->clickDeltaTime = 0.5f;
    ui::Node* outer = p->resNode.get();
    int bubbled = 0;
    // Sits on the button's parent, so it hears just the clicks the button did not handle.
    outer->onClick([&](ui::EventContext&) { ++bubbled; });
    // Game clock 10.0, 10.3, 10.6.
    host->step(10.0f);
    ASSERT_NEAR(engine::Time::time(), 10.0, 1e-4);
    std::vector<int> runs;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) host->step(0.3f);
        trace().clear();
        ui::EventContext ctx;
        p->buttonGo->bubble(ui::EventType::Click, ctx);
        runs.push_back(has("PanelA:click buttonGo") ? 1 : 0);
    }
    EXPECT_EQ(runs, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(bubbled, 1) << "an ignored click goes on propagating";

    // At time scale 0 the game clock stands still: after one accepted click the rest wait.
    host->step(1.0f);
    engine::Time::setTimeScale(0);
    int accepted = 0;
    for (int i = 0; i < 3; ++i) {
        trace().clear();
        ui::EventContext ctx;
        p->buttonGo->bubble(ui::EventType::Click, ctx);
        accepted += has("PanelA:click buttonGo");
        host->step(1.0f);
    }
    EXPECT_EQ(accepted, 1);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
}

TEST_F(ViewWorld, ClickAfterTheViewIsGoneCallsNothing) {
    auto* p = open<PanelA>();
    ui::Node* button = p->buttonGo.get();
    p->dispose();
    trace().clear();
    ui::EventContext ctx;
    // Goes straight to the button's own listeners, so a handler still bound to the disposed panel
    // would be called here.
    button->dispatch(ui::EventType::Click, ctx);
    EXPECT_FALSE(has("PanelA:click buttonGo"));
}

TEST_F(ViewWorld, ScaleButtonScalesOnPressAndBackOncePerPress) {
    auto* p = open<PanelA>();
    ScaleButton* sb = p->scaled.get();
    ASSERT_TRUE(sb);
    ui::Node* n = sb->guiNode();
    ui::EventContext begin;
    n->dispatch(ui::EventType::TouchBegin, begin);
    EXPECT_TRUE(sb->bTouchBegin);
    seconds(0.1f);
    EXPECT_NEAR(n->scaleX(), 1.1f, 1e-4);
    ui::EventContext out;
    // Leaving the button ends the press: the flag is cleared and the scale goes back, so the
    // release that follows finds no press to end.
    n->dispatch(ui::EventType::RollOut, out);
    EXPECT_FALSE(sb->bTouchBegin);
    // The number of tweens is compared because the scale could not show the difference: a second
    // tween back to 1.0 would end at the same value.
    size_t tweensAfterRollOut = tween::Tweens::inst().activeCount();
    ui::EventContext end;
    n->dispatch(ui::EventType::TouchEnd, end);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), tweensAfterRollOut) << "the release after a roll-out adds nothing";
    seconds(0.1f);
    EXPECT_NEAR(n->scaleX(), 1.0f, 1e-4);
    // Forwarded properties.
    sb->setX(42);
    EXPECT_EQ(n->x(), 42);
    sb->setVisible(false);
    EXPECT_FALSE(sb->visible());
}

TEST_F(ViewWorld, RegisteredItemsAreBuiltAsTheirClassNestedAndAsListItems) {
    addPackage(R"({"name":"sign","items":[{"name":"CustomItemSign","width":100,"height":100,
        "children":[{"name":"cc_label","type":"text","text":"day 1"}]}]})");
    addPackage(R"({"name":"debug","items":[{"name":"CustomEditorCheckBox","extends":"button","width":50,"height":50}]})");
    // Has to come before the holder is built, because an object gets its class when it is created.
    RegisterKez::registerClass();
    addPackage(R"({"name":"host","items":[{"name":"Holder","width":300,"height":300,"children":[
        {"name":"nested","src":"ui://sign/CustomItemSign"},
        {"name":"list","type":"list","defaultItem":"ui://sign/CustomItemSign","width":100,"height":400},
        {"name":"check","src":"ui://debug/CustomEditorCheckBox"}]}]})");
    auto* holder = dynamic_cast<ui::Component*>(ui::Packages::createObjectFromURL("ui://host/Holder"));
    ASSERT_TRUE(holder);
    auto* nested = dynamic_cast<CustomItemSign*>(holder->getChild("nested"));
    ASSERT_TRUE(nested);
    EXPECT_TRUE(nested->created);
    ASSERT_TRUE(nested->label);
    EXPECT_EQ(nested->label->text(), "day 1");
    auto* list = dynamic_cast<ui::List*>(holder->getChild("list"));
    ASSERT_TRUE(list);
    // The list makes its rows from defaultItem, so this checks that the class is also used for
    // objects the list creates itself.
    list->setNumItems(2);
    ASSERT_EQ(list->numChildren(), 2);
    auto* item = dynamic_cast<CustomItemSign*>(list->getChildAt(1));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->created);
    EXPECT_NE(dynamic_cast<CustomEditorCheckBox*>(holder->getChild("check")), nullptr);
    // Rows whose class is not linked are logged and left to the toolkit.
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "RegisterKez: no class CustomDiamondBarMain"));
}

// Needs no fixture, since it reads just the table. The indexes pin single rows, so inserting or
// moving a row means changing them here.
TEST(RegisterKez, HoldsTheThirtySevenRowsInOrder) {
    const auto& rows = RegisterKez::rows();
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_STREQ(rows[0].url, "ui://base/CustomDiamondBarMain");
    EXPECT_STREQ(rows[12].url, "ui://main/CustomMaskLoader");
    EXPECT_STREQ(rows[11].className, "CustomEditorTextrue");
    EXPECT_STREQ(rows[35].url, "ui://sign/CustomItemSignLarge");
    EXPECT_STREQ(rows[36].url, "ui://main/CustomScoreBar");
    std::set<std::string> urls;
    for (const auto& r : rows) {
        urls.insert(r.url);
        // Each item is built as the class of its own name.
        std::string url = r.url;
        EXPECT_EQ(url.substr(url.rfind('/') + 1), r.className);
    }
    // The set drops duplicates, so a size of 37 proves that no URL occurs twice.
    EXPECT_EQ(urls.size(), 37u);
}
