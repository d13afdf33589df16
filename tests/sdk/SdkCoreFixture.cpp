/*
 * Gives SDK tests a configured facade, a record of its replies and the scene objects that dialogs
 * need. A test lays its settings over baseConfig with useConfig, calls startSdk and then send, and
 * reads the answers through replies, indexOf or waitFor. The reply callback fills received and
 * receivedAt together, so one index serves both. Dialog templates and the stage are not part of
 * SetUp; tests that need them call addDialogTemplates and addStage.
 */
#include "SdkCoreFixture.h"

#include "platform/engine/Template.h"

namespace colony::test {

void SdkCoreFixture::SetUp() {
    // The base set-up runs first, and then the name is bound to a factory, so a component
    // requested as "StageEngine" becomes an SdkStageEngine.
    MavServiceFixture::SetUp();
    // The stand-in answers to the stage driver's name.
    engine::ComponentRegistry::add("StageEngine", std::type_index(typeid(SdkStageEngine)),
                                   [](engine::GameObject& go) -> engine::Component* { return go.addComponent<SdkStageEngine>(); });
}

MavJson SdkCoreFixture::baseConfig() {
    return MavJson::parse(R"({
        "s_sdk_module_list": "MavModuleDemo,MavModuleCDK", "i_sdk_log_mode": 1, "s_common_close_tez": true,
        "s_sdk_tez_game_id": "g943", "s_sdk_tez_channel_id": "ch7", "s_sdk_tez_version": "1.0",
        "t_sdk_tez_default_tez": {"b_only_show_ad_btn": "0"}, "s_game_name": "colony", "s_sdk_version": "3.2.1",
        "s_sdk_app_version_name": "1.0.5", "s_sdk_channel_name": "demo", "i_sdk_share_mode": 1,
        "i_sdk_installShortcut_mode": 1, "i_sdk_phone_vibrate": 1, "s_sdk_cdk_app_id": "app1",
        "s_sdk_common_copyright_str": "5rWL6K+V6YCa5ZGK", "t_sdk_record_duration_limit_object": {"*": {"min": 3, "max": 300}}
    })");
}

void SdkCoreFixture::useConfig(const MavJson& extra) {
    MavJson config = baseConfig();
    // A null removes the key, which lets a test check a missing setting. Other values replace the
    // old one whole: nested objects are not merged, so an override must list every inner key it
    // wants to keep.
    for (auto& [k, v] : extra.items()) {
        if (v.is_null()) config.erase(k);
        else config[k] = v;
    }
    setLocalConfig(config);
}

void SdkCoreFixture::startSdk() {
    // The callback is registered before initMavsdk so that replies sent during start-up are
    // collected too. It captures this, so the fixture must outlive its use.
    MavSdkMiddleware::respone([this](const std::string& text) {
        received.push_back(MavJson::parse(text));
        receivedAt.push_back(engine::Time::unscaledTime());
    });
    MavSdkMiddleware::initMavsdk();
}

void SdkCoreFixture::send(const std::string& cmd, const MavJson& data) {
    MavJson request = MavJson::object();
    request["cmd"] = cmd;
    request["data"] = data;
    MavSdkMiddleware::request(request.dump());
}

std::vector<MavJson> SdkCoreFixture::replies(const std::string& cmd) const {
    std::vector<MavJson> out;
    for (auto& r : received)
        if (r.value("cmd", "") == cmd) out.push_back(r);
    return out;
}

int SdkCoreFixture::indexOf(const std::string& cmd) const {
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i].value("cmd", "") == cmd) return static_cast<int>(i);
    return -1;
}

bool SdkCoreFixture::waitFor(const std::string& cmd, int maxFrames) {
    // The check comes before the step, so a reply that is already there costs no frame, and the
    // check after the loop catches one that arrives in the last step. Earlier replies count as
    // well: waiting for a second reply of the same name returns at once.
    for (int i = 0; i < maxFrames; ++i) {
        if (indexOf(cmd) >= 0) return true;
        host->step();
    }
    return indexOf(cmd) >= 0;
}

void SdkCoreFixture::addDialogTemplates() {
    // In nlohmann JSON a brace list becomes an object only when each element is a pair that starts
    // with a string; otherwise it is an array. That is why component lists carry one more level of
    // braces than the objects inside them.
    auto text = [](const char* name, const char* value) {
        return nlohmann::json{{"name", name},
                              {"components", {{{"type", "RectTransform"}, {"sizeDelta", {600, 60}}},
                                              {{"type", "Text"}, {"text", value}, {"fontSize", 36}}}}};
    };
    auto button = [&](const char* name, const char* textName) {
        return nlohmann::json{{"name", name},
                              {"components", {{{"type", "RectTransform"}, {"sizeDelta", {300, 100}}}, {{"type", "Button"}}}},
                              {"children", {text(textName, "按钮")}}};
    };
    nlohmann::json content = {{"name", "Scroll View"},
                              {"components", {{{"type", "ScrollRect"}}}},
                              {"children", {{{"name", "Viewport"},
                                             {"components", {{{"type", "Mask"}}}},
                                             {"children", {text("MavDialogContent", "内容")}}}}}};
    nlohmann::json one = {{"name", "MavDialogOne"},
                          {"components", {{{"type", "RectTransform"}, {"sizeDelta", {700, 500}}}}},
                          {"children", {text("MavDialogTitle", "标题"), content, button("MavDialogYes", "MavDialogYesText")}}};
    // The second template is a copy of the first with a "no" button appended, so a change to the
    // shared nodes reaches both.
    nlohmann::json two = one;
    two["name"] = "MavDialogTwo";
    two["children"].push_back(button("MavDialogNo", "MavDialogNoText"));
    engine::Resources::add("MavDialogOne", std::make_shared<engine::PrefabAsset>("MavDialogOne", one));
    engine::Resources::add("MavDialogTwo", std::make_shared<engine::PrefabAsset>("MavDialogTwo", two));
}

engine::GameObject* SdkCoreFixture::addStage() {
    engine::GameObject* obj = engine::GameObject::create("Stage");
    obj->addComponent<SdkStageEngine>();
    stage = obj;
    return obj;
}

bool SdkCoreFixture::stageInputOn() const {
    // False also means that no stage was added, so a test that expects input to be off should have
    // called addStage and seen it on first.
    auto* driver = stage ? stage->getComponent<SdkStageEngine>() : nullptr;
    return driver && driver->enabled();
}

}  // namespace colony::test
