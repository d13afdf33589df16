#pragma once
// What the start-up (Main, SceneSplash, PreloadAllResource) asks of the game's classes.
// The framework cannot call the game; the game library installs its implementation once,
// when it is loaded (game/startup/GameStartupServices.cpp). Tests may put a stand-in over
// it with `use`; the world reset takes the stand-in away again.
//
// Without any implementation every call is logged once as missing and answers as a
// channel that offers nothing would: no components, no panels, an empty remote
// configuration, and waits that end at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Fields.h"

namespace engine {
class GameObject;
}

using SuccessCallback = std::function<void(bool)>;

class GameStartup {
public:
    virtual ~GameStartup() = default;

    // ---- entry component ----
    // SdkBridge::init (idempotent).
    virtual void initSdkBridge() = 0;
    // Adds the channel manager mgrSdk to the entry object.
    virtual void addChannelManager(engine::GameObject& host) = 0;
    // mgrSdk::getBaseChannelInfo ("/c/getBaseChannelInfo").
    virtual void getBaseChannelInfo() = 0;
    // Director::runScene<SceneSplash, PanelLoading>(null).
    virtual void runSplashScene() = 0;

    // ---- splash steps ----
    // MavWebRequest::Init.
    virtual void initWebRequest() = 0;
    // GameStatistics::init.
    virtual void initStatistics() = 0;
    // Adds the ad-point manager mgrAdv to the entry object.
    virtual void addAdManager(engine::GameObject& host) = 0;
    // mgrSdk::setVersion ("/c/setVersion").
    virtual void setVersion() = 0;
    // The channel information and, where the cloud save is in use, the start-up cloud
    // load, with the channel manager's time-outs; onDone once both are over.
    virtual void waitChannelStartup(std::function<void()> onDone) = 0;
    // Adds mItem and then mAutoIncreaseItem to the entry object.
    virtual void addInventory(engine::GameObject& host) = 0;
    // Adds the game-state component of that class name to the entry object; false when
    // the game has no such component.
    virtual bool addManager(engine::GameObject& host, const std::string& className) = 0;
    // Director::openPanel<PanelPrivacyTip>(onCreated).
    virtual void openPrivacyTip(SuccessCallback onCreated) = 0;

    // ---- entering the splash scene ----
    // ViewTipItem::init and IconAmountTipItem::init.
    virtual void initToasts() = 0;
    // mgrSdk::startAllLaterMsg.
    virtual void startAllLaterMsg() = 0;
    // Director::openPanelByWait<PanelGame>() (no context, no callback).
    virtual void openGamePanel() = 0;

    // ---- preload list ----
    // mgrSdk::TEZ_INFO: the remote configuration as last received; null before.
    virtual std::optional<engine::Json> remoteConfig() = 0;

    // The implementation in use: the stand-in, else the installed one, else the
    // logging default.
    static GameStartup& inst();
    // The game library's implementation, kept across world resets.
    static bool install(std::unique_ptr<GameStartup> impl);
    // A stand-in until the next world reset (or use(nullptr)).
    static void use(std::shared_ptr<GameStartup> standIn);
    static void reset();
};
