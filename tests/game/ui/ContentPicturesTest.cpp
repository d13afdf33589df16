// The demo content: every "ui://" picture address the configuration tables name resolves
// to an item of its package, for the packages listed here.
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "UiGameWorld.h"
#include "platform/engine/Files.h"

namespace colony::test {
namespace {

class ContentPictures : public UiGameWorld {};

TEST_F(ContentPictures, EveryTableAddressOfTheListedPackagesNamesAnItem) {
    const std::set<std::string> packages{"base"};
    for (const auto& p : packages) addContentPackage(p);
    const auto text = engine::Files::readText(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json");
    ASSERT_TRUE(text.has_value());
    int checked = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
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
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace colony::test
