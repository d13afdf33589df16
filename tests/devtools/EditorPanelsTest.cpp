// The preview and editor panels of the package: every one opens with all its nodes bound
// and its shell buttons only log; the list picker and the option widget.
#include <functional>
#include <typeindex>

#include <gtest/gtest.h>

#include "DevtoolsWorld.h"
#include "devtools/DebugGoldFinger.h"
#include "devtools/DebugItem.h"
#include "devtools/DebugMain.h"
#include "devtools/EditorList.h"
#include "devtools/panels/DebugPanels.h"
#include "devtools/panels/EditorPanels.h"
#include "framework/view/RegisterKez.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ObjectFactory.h"

namespace colony::test {
namespace {

// What one panel item of the package must show once opened. The item name also gives the expected
// source address, and the panel is opened through a function so that building the table opens
// nothing.
struct PanelCase {
    std::string item;
    std::function<PanelBase*()> open;
    std::string panelName;
    int32_t layer;
    // Buttons that only write "---> on_click_" + their name.
    std::vector<std::string> shellButtons;
};

// Wraps the typed open call in a function returning the base pointer, which lets panels of
// different classes share one table.
template <class T>
std::function<PanelBase*()> opener() {
    return [] { return Director::openPanel<T>(); };
}

std::vector<PanelCase> panelCases() {
    const int32_t top = PANEL_LAYER::TOP, ui = PANEL_LAYER::UI;
    // Two panels share this list. The names keep the package's mixed spelling of the prefix, since
    // they are looked up as written; cc_ and CC_ are both three characters long, which the test
    // relies on when it cuts them off.
    const std::vector<std::string> spring{"cc_btnClose", "CC_buttonApplySpringBone", "CC_buttonRemoveSpringBone",
                                          "CC_buttonAddSpringBone"};
    return {
        {"DebugMain", opener<DebugMain>(), "debugbase", top, {}},
        {"DebugModelAnim", opener<DebugModelAnim>(), "debugbase", top,
         {"cc_btnClose", "cc_btnSelectModel", "cc_btnSelectAnim1", "cc_btnSelectAnim2", "cc_btnPlay", "cc_btnLoop",
          "cc_btnSelectEffect", "cc_btnPlayEffect", "cc_btnStopEffect"}},
        {"DebugTest", opener<DebugTest>(), "debugbase", top,
         {"cc_buttonRelease", "cc_buttonReset", "cc_buttonForce1", "cc_buttonForce2"}},
        {"DebugSkeletonPreview", opener<DebugSkeletonPreview>(), "debugbase", top, {"cc_btnClose"}},
        {"DebugSoundIdPreview", opener<DebugSoundIdPreview>(), "debugbase", top, {"cc_btnClose"}},
        {"DebugOffScreenRender", opener<DebugOffScreenRender>(), "debugbase", top, {"cc_btnClose"}},
        {"DebugMeshUvPicker", opener<DebugMeshUvPicker>(), "debugbase", top, {}},
        {"DebugGoldFinger", opener<DebugGoldFinger>(), "DebugGoldFinger", top, {}},
        {"DebugItem", opener<DebugItem>(), "debugbase", top, {}},
        {"EditorBoneSearch", opener<EditorBoneSearch>(), "无效界面", ui, {"CC_buttonApply", "CC_buttonAddAll"}},
        {"EditorSpringBone", opener<EditorSpringBone>(), "无效界面", ui, spring},
        {"EditorSpringBoneElse", opener<EditorSpringBoneElse>(), "无效界面", ui, spring},
        {"EditorHumanBone", opener<EditorHumanBone>(), "无效界面", ui,
         {"CC_buttonClose", "CC_buttonAdd", "CC_buttonRemove", "CC_buttonReset"}},
        {"EditorModelMaterial", opener<EditorModelMaterial>(), "无效界面", ui, {"cc_btnClose"}},
        {"EditorSelectorColor", opener<EditorSelectorColor>(), "无效界面", ui, {"cc_btnClose"}},
        {"EditorSelectorTexture", opener<EditorSelectorTexture>(), "无效界面", ui, {"cc_btnClose"}},
        {"EditorList", [] { return Director::openPanel<EditorList>(std::any(ListData{})); }, "无效界面", ui, {}},
    };
}

// The names of the nodes a panel class binds, through its binding list.
template <class T>
std::vector<std::string> boundNames() {
    // The binding list is static, so the names can be read from the class without opening a panel.
    std::vector<std::string> out;
    for (const auto& n : T::exportNodeList().nodes()) out.push_back(n.nodeName);
    return out;
}

class EditorWorld : public DevtoolsWorld {};

TEST_F(EditorWorld, EveryPanelOfThePackageOpensWithAllItsNodesAndShellButtonsOnlyLog) {
    const auto cases = panelCases();
    // Every panel item of the package has its case.
    int panelItems = 0;
    // rfind with position 0 matches at the start of the name only, so DebugItem and EditorList
    // count while a widget such as CustomEditorColor does not. A panel item added to the package
    // without a row in the table makes the counts differ.
    for (const auto& item : ui::Packages::getByName("debug")->items())
        if (item->name.rfind("Debug", 0) == 0 || item->name.rfind("Editor", 0) == 0) ++panelItems;
    EXPECT_EQ(panelItems, static_cast<int>(cases.size()));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The error checks below must see what opening this panel wrote and nothing from the panel
        // before it.
        log->clear();
        PanelBase* panel = c.open();
        frames(2);
        ASSERT_TRUE(panel->isLoaded());
        EXPECT_EQ(panel->getSourceName(), "ui://debug/" + c.item);
        EXPECT_EQ(panel->PANEL_NAME(), c.panelName);
        EXPECT_EQ(panel->panelLayer, c.layer);
        EXPECT_FALSE(log->contains(engine::LogLevel::Error, "for its click handler")) << log->dump();
        EXPECT_FALSE(log->contains(engine::LogLevel::Error, "ui: ")) << log->dump();
        for (const auto& name : c.shellButtons) {
            ui::Node* button = panel->findChild(name);
            ASSERT_NE(button, nullptr) << name;
            // Cuts the three-character prefix: cc_btnClose becomes btnClose, and the expected line
            // is "---> on_click_btnClose".
            std::string field = name.substr(3);
            // Cleared for each button, so a line left by an earlier one cannot satisfy the check.
            log->clear();
            tapNode(button);
            EXPECT_TRUE(log->contains(engine::LogLevel::Info, "---> on_click_" + field)) << name;
            // This holds for the close buttons in the lists too: here they log and leave the panel
            // open.
            EXPECT_TRUE(panel->isLoaded() && !panel->isClosing()) << name << " does not close";
        }
        // The shell buttons do not close the panel, so the test does, and the two frames let that
        // finish before the next case opens.
        panel->close(true);
        frames(2);
    }
}

TEST_F(EditorWorld, BindingListsFindEveryNodeWithItsKind) {
    struct Bound {
        std::string item;
        std::function<PanelBase*()> open;
        std::vector<std::string> names;
    };
    // The names come from each class's own binding list, except for EditorSpringBoneElse, which is
    // checked against the list of EditorSpringBone.
    const std::vector<Bound> all{
        {"DebugMain", opener<DebugMain>(), boundNames<DebugMain>()},
        {"DebugModelAnim", opener<DebugModelAnim>(), boundNames<DebugModelAnim>()},
        {"DebugTest", opener<DebugTest>(), boundNames<DebugTest>()},
        {"DebugSkeletonPreview", opener<DebugSkeletonPreview>(), boundNames<DebugSkeletonPreview>()},
        {"DebugSoundIdPreview", opener<DebugSoundIdPreview>(), boundNames<DebugSoundIdPreview>()},
        {"DebugOffScreenRender", opener<DebugOffScreenRender>(), boundNames<DebugOffScreenRender>()},
        {"DebugGoldFinger", opener<DebugGoldFinger>(), boundNames<DebugGoldFinger>()},
        {"DebugItem", opener<DebugItem>(), boundNames<DebugItem>()},
        {"EditorBoneSearch", opener<EditorBoneSearch>(), boundNames<EditorBoneSearch>()},
        {"EditorSpringBone", opener<EditorSpringBone>(), boundNames<EditorSpringBone>()},
        {"EditorSpringBoneElse", opener<EditorSpringBoneElse>(), boundNames<EditorSpringBone>()},
        {"EditorHumanBone", opener<EditorHumanBone>(), boundNames<EditorHumanBone>()},
        {"EditorModelMaterial", opener<EditorModelMaterial>(), boundNames<EditorModelMaterial>()},
        {"EditorSelectorColor", opener<EditorSelectorColor>(), boundNames<EditorSelectorColor>()},
        {"EditorSelectorTexture", opener<EditorSelectorTexture>(), boundNames<EditorSelectorTexture>()},
        {"EditorList", [] { return Director::openPanel<EditorList>(std::any(ListData{})); }, boundNames<EditorList>()},
    };
    for (const auto& b : all) {
        SCOPED_TRACE(b.item);
        PanelBase* panel = b.open();
        frames(2);
        ASSERT_TRUE(panel->isLoaded());
        // The check goes on after a miss, so one run names all the nodes a panel lacks.
        for (const auto& n : b.names) EXPECT_NE(panel->findChild(n), nullptr) << n;
        panel->close(true);
        frames(2);
    }
    // The typed fields hold their nodes (a wrong kind would bind null).
    auto* anim = Director::openPanel<DebugModelAnim>();
    auto* human = Director::openPanel<EditorHumanBone>();
    auto* item = Director::openPanel<DebugItem>();
    // The typed fields are read after these frames because the panels have to be loaded before
    // their nodes are bound.
    frames(2);
    // Each chain tests the outer widget before reaching into it, so a null one fails the check
    // instead of crashing the test.
    EXPECT_TRUE(anim->speedSliderNode && anim->speedSliderNode->slider && anim->speedText);
    EXPECT_TRUE(human->comScaleChild && human->comScaleChild->imageGou && human->listAnims);
    EXPECT_TRUE(item->options && item->options->tab && item->inputBox && item->itemScroll);
}

TEST_F(EditorWorld, EditorWidgetsAreBuiltAsTheirClassesWithoutRegistrationNotices) {
    // SetUp registered these classes. The names have to match the package's spelling,
    // CustomEditorTextrue included.
    for (const char* name : {"CustomEditorCheckBox", "CustomEditorColor", "CustomEditorInput", "CustomEditorOption",
                             "CustomEditorSlider", "CustomEditorTextrue"})
        EXPECT_TRUE(RegisterKez::hasClass(name)) << name;
    EXPECT_FALSE(log->contains(engine::LogLevel::Info, "RegisterKez: no class CustomEditor"));
    // The factory returns a general object, so a successful cast shows that it built the
    // registered class and not a plain component.
    EXPECT_NE(dynamic_cast<CustomEditorColor*>(ui::ObjectFactory::newObject("ui://debug/CustomEditorColor")), nullptr);
    auto* input = dynamic_cast<CustomEditorInput*>(ui::ObjectFactory::newObject("ui://debug/CustomEditorInput"));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->titleText && input->input);
    auto* tex = dynamic_cast<CustomEditorTextrue*>(ui::ObjectFactory::newObject("ui://debug/CustomEditorTextrue"));
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->titleText && tex->texture);
}

// ---- EditorList ----

TEST_F(EditorWorld, ListColumnsFollowTheWantedWidth) {
    struct Case {
        int32_t width;
        int32_t columns;
        float itemWidth;
    };
    // The expected values fit a row of 500 split into as many whole columns as the wanted width
    // allows, but at least one: 500 / 120 gives 4 columns of 125, 500 / 250 gives 2 of 250, and
    // 600 leaves 1 of 500. Zero and negative widths also give one full column.
    for (const Case& c : std::vector<Case>{{120, 4, 125}, {600, 1, 500}, {250, 2, 250}, {0, 1, 500}, {-5, 1, 500}}) {
        SCOPED_TRACE(c.width);
        EditorList* list = EditorList::openList(std::vector<std::string>{"a", "b", "c", "d", "e"}, {}, c.width);
        frames(2);
        ASSERT_TRUE(list->isLoaded() && list->scrollList);
        EXPECT_EQ(list->columns(), c.columns);
        EXPECT_FLOAT_EQ(list->itemWidth(), c.itemWidth);
        ui::List* l = list->scrollList.get();
        EXPECT_TRUE(l->isVirtual());
        EXPECT_EQ(l->columnCount(), c.columns);
        EXPECT_EQ(l->numItems(), 5);
        // The second entry shows the layout best: with several columns it sits beside the first,
        // so its x equals one item width. Its data holds the entry's index as an int, and any_cast
        // would throw on another type.
        ui::Node* second = l->getChildAt(1);
        EXPECT_EQ(second->text(), "b");
        EXPECT_FLOAT_EQ(second->width(), c.itemWidth);
        EXPECT_FLOAT_EQ(second->height(), 50);
        EXPECT_EQ(std::any_cast<int>(second->data), 1);
        if (c.columns > 1) {
            EXPECT_FLOAT_EQ(second->x(), c.itemWidth) << "second column";
        }
        list->close(true);
        frames(2);
    }
}

TEST_F(EditorWorld, ListClickClosesAndReportsTheIndexAndCloseButtonCancels) {
    std::vector<int32_t> chosen;
    int cancels = 0;
    // A plain array here and vectors in the other tests: openList takes both.
    const std::string items[] = {"x", "y", "z"};
    EditorList* list = EditorList::openList(items, [&](int32_t i) {
        // Checked inside the callback, because after the tap has returned the order of closing and
        // reporting can no longer be seen.
        EXPECT_EQ(Director::findPanel<EditorList>(), nullptr) << "closed before the report";
        chosen.push_back(i);
    }, 250, [&] { ++cancels; });
    frames(2);
    ASSERT_TRUE(list->isLoaded());
    EXPECT_EQ(list->allItems, (std::vector<std::string>{"x", "y", "z"}));
    // Nothing is filtered at opening, so the shown entries equal the full list.
    EXPECT_EQ(list->curItems, list->allItems);
    tapItem(list->scrollList.get(), 2);
    EXPECT_EQ(chosen, std::vector<int32_t>{2});
    EXPECT_EQ(cancels, 0);

    // Reports into the same vector as the first list, so its size staying at 1 below shows that
    // the close button cancels without choosing an index.
    list = EditorList::openList(std::vector<std::string>{"only"}, [&](int32_t i) { chosen.push_back(i); }, 500,
                                [&] { ++cancels; });
    frames(2);
    list->input->type("o");  // typing filters nothing
    EXPECT_EQ(list->scrollList->numItems(), 1);
    tapNode(list->btnClose.get());
    frames(2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "---> on_click_btnClose"));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(Director::findPanel<EditorList>(), nullptr);
}

TEST_F(EditorWorld, ListWithoutItsContextOpensEmpty) {
    // An int is not the context the panel expects. It has to warn and show an empty list rather
    // than fail to open.
    auto* list = Director::openPanel<EditorList>(std::any(42));
    frames(2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "EditorList: opened without a ListData"));
    EXPECT_EQ(list->scrollList->numItems(), 0);
}

// ---- CustomEditorOption ----

TEST_F(EditorWorld, OptionSelectsByIdentityAndCallsEveryAddedHandlerOnChange) {
    auto* option = dynamic_cast<CustomEditorOption*>(ui::ObjectFactory::newObject("ui://debug/CustomEditorOption"));
    ASSERT_TRUE(option && option->tab && option->titleText);
    option->setTitle("类型");
    EXPECT_EQ(option->titleText->text(), "类型");

    auto one = std::make_shared<const std::any>(1);
    auto two = std::make_shared<const std::any>(2);
    // Two entries share one value object, so looking up that value has two possible answers, index
    // 1 and index 2.
    option->init({{"one", one}, {"two", two}, {"two again", two}});
    EXPECT_EQ(option->tab->items(), (std::vector<std::string>{"one", "two", "two again"}));

    // Values are shared pointers to std::any, which has no equality operator, so the option goes
    // by the pointer. This new object also holds 1 but matches no entry, and nothing is selected.
    option->setValue(std::make_shared<const std::any>(1));  // equal, not the same object
    EXPECT_EQ(option->tab->selectedIndex(), -1);
    option->setValue(one);
    EXPECT_EQ(option->tab->selectedIndex(), 0);
    option->setValue(two);
    EXPECT_EQ(option->tab->selectedIndex(), 2) << "the last option holding it";
    // A null value is ignored: the value set before it stays.
    option->setValue(nullptr);
    EXPECT_EQ(option->getValue(), two);

    std::vector<CustomEditorOption::Value> first, second;
    option->onChangeCallback([&](const CustomEditorOption::Value& v) { first.push_back(v); });
    option->onChangeCallback([&](const CustomEditorOption::Value& v) { second.push_back(v); });
    // Handlers add up instead of replacing each other. An empty one has to be passed over, since
    // calling an empty std::function throws.
    option->onChangeCallback({});
    // Picks the first entry as a user would, moving the value from two to one. Each vector must
    // then hold exactly one entry, so each handler ran once and received the new value.
    option->tab->choose(0);
    EXPECT_EQ(option->getValue(), one);
    EXPECT_EQ(first, std::vector<CustomEditorOption::Value>{one});
    EXPECT_EQ(second, std::vector<CustomEditorOption::Value>{one});
}

}  // namespace
}  // namespace colony::test
