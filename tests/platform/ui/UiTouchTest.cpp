/*
 * Feeds pointer presses, moves and releases to the stage and checks which nodes hear of them, in
 * which order. The tests share a nest of root, layer, panel and button, so a click on the button
 * has three ancestors to bubble through. The down, move and up helpers queue input that the next
 * frame delivers, so frames must run before results are read, while click runs a frame itself.
 * Later tests cover capture, focus, dragging, several fingers and the stage driver being switched
 * off.
 */
#include "UiFixture.h"

using colony::test::UiWorld;

namespace {
// Logs events as "node.event" in order of arrival. The listeners keep a pointer to the recorder,
// so it has to outlive the last event sent to the nodes it listens to.
struct Recorder {
    std::vector<std::string> seen;
    void listen(ui::Node* n, ui::EventType t) {
        n->on(t, [this, t](ui::EventContext& ctx) {
            seen.push_back(ctx.sender->name() + "." + ui::eventTypeName(t));
        });
    }
};
}  // namespace

class UiTouch : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        layer = box("layer", root, 0, 0, 720, 1280);
        // The layer covers the whole stage, but where none of its children is hit it lets touches
        // pass to what lies below.
        layer->setOpaque(false);
        panel = box("panel", layer, 100, 100, 400, 400);
        button = ui::make<ui::Button>();
        button->setName("button");
        // Relative to the panel at (100, 100), so the button covers stage x 150 to 250 and y 150
        // to 190, which gives the centre (200, 170) used below.
        button->setPosition(50, 50);
        button->setSize(100, 40);
        panel->addChild(button);
    }
    ui::Component* layer = nullptr;
    ui::Component* panel = nullptr;
    ui::Button* button = nullptr;
    // The button's centre on stage.
    static constexpr float bx = 200, by = 170;
};

TEST_F(UiTouch, ClickBubblesToAncestorsUntilStopped) {
    struct Case {
        const char* stopAt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"button.click", "panel.click", "layer.click", "Root.click"}},
        {"button", {"button.click"}},
        {"panel", {"button.click", "panel.click"}},
    };
    for (const auto& c : cases) {
        Recorder rec;
        std::vector<ui::ListenerId> ids;
        for (ui::Node* n : std::vector<ui::Node*>{button, panel, layer, root}) {
            std::string stopAt = c.stopAt;
            ids.push_back(n->onClick([this, &rec, stopAt](ui::EventContext& ctx) {
                rec.seen.push_back(ctx.sender->name() + ".click");
                // The sender changes with each step up the tree, while the initiator stays the
                // node that was clicked.
                EXPECT_EQ(ctx.initiator, button);
                if (ctx.sender->name() == stopAt) ctx.stopPropagation();
            }));
        }
        click(bx, by);
        EXPECT_EQ(rec.seen, c.expected) << "stop at " << c.stopAt;
        size_t k = 0;
        // The ids were stored in this same node order. The listeners refer to rec, which dies with
        // this round of the loop, so leaving them on would make the next click write to a dead
        // recorder.
        for (ui::Node* n : std::vector<ui::Node*>{button, panel, layer, root}) n->off(ids[k++]);
    }
}

TEST_F(UiTouch, ListenersRunInOrderAddedAndCanBeCleared) {
    std::vector<int> order;
    button->onClick([&](ui::EventContext&) {
        order.push_back(1);
        // Added during the dispatch: first runs at the next click.
        button->onClick([&](ui::EventContext&) { order.push_back(3); });
    });
    button->onClick([&](ui::EventContext&) { order.push_back(2); });
    int begins = 0;
    button->on(ui::EventType::TouchBegin, [&](ui::EventContext&) { ++begins; });
    click(bx, by);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // This also drops the listener that the first click added, so 3 does not show up after the
    // second click.
    button->clearListeners(ui::EventType::Click);
    click(bx, by);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // every click listener gone
    EXPECT_EQ(begins, 2);                          // the other events stay
    EXPECT_FALSE(button->hasListeners(ui::EventType::Click));
}

TEST_F(UiTouch, CapturedTouchFollowsThePointerOutsideTheNode) {
    auto* other = box("other", layer, 600, 600, 100, 100);
    Recorder rec;
    for (ui::Node* n : std::vector<ui::Node*>{button, other})
        for (auto t : {ui::EventType::TouchMove, ui::EventType::TouchEnd, ui::EventType::Click}) rec.listen(n, t);

    // Without capture, moves and the release go to what is under the pointer.
    down(bx, by);
    move(650, 650);
    up(650, 650);
    frames(1);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"other.touchMove", "other.touchEnd"}));

    rec.seen.clear();
    // Capture is asked for while the press is handled, so the press needs a frame of its own
    // before captures can be checked.
    button->on(ui::EventType::TouchBegin, [](ui::EventContext& ctx) { ctx.captureTouch(); });
    down(bx, by);
    frames(1);
    EXPECT_EQ(ui::Stage::inst().captures(0), (std::vector<ui::Node*>{button}));
    move(650, 650);
    up(650, 650);
    frames(1);
    // The move goes only to the capturing button; the release to both; no click anywhere
    // below the common ancestor.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"button.touchMove", "other.touchEnd", "button.touchEnd"}));
    // The release ends the capture, so the next press starts without one.
    EXPECT_TRUE(ui::Stage::inst().captures(0).empty());
}

TEST_F(UiTouch, PressedOnOneNodeReleasedOnAnotherClicksTheirCommonAncestor) {
    auto* second = box("second", panel, 200, 200, 100, 100);
    Recorder rec;
    for (ui::Node* n : std::vector<ui::Node*>{button, second, panel}) rec.listen(n, ui::EventType::Click);
    down(bx, by);
    // The second box covers stage 300 to 400 both ways, so this releases at its centre. Neither
    // box gets a click of its own.
    up(350, 350);
    frames(1);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"panel.click"}));
}

TEST_F(UiTouch, HiddenOrUntouchableNodesGetNoInput) {
    auto* group = ui::make<ui::Group>();
    group->setName("grp");
    panel->addChild(group);
    auto* ctl = panel->addController("c1", {"a", "b"});
    // Every hide has a show that undoes it, so the next case starts from a button that can be
    // clicked.
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"hidden itself", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"hidden parent", [&] { panel->setVisible(false); }, [&] { panel->setVisible(true); }},
        {"untouchable parent", [&] { panel->setTouchable(false); }, [&] { panel->setTouchable(true); }},
        {"untouchable itself", [&] { button->setTouchable(false); }, [&] { button->setTouchable(true); }},
        {"hidden group",
         [&] {
             // A group is not a parent: the button stays a child of the panel and is hidden
             // through its membership alone.
             button->setGroup(group);
             group->setVisible(false);
         },
         [&] {
             group->setVisible(true);
             button->setGroup(nullptr);
         }},
        {"controller page without it",
         [&] {
             // The button is shown on page 0 only, so choosing page 1 takes it away.
             button->setDisplayGear(ctl, {0});
             ctl->setSelectedIndex(1);
         },
         [&] {
             ctl->setSelectedIndex(0);
             button->setDisplayGear(nullptr, {});
         }},
    };
    int clicks = 0, begins = 0;
    button->onClick([&](ui::EventContext&) { ++clicks; });
    button->on(ui::EventType::TouchBegin, [&](ui::EventContext&) { ++begins; });
    for (const auto& c : cases) {
        // Both are reset because the click after show() raises begins as well as clicks.
        clicks = begins = 0;
        c.hide();
        click(bx, by);
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_EQ(begins, 0) << c.what;
        c.show();
        click(bx, by);
        EXPECT_EQ(clicks, 1) << c.what;
    }
}

TEST_F(UiTouch, RollOutWhenThePressLeavesTheNode) {
    int rollOuts = 0, rollOvers = 0;
    button->on(ui::EventType::RollOut, [&](ui::EventContext&) { ++rollOuts; });
    button->on(ui::EventType::RollOver, [&](ui::EventContext&) { ++rollOvers; });
    down(bx, by);
    move(bx + 10, by);  // still inside
    // Crossing the edge reports one roll out; the next move, already outside, adds none. The
    // single roll over comes from the press landing on the button.
    move(700, 1200);
    move(700, 1210);
    up(700, 1210);
    frames(1);
    EXPECT_EQ(rollOvers, 1);
    EXPECT_EQ(rollOuts, 1);
}

TEST_F(UiTouch, ComponentsThatAreNotOpaqueLetTouchesThrough) {
    // A full-screen layer on top with no children of its own must not swallow the tap.
    auto* top = box("top", root, 0, 0, 720, 1280);
    // The layer on top was added to root after the button's layer, so it is asked first. Once
    // opaque it takes the touch itself, and the count stays at 1.
    top->setOpaque(false);
    int clicks = 0;
    button->onClick([&](ui::EventContext&) { ++clicks; });
    click(bx, by);
    EXPECT_EQ(clicks, 1);
    top->setOpaque(true);
    click(bx, by);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTouch, DisposingInsideAClickIsSafeAndFocusFollowsThePress) {
    auto* input = ui::make<ui::TextInput>();
    input->setName("input");
    input->setSize(100, 30);
    input->setPosition(0, 300);
    panel->addChild(input);
    int panelClicks = 0;
    panel->onClick([&](ui::EventContext&) { ++panelClicks; });
    engine::Ref<ui::Node> ref(button);
    // The node goes away while its own listener is still running. The member button keeps pointing
    // at it afterwards, so the rest of the test leaves it alone.
    button->onClick([&](ui::EventContext&) { button->dispose(); });
    click(bx, by);
    EXPECT_FALSE(ref);
    EXPECT_EQ(panelClicks, 1);  // the bubble went on to the live ancestors
    frames(1);

    // The input covers stage x 100 to 200 and y 400 to 430, so this presses its centre. Its
    // ancestors then count as holding the focus too.
    click(150, 415);
    EXPECT_TRUE(ui::holdsFocus(input));
    EXPECT_TRUE(ui::holdsFocus(panel));
    // The lookup finds no child and yields null, which holds no focus.
    EXPECT_FALSE(ui::holdsFocus(layer->getChild("nothing")));
    input->type("hello world");
    EXPECT_EQ(input->text(), "hello world");
}

TEST_F(UiTouch, SliderFollowsTheDraggedPointerAndReportsChanges) {
    auto* s = ui::make<ui::Slider>();
    s->setSize(200, 20);
    s->setPosition(0, 600);
    panel->addChild(s);  // stage x 100..300, y 700..720
    s->setMax(10);
    s->setWholeNumbers(true);
    std::vector<double> values;
    s->onChanged([&](ui::EventContext&) { values.push_back(s->value()); });
    down(150, 710);
    move(250, 900);  // outside the slider, still dragging it
    move(500, 900);
    up(500, 900);
    frames(1);
    // The press at x 150 is 50 of 200 along, 2.5 of 10, rounded to 3. The move to 250 gives 7.5,
    // rounded to 8, and 500 lies past the end and is held at 10. The release changes nothing, so
    // there is no fourth report.
    EXPECT_EQ(values, (std::vector<double>{3, 8, 10}));
    s->setValue(4);  // by code: no report
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(UiTouch, FingersAreTrackedApart) {
    auto* stick = box("stick", layer, 0, 900, 300, 300);
    std::vector<std::string> seen;
    stick->on(ui::EventType::TouchBegin, [&](ui::EventContext& ctx) {
        // Capture belongs to one touch id: finger 0 keeps reporting here after it leaves the
        // stick, while finger 1 goes to the button and leaves no entry in seen.
        ctx.captureTouch();
        seen.push_back("begin" + std::to_string(ctx.inputEvent.touchId));
    });
    stick->on(ui::EventType::TouchMove, [&](ui::EventContext& ctx) { seen.push_back("move" + std::to_string(ctx.inputEvent.touchId)); });
    stick->on(ui::EventType::TouchEnd, [&](ui::EventContext& ctx) { seen.push_back("end" + std::to_string(ctx.inputEvent.touchId)); });
    int clicks = 0;
    button->onClick([&](ui::EventContext&) { ++clicks; });
    down(100, 1000, 0);
    down(bx, by, 1);   // a second finger taps the button meanwhile
    move(400, 700, 0);  // the stick's finger wanders off
    up(bx, by, 1);
    up(400, 700, 0);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin0", "move0", "end0"}));
}

namespace {
struct Ticking : ui::Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
};
}  // namespace

// The stage driver off (an SDK dialog is up): no touch reaches the UI, no component
// updates, a touch under way is forgotten; back on, both resume.
TEST_F(UiTouch, TheStageDriverOffStopsTouchesAndUpdates) {
    auto* ticking = ui::make<Ticking>();
    panel->addChild(ticking);
    int clicks = 0;
    button->onClick([&](ui::EventContext&) { ++clicks; });
    ui::StageEngine* driver = ui::Stage::inst().driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(engine::GameObject::find("Stage"), driver->gameObject());

    frames(1);
    const int before = ticking->updates;
    EXPECT_GT(before, 0);
    down(bx, by);
    // Delivers the press while the driver is still on, so a touch is really under way when it goes
    // off.
    frames(1);
    driver->setEnabled(false);
    up(bx, by);
    click(bx, by);
    frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ticking->updates, before + 1);

    driver->setEnabled(true);
    up(bx, by);  // the release of the forgotten press clicks nothing
    frames(1);
    EXPECT_EQ(clicks, 0);
    click(bx, by);
    EXPECT_EQ(clicks, 1);
    // One update came before the switch-off, then one from frames(1) and one from the frame that
    // click runs. The frames in between added none.
    EXPECT_EQ(ticking->updates, before + 3);
}
