#include "framework/scene/GameStartup.h"

#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

// A function-local static is built on first use, so install can run during another file's static
// initialization.
std::unique_ptr<GameStartup>& installed() {
    static std::unique_ptr<GameStartup> impl;
    return impl;
}

std::shared_ptr<GameStartup>& standIn() {
    static std::shared_ptr<GameStartup> s;
    return s;
}

// Answers as a channel that offers nothing; each missing service is logged once per world.
class MissingGame final : public GameStartup {
public:
    static inline std::set<std::string> logged;

    void initSdkBridge() override { missing("SdkBridge.init"); }
    void addChannelManager(engine::GameObject&) override { missing("mgrSdk"); }
    void getBaseChannelInfo() override { missing("mgrSdk.getBaseChannelInfo"); }
    void runSplashScene() override { missing("Director.runScene<SceneSplash, PanelLoading>"); }
    void initWebRequest() override { missing("MavWebRequest.Init"); }
    void initStatistics() override { missing("GameStatistics.init"); }
    void addAdManager(engine::GameObject&) override { missing("mgrAdv"); }
    void setVersion() override { missing("mgrSdk.setVersion"); }
    void waitChannelStartup(std::function<void()> onDone) override {
        missing("mgrSdk.waitForStartup");
        // Called at once even though nothing was waited for; otherwise a start-up step waiting on
        // it would never go on.
        if (onDone) onDone();
    }
    void addInventory(engine::GameObject&) override { missing("mItem"); }
    bool addManager(engine::GameObject&, const std::string& className) override {
        missing(className);
        return false;
    }
    void openPrivacyTip(SuccessCallback onCreated) override {
        missing("PanelPrivacyTip");
        if (onCreated) onCreated(false);
    }
    void initToasts() override { missing("ViewTipItem.init"); }
    void startAllLaterMsg() override { missing("mgrSdk.startAllLaterMsg"); }
    void openGamePanel() override { missing("PanelGame"); }
    // Logs nothing, unlike the other calls; null is also the answer before a configuration has
    // been received.
    std::optional<engine::Json> remoteConfig() override { return std::nullopt; }

private:
    static void missing(const std::string& what) {
        // insert reports true only for a new name, so a second addManager call with the same
        // className stays silent.
        if (logged.insert(what).second) engine::Log::error("GameStartup: the game offers no " + what);
    }
};

MissingGame& missingGame() {
    static MissingGame m;
    return m;
}

const bool kReset = engine::StaticReset::add("GameStartup", [] { GameStartup::reset(); });

}  // namespace

// The reference should not be kept across use, install or reset, which can destroy the object
// behind it.
GameStartup& GameStartup::inst() {
    if (standIn()) return *standIn();
    if (installed()) return *installed();
    return missingGame();
}

bool GameStartup::install(std::unique_ptr<GameStartup> impl) {
    installed() = std::move(impl);
    return true;
}

void GameStartup::use(std::shared_ptr<GameStartup> s) { standIn() = std::move(s); }

void GameStartup::reset() {
    (void)kReset;
    standIn().reset();
    // Lets the next world log its missing services again.
    MissingGame::logged.clear();
}
