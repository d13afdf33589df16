// The demo content's UI: every "ui://" picture address the configuration tables name
// resolves to an item of its package (for the packages listed here), and no button of the
// HUD covers another.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiGameWorld.h"
#include "platform/engine/Files.h"

namespace colony::test {
namespace {

class ContentUi : public UiGameWorld {};

TEST_F(ContentUi, EveryTableAddressOfTheListedPackagesNamesAnItem) {
    const std::set<std::string> packages{"base"};
    for (const auto& p : packages) addContentPackage(p);
    const auto text = engine::Files::readText(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json");
    ASSERT_TRUE(text.has_value());
    int checked = 0;
    // A std::function is used because the lambda calls itself by name, which an auto variable
    // would not allow.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        // Covers objects and arrays alike. Iterating an object yields its values, so addresses
        // used as keys are not looked at.
        if (j.is_structured()) {
            for (const auto& v : j) walk(v);
            return;
        }
        if (!j.is_string()) return;
        const std::string s = j.get<std::string>();
        if (s.rfind("ui://", 0) != 0) return;
        const std::string pkg = s.substr(5, s.find('/', 5) - 5);
        if (!packages.count(pkg)) return;
        ++checked;
        EXPECT_NE(ui::Packages::getItemByURL(s), nullptr) << s;
    };
    walk(nlohmann::json::parse(*text));
    // Without a lower bound the test would pass on tables in which no address was recognised.
    EXPECT_GT(checked, 30);
}

TEST_F(ContentUi, NoHudButtonCoversAnother) {
    addContentPackage("base");
    addContentPackage("main");
    auto* hud = dynamic_cast<ui::Component*>(ui::Packages::createObject("main", "PanelGame"));
    ASSERT_NE(hud, nullptr);
    std::vector<ui::Node*> buttons;
    // Only direct children are collected, so the positions compared below share one coordinate
    // space.
    for (ui::Node* n : hud->children())
        if (n->kind() == ui::NodeKind::Button) buttons.push_back(n);
    ASSERT_GT(buttons.size(), 20u);
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const ui::Node* a = buttons[i];
            const ui::Node* b = buttons[j];
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges are allowed: x 0 with width 50 beside x 50 passes as 50 <= 50.
            const bool apart = a->x() + a->width() <= b->x() || b->x() + b->width() <= a->x() ||
                               a->y() + a->height() <= b->y() || b->y() + b->height() <= a->y();
            EXPECT_TRUE(apart) << a->name() << " and " << b->name();
        }
    // The panel was created directly and not through Director, so the test releases it itself.
    hud->dispose();
}

}  // namespace
}  // namespace colony::test
