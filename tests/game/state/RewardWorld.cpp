/*
 * Sets up a screen on which reward popups can open and stands in for the player who collects from
 * them. SetUp() fixes the screen size before the UI root and the Director's layer are made ready.
 * A test then registers the packages, lets a popup open and passes it to collect(), which takes
 * the callback from the popup's context.
 */
#include "RewardWorld.h"

#include "platform/ui/UI.h"

namespace colony::test {

void RewardWorld::SetUp() {
    ManagerWorld::SetUp();
    engine::Screen::setSize(720, 1280);
    ui::Root::inst().applyScreenSize();
    Director::init2DLayer();
}

void RewardWorld::registerPopupPackage(const std::vector<std::string>& items, const std::vector<std::string>& broken) {
    engine::Json pkg = {{"name", "itemGot"}, {"items", engine::Json::array()}};
    for (const auto& item : items) pkg["items"].push_back({{"name", item}, {"width", 720}, {"height", 1280}});
    for (const auto& item : broken)
        pkg["items"].push_back({{"name", item}, {"type", "image"}, {"width", 10}, {"height", 10}});
    auto noAssets = [](const std::string&, const std::string&, ui::AssetType, ui::AssetLoaded done) { done(nullptr); };
    ASSERT_NE(ui::Packages::addPackage(pkg.dump(), "Assets/Game/kev/itemGot/itemGot", noAssets), nullptr);
    const char* load = R"({"name": "load", "items": [{"name": "PanelWait", "width": 720, "height": 1280}]})";
    ASSERT_NE(ui::Packages::addPackage(load, "Assets/Game/kev/load/load", noAssets), nullptr);
}

ItemInfo RewardWorld::contextOf(PanelBase* panel) {
    if (!panel) return {};
    // The pointer form of any_cast returns null for another type instead of throwing.
    if (const auto* info = std::any_cast<ItemInfo>(&panel->context)) return *info;
    return {};
}

void RewardWorld::collect(PanelBase* panel, int32_t ratio) {
    ASSERT_NE(panel, nullptr);
    // A copy, so the callback stays alive whatever it does to the panel. It runs before close(),
    // while the popup is still open.
    ItemInfo info = contextOf(panel);
    ASSERT_TRUE(info.cb);
    info.cb(ratio);
    panel->close();
}

}  // namespace colony::test
