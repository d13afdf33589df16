/*
 * Checks widgets that keep something else in step with their own state: a graph that owns a scene
 * object, a progress bar that sizes its bar and title, and a combo box that separates choices from
 * settings made by code.
 */
#include "UiFixture.h"

using colony::test::UiWorld;

TEST_F(UiWorld, GraphHoldsASceneObjectAndDrawsItsRectangle) {
    auto* g = ui::make<ui::Graph>();
    root->addChild(g);
    g->drawRect(720, 1340, 0, engine::Color::black(), engine::Color::black());
    EXPECT_EQ(g->shape(), ui::GraphShape::Rect);
    EXPECT_EQ(g->height(), 1340);
    auto* model = engine::GameObject::create("model");
    model->transform().setLocalPosition({50, 50, 100});
    // The graph takes ownership through the wrapper. Hanging the model below the display object
    // keeps the local position set before.
    g->setNativeObject(std::make_unique<ui::ObjectWrapper>(model));
    EXPECT_EQ(model->transform().parent(), g->displayTransform());
    EXPECT_EQ(model->transform().localPosition(), (engine::Vector3{50, 50, 100}));
    g->nativeObject()->cacheRenderers();
    EXPECT_EQ(g->nativeObject()->cacheCount(), 1);
    engine::Ref<engine::GameObject> ref(model);
    g->dispose();
    EXPECT_FALSE(ref);  // destroyed with the node
}

TEST_F(UiWorld, ProgressBarAndComboBoxFromEntries) {
    auto* bar = static_cast<ui::ProgressBar*>(build(
        R"({"name":"p","type":"progressbar","children":[{"name":"bar","type":"image","width":200},{"name":"title","type":"text"}]})"));
    EXPECT_EQ(bar->max(), 100);
    bar->setValue(25);
    EXPECT_DOUBLE_EQ(bar->percent(), 0.25);
    // The bar's width of 200 from the entry counts as full, so a value of 25 out of the default
    // maximum of 100 gives 200 * 0.25 = 50.
    EXPECT_FLOAT_EQ(bar->getChild("bar")->width(), 50);
    EXPECT_EQ(bar->getChild("title")->text(), "25%");
    bar->setValue(250);  // shown full, value kept
    EXPECT_FLOAT_EQ(bar->getChild("bar")->width(), 200);
    EXPECT_EQ(bar->value(), 250);
    EXPECT_NE(ui::dumpTree(bar).find("value=250/100"), std::string::npos);

    auto* combo = static_cast<ui::ComboBox*>(
        build(R"({"name":"c","type":"combobox","items":["low","high"],"values":["1","2"]})"));
    EXPECT_EQ(combo->text(), "low");
    int changes = 0;
    combo->onChanged([&](ui::EventContext&) { ++changes; });
    // Also moves the selection off the first item, so that choose(0) below is a real change.
    combo->setSelectedIndex(1);  // by code: no report
    EXPECT_EQ(changes, 0);
    combo->choose(0);
    combo->choose(7);  // no such item
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo->value(), "1");
}
