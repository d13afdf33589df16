/*
 * Runs SDK dialogs built from templates on a test stage and checks their stacking order, button
 * listeners, scaling, fonts and hold on the game's input. The fixture registers the templates and
 * adds the stage before each test, since dialogs are built from the first and stageInputOn reads
 * the second. Clicks go through CanvasTree by node name, so the names in the templates are part of
 * what is tested. The last test covers the privacy dialog with a template of its own, and the
 * stand-alone MavDialog.
 */
#include "sdk/core/MavUiManager.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "sdk/core/MavChoiceDialog.h"
#include "sdk/core/MavDialog.h"
#include "sdk/core/MavPrivacyDialog.h"
#include "sdk/core/MavSimpleDialog.h"
#include "sdk/core/MavUiTool.h"

using colony::test::SdkCoreFixture;

namespace {

class SdkDialogs : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        addDialogTemplates();
        addStage();
    }
    // Reads the sorting order from the fragment's canvas; a higher number is drawn in front.
    static int order(const MavUiFragment& f) { return f.canvasObject()->getComponent<engine::Canvas>()->sortingOrder; }
};

TEST_F(SdkDialogs, DialogsStackAboveEachOtherAndHoldTheGameInputWhileVisible) {
    auto first = std::make_shared<MavSimpleDialog>(std::string("A"), std::nullopt, std::nullopt);
    EXPECT_TRUE(stageInputOn()) << "registered but not shown";
    first->Show(std::function<void()>([] {}));
    auto second = MavSimpleDialog::ShowDialog(std::string("B"), std::string("内容B"), std::string("好"), nullptr);
    // Orders are handed out from the top down: the newest visible dialog has 29998 and the one
    // beneath it 29997. When the newest is dismissed, the remaining one moves up to 29998.
    EXPECT_EQ(order(*first), 29997);
    EXPECT_EQ(order(*second), 29998);
    EXPECT_FALSE(stageInputOn());
    EXPECT_EQ(engine::CanvasTree::text(*second->canvasObject(), "MavDialogContent"), "内容B");
    EXPECT_EQ(engine::CanvasTree::text(*first->canvasObject(), "MavDialogContent"), "内容") << "null keeps the template's";

    second->Dismiss();
    EXPECT_FALSE(stageInputOn()) << "one dialog is still visible";
    EXPECT_EQ(order(*first), 29998);
    first->Dismiss();
    EXPECT_TRUE(stageInputOn());
    // The dismissed object is looked up only after a frame has passed, which gives its removal
    // time to take effect.
    frames(1);
    EXPECT_FALSE(engine::GameObject::find("MavSimpleDialog"));
}

TEST_F(SdkDialogs, ButtonsCallTheirListeners) {
    int confirmed = 0;
    auto simple = std::make_shared<MavSimpleDialog>(std::nullopt, std::nullopt, std::nullopt);
    simple->Show(std::function<void(MavSimpleDialog&)>([&](MavSimpleDialog& d) {
        ++confirmed;
        d.Dismiss();
    }));
    // The canvas pointer has to be fetched before the handle is dropped, because the dialog can no
    // longer be reached through it afterwards.
    engine::GameObject* canvas = simple->canvasObject();
    simple.reset();  // the button keeps the dialog alive
    EXPECT_TRUE(engine::CanvasTree::click(*canvas, "MavDialogYes"));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(stageInputOn());

    std::vector<std::string> choices;
    auto choice = std::make_shared<MavChoiceDialog>(std::string("问"), std::string("内容"), std::string("是"), std::string("否"));
    choice->Show([&] { choices.push_back("yes"); }, [&] { choices.push_back("no"); });
    EXPECT_EQ(engine::CanvasTree::text(*choice->canvasObject(), "MavDialogNoText"), "否");
    // Neither listener dismisses the dialog, so it stays open after the first click and the second
    // button still answers.
    engine::CanvasTree::click(*choice->canvasObject(), "MavDialogNo");
    engine::CanvasTree::click(*choice->canvasObject(), "MavDialogYes");
    EXPECT_EQ(choices, (std::vector<std::string>{"no", "yes"}));
}

TEST_F(SdkDialogs, ScreenAdaptationFromAShortEdgeOf1080) {
    // The short edge is 720, so sizes scale by 720 / 1080 = 2/3: 36 becomes 24, and 700 becomes
    // 466.67, cut to 466.
    engine::Screen::setSize(720, 1280);
    EXPECT_EQ(MavUiTool::GetOptimizedSize(36), 24);
    EXPECT_EQ(MavUiTool::GetOptimizedSize(700), 466);
    auto dialog = MavSimpleDialog::ShowDialog(std::string("T"), std::nullopt, std::nullopt, nullptr);
    auto* root = dialog->dialogObject.get();
    // The template's width of 700 is scaled by the same rule as the font size.
    EXPECT_EQ(root->getComponent<engine::RectTransform>()->sizeDelta.x, 466);
    auto* title = engine::CanvasTree::find<engine::Text>(*root, "MavDialogTitle");
    EXPECT_EQ(title->fontSize, 24);
    ASSERT_TRUE(title->font);
    EXPECT_EQ(title->font->name(), "mavfonts/SourceHanSansCN-Medium") << "no system font installed";
    // Once a system font is installed it is preferred to the bundled one that the title got above.
    engine::Font::setInstalledOSFonts({"Roboto"});
    EXPECT_EQ(MavUiTool::LoadSystemFont(20)->name(), "Roboto");
}

TEST_F(SdkDialogs, PrivacyLinksAndTheStandAloneDialog) {
    // The new link is added under MavPrivacyDialogPrivacyList and takes its caption as node name,
    // which is how it is found and clicked below.
    nlohmann::json privacy = nlohmann::json::parse(R"({"name": "MavPrivacyDialogOne", "children": [
        {"name": "MavPrivacyDialogTitle", "components": [{"type": "Text"}]},
        {"name": "MavPrivacyDialogScrollView", "children": [{"name": "Viewport", "children": [
            {"name": "MavPrivacyDialogContentPanel", "children": [{"name": "MavPrivacyDialogPrivacyList"}]}]}]}]})");
    engine::Resources::add("MavPrivacyDialogOne", std::make_shared<engine::PrefabAsset>("MavPrivacyDialogOne", privacy));
    auto dialog = std::make_shared<MavPrivacyDialog>(MavPrivacyDialog::TYPE_ONE);
    std::string opened;
    dialog->AddPrivacyItem("隐私政策", "https://example.test/p", [&](const std::string& n, const std::string& u) { opened = n + " " + u; });
    dialog->Show([] {});
    auto* item = dialog->privacyListObject->childByName("隐私政策");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getComponent<engine::Text>()->fontSize, 36);
    EXPECT_TRUE(engine::CanvasTree::click(*dialog->canvasObject(), "隐私政策"));
    EXPECT_EQ(opened, "隐私政策 https://example.test/p");
    dialog->Dismiss();

    std::vector<std::string> got;
    auto stand = std::make_unique<MavDialog>();
    // The "yes" listener leaves the dialog open and the "no" listener dismisses it, so the clicks
    // below must come in this order for both to be recorded.
    stand->Show("标题", "", [&](MavDialog&) { got.push_back("yes"); }, [&](MavDialog& d) {
        got.push_back("no");
        d.Dismiss();
    });
    // 32767 is the largest signed 16-bit value, which puts this dialog above the managed ones at
    // 29998 and below.
    EXPECT_EQ(stand->dialogObject()->getComponent<engine::Canvas>()->sortingOrder, 32767);
    EXPECT_FALSE(stageInputOn());
    EXPECT_EQ(engine::CanvasTree::text(*stand->instance(), "MavDialogTitle"), "标题");
    EXPECT_EQ(engine::CanvasTree::text(*stand->instance(), "MavDialogContent"), "内容") << "empty keeps the template's";
    engine::CanvasTree::click(*stand->instance(), "MavDialogYes");
    engine::CanvasTree::click(*stand->instance(), "MavDialogNo");
    EXPECT_EQ(got, (std::vector<std::string>{"yes", "no"}));
    EXPECT_TRUE(stageInputOn());
}

}  // namespace
