/*
 * Drives the SDK's start: Init stores the callbacks and requests the configuration, loadModules
 * turns the configured list into an ordered queue, and loadNext works through it one module at a
 * time. When the queue is empty, coreStart registers the core listeners, starts the core services,
 * sends the game-start event and reports success. While a start hangs, a repeating timer logs the
 * stored reason. The flags initStarted and running tell a repeated Init whether to join the start
 * or answer at once.
 */
#include "sdk/core/MavSdkManager.h"

#include "platform/engine/Log.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MCMavManager.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavJSBridge.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavModuleRegistry.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkModule.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTimer.h"
#include "sdk/core/MavTools.h"

namespace {

// Modules named here load first and in this order, wherever the configuration lists them; the
// others follow in the order of their first mention.
const std::vector<std::string> kFixedOrder = {"MavModuleWeixin", "MavModuleVivo", "MavModuleHeadLine",
                                              "MavModuleOppoQg", "MavModuleDemo"};

void listen(const std::string& name, std::function<void(MavEvent&)> fn) {
    MavSDKEventDispatcher::getInstance().addEventListener(name, MavEvent::PRIORITY_ONE, MavEvent::holder(std::move(fn)));
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MavSdkManager::Init(BoolCallback callback, TextCallback resCallback) {
    engine::Log::info(TAG + ":init");
    // A missing value counts as 1, so debug logging is on unless the configuration says otherwise.
    MavLog::setDebug(MavConfig::getIntValue("i_sdk_log_mode", 1) == 1);
    MavLog::logInfo(TAG, "init");
    MavSdkManager& self = Instance();
    if (self.initStarted) {
        // Nothing starts twice: the newer reply sink is used, and the caller hears of the
        // start once it is done (at once when it already is).
        MavLog::logWarning(TAG, "Init called again; the SDK is already starting");
        if (resCallback) self.responeCallback = std::move(resCallback);
        if (self.running) {
            if (callback) callback(true);
        } else if (callback) {
            // Callbacks are chained so that earlier callers hear first: after Init calls with A, B
            // and C, the stored function runs A, then B, then C.
            auto first = std::move(self._initCallback);
            self._initCallback = [first = std::move(first), callback = std::move(callback)](bool ok) {
                if (first) first(ok);
                callback(ok);
            };
        }
        return;
    }
    self.initStarted = true;
    // Both callbacks are stored before the configuration request starts, because the chain it sets
    // off ends by calling _initCallback.
    self.responeCallback = std::move(resCallback);
    self._initCallback = std::move(callback);
    MavJSBridge::startWork();
    MavHttp::Init();
    listen(MavConstant::MavCmd::CMD_GETBASECHANNELINFO, [](MavEvent& e) {
        // Stops the event here, so listeners further down the order do not answer the same request
        // again.
        e.stopDispatch();
        SendMsgToGame(MavConstant::MavCmd::RECMD_GETBASECHANNELINFO_RESULT, baseChannelInfo(), false);
    });
    // The configuration may arrive after the manager has gone, so the callback goes through a Ref
    // that it tests and not through a bare this.
    engine::Ref<MavSdkManager> ref(&self);
    self.startRoutine(MavConfig::RequestConfig([](MavJson data) { MavConfig::SetLocalJsonData(std::move(data)); },
                                               [ref] {
                                                   if (ref) ref->loadModules();
                                               }));
    MCMavManager::Init();
}

void MavSdkManager::awake() {
    instance = this;
    MavLog::logInfo(TAG, "MavSdkManager created");
    MavLog::logInfo(TAG, "进入前台");
    // Creation counts as coming to the foreground, so the resume event goes out here without
    // waiting for a focus change.
    MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_SDK_ON_GAME_RESUME);
}

void MavSdkManager::onApplicationFocus(bool focus) {
    MavLog::logInfo(TAG, focus ? "进入前台" : "进入后台");
    MavSDKEventDispatcher::getInstance().dispatchEvent(focus ? MavConstant::MavCmd::CMD_SDK_ON_GAME_RESUME
                                                             : MavConstant::MavCmd::CMD_SDK_ON_GAME_PAUSE);
}

// ---------------------------------------------------------------- modules

void MavSdkManager::loadModules() {
    moduleObjectCache.clear();
    std::string list = MavConfig::getStringValue("s_sdk_module_list", "");
    if (list.empty()) {
        setStall("There are not module_list in config, please check out the package configuration");
        return;
    }
    std::vector<std::string> named;
    size_t start = 0;
    // Splits at commas and trims each piece. "A, ,B" gives "A", "" and "B"; the empty piece stays
    // in for now and falls out below as a name without a factory.
    while (true) {
        size_t comma = list.find(',', start);
        named.push_back(MavTools::trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The defaults come after the configured names, so a module named in both keeps its configured
    // place.
    named.insert(named.end(), defaultModuleList.begin(), defaultModuleList.end());

    std::vector<std::string> found;  // resolved names, first mention kept
    for (auto& n : named) {
        if (!MavModuleRegistry::hasFactory(n)) {
            MavLog::logWarning(TAG, "Module " + n + " does not exist in config, please check out the package configuration");
            continue;
        }
        if (std::find(found.begin(), found.end(), n) == found.end()) found.push_back(n);
    }
    // Leaving the defaults aside, "MavModuleCDK,MavModuleDemo,MavModuleCDK" gives found = CDK,
    // Demo; Demo is in the fixed order and CDK is not, so the queue becomes Demo, CDK.
    auto order = std::make_shared<std::deque<std::string>>();
    for (auto& fixed : kFixedOrder)
        if (std::find(found.begin(), found.end(), fixed) != found.end()) order->push_back(fixed);
    for (auto& n : found)
        if (std::find(order->begin(), order->end(), n) == order->end()) order->push_back(n);
    loadNext(order);
}

// Takes one name off the shared queue, starts that module and continues from the module's own
// completion action, so no module starts before the previous one has reported. A module that never
// calls its action holds up the whole start, and one that called it twice would pull the next name
// out of turn.
void MavSdkManager::loadNext(std::shared_ptr<std::deque<std::string>> names) {
    if (names->empty()) {
        clearStall();
        MavLog::logInfo(TAG, "全部 module 加载成功");
        coreStart();
        return;
    }
    std::string name = names->front();
    names->pop_front();
    MavLog::logInfo(TAG, "开始加载 module：" + name);
    std::shared_ptr<MavSdkModule> module = MavModuleRegistry::create(name);
    if (!module) {
        MavLog::logError(TAG, "Module " + name + " is illegal");
        // A factory that gives null costs only its own module; the start goes on with the next
        // name.
        loadNext(names);
        return;
    }
    // Cached before it is initialised, so the cache holds a reference to the module however long
    // its completion takes.
    moduleObjectCache.push_back(module);
    if (!module->configSuccess())
        setStall("Module " + name + " has not reported configSuccess; the SDK start-up waits for it");
    engine::Ref<MavSdkManager> ref(this);
    module->OnInitWithAction([ref, name, names] {
        if (!ref) return;
        MavLog::logInfo(TAG, "加载成功 module：" + name);
        ref->loadNext(names);
    });
}

void MavSdkManager::setStall(std::string reason) {
    stallReason = std::move(reason);
    // Written past the SDK log switch, so a stalled start always says why. A missing
    // module list is reported now; a module still at work first on the next tick.
    auto report = [](const std::string& why) { engine::Log::error(MavLog::BASE_TAG + TAG + MavLog::TAG_SPLIT + why); };
    // The leading "Module " is all that tells the two cases apart, so rewording the message in
    // loadNext changes when it is first logged.
    if (stallReason.rfind("Module ", 0) != 0) report(stallReason);
    // One timer serves successive reasons, because its callback reads the current stallReason on
    // each tick.
    if (!stallTimer) {
        engine::Ref<MavSdkManager> ref(this);
        stallTimer = MavTimer::callLoop(
            kStallLogInterval,
            [ref, report] {
                if (ref && !ref->stallReason.empty()) report(ref->stallReason);
            },
            this);
    }
}

void MavSdkManager::clearStall() {
    stallReason.clear();
    if (stallTimer) stallTimer->stop();
    stallTimer.reset();
}

std::vector<MavAdvClass> MavSdkManager::getAllAdvBaseTypes() {
    std::vector<MavAdvClass> out;
    if (!hasInstance()) return out;  // no core, no modules
    // Follows the load order and leaves out modules that give no advertisement type.
    for (auto& m : Instance().moduleObjectCache)
        if (auto* module = dynamic_cast<MavSdkModule*>(m.get()))
            if (const MavAdvClass* type = module->getAdvMainType()) out.push_back(*type);
    return out;
}

// ---------------------------------------------------------------- core start

void MavSdkManager::coreStart() {
    registerCoreListeners();
    engine::Ref<MavSdkManager> ref(this);
    // The pump begins only now, after the last module has reported and the core listeners are in
    // place.
    pumpTimer = MavTimer::callLoop(kPumpInterval, [ref] {
        if (ref) ref->pump();
    });
    MavTez::startWork();
    MavStatisManager::startWork();
    MavAdvManager::startWork();
    MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_SDK_ON_GAME_START);
    // Set after the start event, so an Init made by one of its listeners still joins _initCallback
    // and is answered by the call below.
    running = true;
    MavLog::logInfo(TAG, "MavSDK 初始化成功");
    if (_initCallback) _initCallback(true);
}
