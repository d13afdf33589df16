/*
 * Builds the world the developer-tool tests share and taps its nodes. SetUp lets the base fixture
 * build first, then adds packages, widget classes and the inventory, and last subscribes the
 * listeners that fill the two records. tapItem finds the shown child for a data index and passes
 * it to tapNode, which reports a missed tap as a test failure.
 */
#include "DevtoolsWorld.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "platform/ui/Probe.h"

namespace colony::test {

void DevtoolsWorld::SetUp() {
    UiGameWorld::SetUp();
    addContentPackage("debug");
    ui::Packages::addPackage(R"({"name": "setting", "items": [{"name": "PanelSetting", "width": 720, "height": 1280}]})",
                             "test", nullptr);
    ui::Packages::addPackage(R"({"name": "main", "items": [{"name": "PanelDialog", "width": 600, "height": 400}]})",
                             "test", nullptr);
    RegisterKez::registerClass();
    startInventory();
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& data) {
        if (const auto* s = std::any_cast<std::string>(&data)) toasts.push_back(*s);
    });
    for (const char* id : {BASE_MSG::MSG_CANCEL_STAGE_GUIDE, BASE_MSG::MSG_DEBUG_HIDE_PANELGAME})
        MavEventDispatcher::RegisterCommonEvent(id, [this, id] { events.push_back(id); });
}

bool DevtoolsWorld::tapItem(ui::List* list, int index) {
    if (!list) return false;
    // Children are the rows now shown, so an index with no row on show ends in false without
    // failing the test.
    for (int i = 0; i < list->numChildren(); ++i)
        if (list->childIndexToItemIndex(i) == index) return tapNode(list->getChildAt(i));
    return false;
}

bool DevtoolsWorld::tapNode(ui::Node* node) {
    std::string why;
    bool hit = ui::tap(node, &why);
    EXPECT_TRUE(hit) << why;
    frames(1);
    return hit;
}

}  // namespace colony::test
