// The SDK developer panel in the booted game: the corner code opens it with the demo
// content's city list and keyboard when the developer tools are in the build, and opens
// nothing without them.
#include <gtest/gtest.h>

#include "game/startup/GameBoot.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/net/Http.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavStorageManager.h"
#include "support/World.h"

namespace colony::test {
namespace {

class SdkDeveloperPanelBoot : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // Released taps on the top corners: "1" left, "2" right.
    void taps(const std::string& code) {
        // Each tap is held for 0.05 s and followed by 0.3 s of released time, so frames run
        // between press and release and between taps. The points lie 10 pixels inside the screen's
        // edges.
        for (char c : code) {
            float x = c == '1' ? 10.0f : static_cast<float>(engine::Screen::width()) - 10.0f;
            float y = static_cast<float>(engine::Screen::height()) - 10.0f;
            engine::Input::pointerDown({x, y});
            host->run(0.05f);
            engine::Input::pointerUp({x, y});
            host->run(0.3f);
        }
    }
};

TEST_F(SdkDeveloperPanelBoot, TheCornerCodeOpensThePanelFromTheDemoContent) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << log->dump();

    // Right, left, four times right, left, right: eight taps, about 2.8 s of game time.
    taps("21222212");
    engine::GameObject* canvas = engine::GameObject::find("MavGoldFingerPanelCanvas");
#if !COLONY_DEVTOOLS
    // Without the developer tools the test ends here: GTEST_SKIP returns from the body, so the
    // panel's members below are not touched, while a failed expectation before it still counts.
    EXPECT_FALSE(canvas) << "no developer panel without the developer tools";
    GTEST_SKIP() << "built without the developer tools";
#endif
    ASSERT_TRUE(canvas) << log->dump();
    auto& panel = *MavGoldFingerManager::goldFingerPanel;
    auto* dropdown = panel.cityIdsDropdownObject->getComponent<engine::Dropdown>();
    ASSERT_TRUE(dropdown);
    ASSERT_FALSE(dropdown->options.empty());
    EXPECT_TRUE(dropdown->select(0));
    // The stored value is the city's id, not the option's text. Deriving the expected id from the
    // same option keeps the test independent of which cities the content lists.
    EXPECT_EQ(MavStorageManager::getStorage("tezDebugCityId", ""),
              MavGoldFingerManager::cityIdOf(dropdown->options[0]));

    // The keyboard types into the template field.
    ASSERT_TRUE(panel.keyboardSwitchButtonObject->getComponent<engine::Button>()->click());
    // The field's Select event is fired directly, in place of a tap on it, before the first key is
    // pressed.
    panel.templateIdInputFieldObject->getComponent<engine::EventTrigger>()->fire(engine::EventTriggerType::Select);
    // Finds a key by its label, looking through the keyboard's rows and their keys, and clicks it.
    // A label on no key gives false, as does a click that is not taken.
    auto press = [&](const std::string& value) {
        engine::GameObject* keyboard = panel.keyboardObject.get();
        for (int r = 0; r < keyboard->childCount(); ++r)
            for (int k = 0; k < keyboard->child(r)->childCount(); ++k) {
                engine::GameObject* key = keyboard->child(r)->child(k);
                if (engine::CanvasTree::text(*key, "Text") == value) return key->getComponent<engine::Button>()->click();
            }
        return false;
    };
    // The field goes "1", "12", "1": DEL takes off the last character, and the shortened text is
    // what storage must hold.
    for (const char* key : {"1", "2", "DEL"}) EXPECT_TRUE(press(key)) << key;
    EXPECT_EQ(MavStorageManager::getStorage("tezDebugTemplateId", ""), "1");
}

}  // namespace
}  // namespace colony::test
