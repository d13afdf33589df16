#pragma once
// The game's answers to what the start-up asks (framework/scene/GameStartup.h): the command
// bridge and the channel manager, the splash scene with the loading panel, the ad-point
// manager, the inventory and the game-state managers by class name, the privacy prompt,
// the toast queues and the main game panel. Installed when the game library is loaded.
#include <string>
#include <vector>

#include "framework/scene/GameStartup.h"

class GameStartupServices : public GameStartup {
public:
    void initSdkBridge() override;
    void addChannelManager(engine::GameObject& host) override;
    void getBaseChannelInfo() override;
    void runSplashScene() override;
    void initWebRequest() override;
    void initStatistics() override;
    void addAdManager(engine::GameObject& host) override;
    void setVersion() override;
    void waitChannelStartup(std::function<void()> onDone) override;
    void addInventory(engine::GameObject& host) override;
    bool addManager(engine::GameObject& host, const std::string& className) override;
    void openPrivacyTip(SuccessCallback onCreated) override;
    void initToasts() override;
    void startAllLaterMsg() override;
    void openGamePanel() override;
    std::optional<engine::Json> remoteConfig() override;

    // The class names addManager knows.
    static std::vector<std::string> managerNames();
};
