/*
 * Sets up a 720 x 1280 UI, sizing the screen before the root and the root before the Director's
 * layers, and registers UI packages read from the content folder.
 */
#include "UiGameWorld.h"

#include "framework/view/Director.h"
#include "platform/engine/Files.h"

namespace colony::test {

void UiGameWorld::SetUp() {
    StateWorld::SetUp();
    engine::Screen::setSize(720, 1280);
    ui::Root::inst().applyScreenSize();
    Director::init();
}

void UiGameWorld::addContentPackage(const std::string& name) {
    // "base" gives the key "Assets/Game/kev/base/base".
    const std::string key = "Assets/Game/kev/" + name + "/" + name;
    auto text = engine::Files::readText(sourceDir() + "/content/" + key + "_kez.bytes");
    ASSERT_TRUE(text) << key;
    ASSERT_NE(ui::Packages::addPackage(*text, key, nullptr), nullptr) << key;
}

}  // namespace colony::test
