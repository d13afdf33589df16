/*
 * Builds a two-button dialog from a JSON package and drives it the way a test script would, by
 * reading text dumps of the tree and tapping nodes by path. A tap first checks that its target can
 * be reached, and reports success or fills a reason. An accepted tap changes nothing until the
 * next frame delivers it, so a frame has to run between a tap and the checks of its effect.
 * Tapping OK moves the dialog's controller to its second page, which reveals one more text.
 */
#include "UiFixture.h"

using colony::test::UiWorld;

namespace {
// Both buttons are instances of the Btn entry, and their title ends up in the child named "title".
// The text "thanks" belongs to page 1 of c1, so it starts hidden while the controller is on page
// 0, "ask".
const char* kDemo = R"({
  "name": "demo",
  "items": [
    {"name": "Dialog", "width": 400, "height": 300,
     "controllers": [{"name": "c1", "pages": ["ask", "done"]}],
     "children": [
       {"name": "label", "type": "text", "text": "Sure?", "width": 300, "height": 40},
       {"name": "btnOk", "src": "Btn", "title": "OK", "x": 20, "y": 200},
       {"name": "btnCancel", "src": "Btn", "title": "Cancel", "x": 220, "y": 200},
       {"name": "thanks", "type": "text", "text": "Thanks", "display": {"controller": "c1", "pages": [1]}}
     ]},
    {"name": "Btn", "extends": "button", "width": 160, "height": 60,
     "children": [{"name": "title", "type": "text", "width": 160, "height": 60}]}
  ]})";
}  // namespace

TEST_F(UiWorld, DumpAndTapDriveATwoButtonDialog) {
    ASSERT_NE(ui::Packages::addPackage(kDemo, "Assets/Game/kev/demo/demo", nullptr), nullptr);
    auto* dialog = static_cast<ui::Component*>(ui::Packages::createObjectFromURL("ui://demo/Dialog"));
    // The tap paths below start with this name, and the dump prints it.
    dialog->setName("Dialog");
    dialog->setPosition(160, 490);
    root->addChild(dialog);
    auto* label = dialog->getChild("label");
    dialog->getChild("btnOk")->onClick([&](ui::EventContext& ctx) {
        label->setText("Done");
        dialog->getController("c1")->setSelectedIndex(1);
        ctx.stopPropagation();
    });
    int cancels = 0;
    dialog->getChild("btnCancel")->onClick([&](ui::EventContext&) { ++cancels; });

    // Two spaces of indent stand for one level of depth, and a controller prints as
    // name=index:page. A hidden node is listed too, marked before its text.
    EXPECT_EQ(ui::dumpTree(dialog),
              "Component \"Dialog\" c1=0:ask\n"
              "  TextField \"label\" text=\"Sure?\"\n"
              "  Button \"btnOk\" text=\"OK\"\n"
              "    TextField \"title\" text=\"OK\"\n"
              "  Button \"btnCancel\" text=\"Cancel\"\n"
              "    TextField \"title\" text=\"Cancel\"\n"
              "  TextField \"thanks\" hidden text=\"Thanks\"\n");

    std::string why;
    ASSERT_TRUE(ui::tap("Dialog/btnOk", &why)) << why;
    EXPECT_EQ(label->text(), "Sure?");  // delivered by the next frame
    frames(1);
    EXPECT_EQ(label->text(), "Done");
    EXPECT_EQ(cancels, 0);
    std::string after = ui::dumpTree();
    EXPECT_NE(after.find("  Component \"Dialog\" c1=1:done\n"), std::string::npos) << after;
    EXPECT_NE(after.find("TextField \"thanks\" text=\"Thanks\""), std::string::npos) << after;
    EXPECT_EQ(ui::dumpTree(dialog, false).find("hidden"), std::string::npos);

    // A player cannot tap what is hidden or covered.
    auto* cancel = dialog->getChild("btnCancel");
    cancel->setVisible(false);
    EXPECT_FALSE(ui::tap("Dialog/btnCancel", &why));
    EXPECT_NE(why.find("hidden"), std::string::npos);
    cancel->setVisible(true);
    auto* cover = box("cover", root, 0, 0, 720, 1280);
    int coverClicks = 0;
    cover->onClick([&](ui::EventContext&) { ++coverClicks; });
    EXPECT_FALSE(ui::tap("Dialog/btnCancel", &why));
    EXPECT_NE(why.find("covered by cover"), std::string::npos) << why;
    // Gives a wrongly queued press the frame it would need to arrive, so the zero counts below
    // mean something.
    frames(1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(coverClicks, 0);  // a covered tap presses nothing, the cover neither
    cover->dispose();
    // The overload that takes a node instead of a path; with the cover gone the same button can be
    // reached again.
    EXPECT_TRUE(ui::tap(cancel));
    frames(1);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(ui::tap("Dialog/nothing", &why));
    EXPECT_EQ(why, "no node at Dialog/nothing");
}
