/*
 * Connects the start-up code to the game's own classes, so that the framework can bring up
 * channel, statistics, managers and panels without naming them. One object is handed to
 * GameStartup while static data is set up, and later calls reach it through the overridden
 * methods. They mostly forward to static functions or add components to the host object they are
 * given. The managers are looked up by class name in one fixed table, and the hook setters fill in
 * function pointers that framework panels call later.
 */
#include "game/startup/GameStartupServices.h"

#include <functional>
#include <map>

#include "framework/scene/SceneSplash.h"
#include "framework/view/Director.h"
#include "framework/view/MavGLoader.h"
#include "framework/view/PanelHooks.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/MavWebRequest.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/mItem.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrInviteReward.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrQuest.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSign.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelLoading.h"
#include "game/ui/dialogs/PanelPrivacyTip.h"
#include "game/ui/hud/IconAmountTipItem.h"
#include "game/ui/hud/PanelGame.h"
#include "game/ui/hud/ViewJumpGameSingle.h"
#include "game/ui/hud/ViewTipItem.h"
#include "platform/engine/GameObject.h"

namespace {

using Adder = std::function<void(engine::GameObject&)>;

// Binds a class at compile time and gives back a callable that needs only the host object, so
// classes without a common factory can share one table. The lambda captures nothing, so an entry
// can be called again for another host.
template <class T>
Adder adder() {
    return [](engine::GameObject& go) { go.addComponent<T>(); };
}

const std::map<std::string, Adder>& managers() {
    // Built at the first call instead of at load time, so code that runs during static set-up
    // would already find it filled. A manager missing here can't be added by name, and each key
    // has to match the text the caller passes exactly.
    static const std::map<std::string, Adder> m{
        {"mgrSound", adder<mgrSound>()},
        {"mgrDebug", adder<mgrDebug>()},
        {"mgrVideoRecorder", adder<mgrVideoRecorder>()},
        {"mgrBambooMap", adder<mgrBambooMap>()},
        {"mgrGame", adder<mgrGame>()},
        {"mgrGuide", adder<mgrGuide>()},
        {"mgrSign", adder<mgrSign>()},
        {"mgrQuest", adder<mgrQuest>()},
        {"mgrBuilding", adder<mgrBuilding>()},
        {"mgrMainRole", adder<mgrMainRole>()},
        {"mgrBoxItem", adder<mgrBoxItem>()},
        {"mgrInviteReward", adder<mgrInviteReward>()},
        {"mgrDiamondTree", adder<mgrDiamondTree>()},
        {"mgrCherryTree", adder<mgrCherryTree>()},
        {"mgrIncubateBuilding", adder<mgrIncubateBuilding>()},
        {"mgrFoodStoreBuilding", adder<mgrFoodStoreBuilding>()},
        {"mgrQueneDeliveryBuilding", adder<mgrQueneDeliveryBuilding>()},
        {"mgrResearch", adder<mgrResearch>()},
        {"mgrOfflineReward", adder<mgrOfflineReward>()},
    };
    return m;
}

// The initialiser does the work: it runs install() as this unit's static data is set up and passes
// ownership of the object on. The order against static data in other units isn't fixed, so the
// constructor should not lean on any of it.
const bool kInstalled = GameStartup::install(std::make_unique<GameStartupServices>());

}  // namespace

// Mentioning kInstalled does nothing at run time; it counts as a use of a constant that is
// otherwise set and not read.
void GameStartupServices::initSdkBridge() {
    (void)kInstalled;
    SdkBridge::init();
}

void GameStartupServices::addChannelManager(engine::GameObject& host) { host.addComponent<mgrSdk>(); }

void GameStartupServices::getBaseChannelInfo() { mgrSdk::getBaseChannelInfo(); }

void GameStartupServices::runSplashScene() { Director::runScene<SceneSplash, PanelLoading>(); }

void GameStartupServices::initWebRequest() {
    MavWebRequest::Init();
    // External images of the UI loaders come through the web client's shared downloads.
    MavGLoader::imageRequest = &MavWebRequest::GetImageRequest;
}

void GameStartupServices::initStatistics() {
    GameStatistics::init();
    GameStatistics::installPanelHooks();
    // The framework's panels and the statistics rows ask the guide through these hooks.
    PanelHooks::isAllGuideFinished = [] { return mgrGuide::isAllGuideFinished(); };
    PanelHooks::isGuiding = [] { return mgrGuide::isGuiding(); };
    // The jump icon the panel base puts into a panel's "comJumpSingle" child.
    PanelHooks::createJumpGameSingle = []() -> ui::Node* {
        auto* view = ui::make<ViewJumpGameSingle>();
        // create() runs before the node is returned, so the panel base receives a view that has
        // already been through its creation step.
        view->create(nullptr);
        return view;
    };
}

void GameStartupServices::addAdManager(engine::GameObject& host) {
    host.addComponent<mgrAdv>();
    mgrAdv::installPanelHooks();
}

void GameStartupServices::setVersion() { mgrSdk::setVersion(); }

void GameStartupServices::waitChannelStartup(std::function<void()> onDone) {
    mgrSdk::waitForStartup(std::move(onDone));
}

void GameStartupServices::addInventory(engine::GameObject& host) {
    host.addComponent<mItem>();
    host.addComponent<mAutoIncreaseItem>();
}

// An unknown name gives false and leaves the host untouched. There is no check for a manager that
// was added before, so calling twice with one name asks the host for the component twice.
bool GameStartupServices::addManager(engine::GameObject& host, const std::string& className) {
    auto it = managers().find(className);
    if (it == managers().end()) return false;
    it->second(host);
    return true;
}

void GameStartupServices::openPrivacyTip(SuccessCallback onCreated) {
    Director::openPanel<PanelPrivacyTip>(std::move(onCreated));
}

void GameStartupServices::initToasts() {
    ViewTipItem::init();
    IconAmountTipItem::init();
}

void GameStartupServices::startAllLaterMsg() { mgrSdk::startAllLaterMsg(); }

void GameStartupServices::openGamePanel() { Director::openPanelByWait<PanelGame>(); }

std::optional<engine::Json> GameStartupServices::remoteConfig() { return mgrSdk::TEZ_INFO; }

// The names come in the map's sorted order, not in the order of the table's text or of any
// start-up sequence: mgrBambooMap comes first although mgrSound is written first.
std::vector<std::string> GameStartupServices::managerNames() {
    std::vector<std::string> out;
    for (const auto& [name, add] : managers()) out.push_back(name);
    return out;
}
