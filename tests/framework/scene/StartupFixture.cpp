#include "StartupFixture.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {

void StartupWorld::SetUp() {
    ResWorld::SetUp();
    fake = std::make_shared<FakeGame>();
    GameStartup::use(fake);
    engine::Screen::setSize(720, 1280);
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::RES_LOAD_PROGRESS, [this](const std::any& p) {
        // The payload is a std::any, so a value that is not a float is skipped instead of
        // throwing.
        if (const auto* v = std::any_cast<float>(&p)) progress.push_back(*v);
    });
}

std::string StartupWorld::defaultCfg() {
    return R"({"sound_db": {"10210": {"id": "10210", "fileName": "click.wav"}},
               "role_talk_db": {"1": {"id": "1", "word": "w1", "bLoadingCanShow": true}}})";
}

void StartupWorld::addContent(const std::string& cfg) {
    auto pkg = [](const std::string& name, const std::string& items) {
        return R"({"name":")" + name + R"(","items":[)" + items + "]}";
    };
    packer.addFile("Assets/Game/kev/load/load_kez.bytes",
                   pkg("load", R"({"name":"PanelWait","width":720,"height":1280})"));
    for (const char* p : SceneSplash::UI_PACKAGES) {
        std::string key = p;
        // The package name is the part after the last slash: "a/b/Login" gives "Login". Without a
        // slash, npos + 1 wraps to 0 and the whole key is kept.
        std::string name = key.substr(key.rfind('/') + 1);
        packer.addFile(key + "_kez.bytes", pkg(name, ""));
    }
    for (const char* url : SceneSplash::GAME_RES) {
        std::string u = url;
        std::string name = u.substr(u.rfind('/') + 1);
        packer.addFile(u, R"({"name":")" + name.substr(0, name.find('.')) + R"("})");
    }
    if (!cfg.empty()) packer.addFile("Assets/Game/cfg/allCfgDb.json", cfg);
}

void StartupWorld::startPack() {
    pack();
    MavSdkMiddleware::isAllowStartGame = true;
}

int StartupWorld::callIndex(const std::string& c) const {
    for (size_t i = 0; i < fake->calls.size(); ++i)
        if (fake->calls[i] == c) return static_cast<int>(i);
    return -1;
}

int StartupWorld::orderIndex(const std::string& c) const {
    const auto& o = SceneSplash::startOrder;
    for (size_t i = 0; i < o.size(); ++i)
        if (o[i] == c) return static_cast<int>(i);
    return -1;
}

}  // namespace colony::test
