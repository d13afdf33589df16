#pragma once
// Start-up test world: a content pack of its own (the loading package, the five splash
// packages, the nine templates, a configuration) and a stand-in game that records what
// the start-up asks of it, in order.
#include <functional>
#include <string>
#include <vector>

#include "framework/res/ResFixture.h"
#include "framework/scene/GameStartup.h"
#include "framework/scene/SceneSplash.h"

namespace colony::test {

class FakeGame : public GameStartup {
public:
    std::vector<std::string> calls;
    bool allowPrivacy = true;
    // Runs the channel wait's callback at once unless held.
    bool holdChannel = false;
    std::function<void()> heldChannel;
    std::optional<engine::Json> tez;

    void initSdkBridge() override { calls.push_back("initSdkBridge"); }
    void addChannelManager(engine::GameObject&) override { calls.push_back("addChannelManager"); }
    void getBaseChannelInfo() override { calls.push_back("getBaseChannelInfo"); }
    void runSplashScene() override { calls.push_back("runSplashScene"); }
    void initWebRequest() override { calls.push_back("initWebRequest"); }
    void initStatistics() override { calls.push_back("initStatistics"); }
    void addAdManager(engine::GameObject&) override { calls.push_back("addAdManager"); }
    void setVersion() override { calls.push_back("setVersion"); }
    void waitChannelStartup(std::function<void()> onDone) override {
        calls.push_back("waitChannelStartup");
        if (holdChannel)
            heldChannel = std::move(onDone);
        else
            onDone();
    }
    void addInventory(engine::GameObject&) override { calls.push_back("addInventory"); }
    bool addManager(engine::GameObject&, const std::string& className) override {
        calls.push_back("manager:" + className);
        return true;
    }
    void openPrivacyTip(SuccessCallback onCreated) override {
        calls.push_back("openPrivacyTip");
        onCreated(allowPrivacy);
    }
    void initToasts() override { calls.push_back("initToasts"); }
    void startAllLaterMsg() override { calls.push_back("startAllLaterMsg"); }
    void openGamePanel() override { calls.push_back("openGamePanel"); }
    std::optional<engine::Json> remoteConfig() override { return tez; }

    bool called(const std::string& c) const {
        for (const auto& x : calls)
            if (x == c) return true;
        return false;
    }
};

class StartupWorld : public ResWorld {
protected:
    void SetUp() override;

    // Adds the packages, templates and configuration; `cfg` replaces the configuration
    // text (empty: leave the file out).
    void addContent(const std::string& cfg = defaultCfg());
    static std::string defaultCfg();
    // Packs and starts the bundle manager; the SDK allows the game to start.
    void startPack();
    // Index of the call in fake->calls, -1 when absent.
    int callIndex(const std::string& c) const;
    int orderIndex(const std::string& c) const;
    // Progress values sent as "RES_LOAD_PROGRESS".
    std::vector<float> progress;

    std::shared_ptr<FakeGame> fake;
};

}  // namespace colony::test
