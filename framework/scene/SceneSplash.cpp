/*
 * Builds the start-up job and implements its steps as static functions that receive a done
 * callback and call it at once or later. getTaskManager queues the work; the scene director then
 * sets the job's callbacks and starts it. The steps here note their progress in startOrder, which
 * shows how far start-up came. Their order matters: the privacy step reads both the save record
 * and the configuration, so both must be loaded before it.
 */
#include "framework/scene/SceneSplash.h"

#include <memory>

#include "framework/Main.h"
#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/res/mgrDownload.h"
#include "framework/save/FileRecord.h"
#include "framework/scene/GameStartup.h"
#include "framework/view/ExportViewTool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace {

const bool kReset = engine::StaticReset::add("SceneSplash", [] { SceneSplash::reset(); });

void note(std::string what) { SceneSplash::startOrder.push_back(std::move(what)); }

// The entry object that hosts the modules; null (logged) without an entry component.
engine::GameObject* entryObject(const char* step) {
    if (Main::Inst && Main::Inst->gameObject()) return Main::Inst->gameObject();
    engine::Log::error(Format::format("SceneSplash.{0}: no entry component (Main) to add the modules to", step));
    return nullptr;
}

}  // namespace

TaskManager::Ptr SceneSplash::getTaskManager() {
    (void)kReset;
    curTask = TaskManager::create();
    bool first = true;
    for (const char* pkg : UI_PACKAGES) {
        std::string key = pkg;
        // key and first are captured by value because the step runs after this loop has ended.
        curTask->addCall([key, first](SuccessCallback done) {
            if (first) {
                // The templates have all reported before step 0 starts, so this counts how many of
                // them ended up in the cache: "templates:9" when none is missing.
                int cached = 0;
                for (const char* url : GAME_RES) cached += ResLoader::isCached<engine::PrefabAsset>(url) ? 1 : 0;
                note("templates:" + std::to_string(cached));
            }
            note("package:" + key);
            ResLoader::loadKezPackageAsync(key, [done](bool ok) { done(ok); });
        });
        first = false;
    }
    curTask->addCall(&SceneSplash::initNative);
    curTask->addCall(&SceneSplash::initFileRecord);
    curTask->addCall(&SceneSplash::initGameCfg);
    curTask->addCall(&SceneSplash::initBaseModule);
    PreloadAllResource::preLoadRes(curTask);
    curTask->addCall(&SceneSplash::initManager);
    // This fills the job's resource list, not its step list, so the templates still load before
    // the first package although they are queued here.
    initGameRes(curTask);
    curTask->addCall(&SceneSplash::enterPrivacyTip);
    return curTask;
}

void SceneSplash::initNative(SuccessCallback done) {
    note("initNative");
    GameStartup::inst().initWebRequest();
    GameStartup::inst().initSdkBridge();
    const double since = engine::Time::unscaledTime();
    auto lastLog = std::make_shared<double>(since);
    Timer::callLoop(kSdkPoll, [done, since, lastLog](Timer& t) {
        if (!MavSdkMiddleware::isAllowStartGame) {
            double now = engine::Time::unscaledTime();
            // With a start at 5 s, the first error comes at the first poll from 15 s on, and the
            // next one at least 10 s after that.
            if (now - *lastLog >= kSdkWaitLogInterval) {
                *lastLog = now;
                engine::Log::error(Format::format(
                    "SceneSplash.initNative: still waiting for the SDK to allow the game to start "
                    "(MavSdkMiddleware::isAllowStartGame) after {0} s",
                    static_cast<int>(now - since)));
            }
            return;
        }
        // Stopped before reporting, so that no further tick can call done a second time.
        t.stop();
        done(true);
    });
}

void SceneSplash::initFileRecord(SuccessCallback done) {
    note("initFileRecord");
    FileRecord::init(std::move(done));
}

void SceneSplash::initGameCfg(SuccessCallback done) {
    note("initGameCfg");
    engine::Time::setTargetFrameRate(kFrameRate);
    GameStartup::inst().initStatistics();
    CfgLoader::init([done](bool ok) {
        if (ok) {
            done(true);
            return;
        }
        // The job stays on this step: the managers would start on null tables.
        std::string msg = Format::format("start-up stopped: the configuration {0} could not be loaded",
                                         CfgLoader::CFG_PATH);
        engine::Log::error(msg);
        note("stopped:initGameCfg");
        MavEventDispatcher::DispatchEventImm(RES_LOAD_ERROR, msg);
    });
    // Runs as soon as CfgLoader::init returns, whether or not the load has finished. The next step
    // waits for a timer, so the capacity is set before it starts.
    tween::setCapacity(kTweenCapacity, kSequenceCapacity);
}

void SceneSplash::initBaseModule(SuccessCallback done) {
    note("initBaseModule");
    engine::GameObject* host = entryObject("initBaseModule");
    if (!host) {
        done(false);
        return;
    }
    // The channel start-up may answer later, when the entry object could be gone. The reference
    // then gives null, the inventory is skipped and the step still reports true.
    engine::Ref<engine::GameObject> entry(host);
    GameStartup::inst().addAdManager(*host);
    GameStartup::inst().setVersion();
    GameStartup::inst().waitChannelStartup([entry, done] {
        if (engine::GameObject* h = entry.get()) {
            note("inventory");
            GameStartup::inst().addInventory(*h);
        }
        done(true);
    });
}

void SceneSplash::initManager(SuccessCallback done) {
    note("initManager");
    engine::GameObject* host = entryObject("initManager");
    if (!host) {
        done(false);
        return;
    }
    for (const char* name : MANAGERS) {
        bool added = true;
        // mgrDownload is added by its type, the other names through GameStartup. A name that
        // addManager turns down is noted as "missing:" and the loop goes on.
        if (std::string_view(name) == "mgrDownload")
            host->addComponent<mgrDownload>();
        else
            added = GameStartup::inst().addManager(*host, name);
        note(std::string(added ? "manager:" : "missing:") + name);
    }
    done(true);
}

void SceneSplash::initGameRes(const TaskManager::Ptr& task) {
    for (const char* url : GAME_RES) task->addPrefab(url);
}

void SceneSplash::enterPrivacyTip(SuccessCallback done) {
    std::optional<std::string> agreed = FileRecord::getData("bAgree");
    // Prompts when the configuration value is 1 and "bAgree" is absent or empty; a stored "1" ends
    // the step at once. The prompt takes over done, so the job stays on this step until done is
    // called.
    if (db::tez_db::b_auto_alert_advanced_setting == 1 && (!agreed || agreed->empty())) {
        note("privacy:prompt");
        GameStartup::inst().openPrivacyTip(std::move(done));
        return;
    }
    note("privacy:none");
    done(true);
}

void SceneSplash::onEnter(const std::any&) {
    note("onEnter");
    // A missing row or file name leaves the default click sound unchanged.
    if (const auto* row = db::get_sound_db("10210"); row && row->fileName)
        ExportViewTool::setDefaultClickSound(*row->fileName);
    GameStartup::inst().initToasts();
    mgrDownload::startDownload();
    GameStartup::inst().startAllLaterMsg();
    // The director sends RES_LOAD_END after onEnter returns, so this listener is in place by then.
    MavEventDispatcher::RegisterCommonEvent(WAIT_LOADING_CLOSE, [] { GameStartup::inst().openGamePanel(); });
}

void SceneSplash::reset() { startOrder.clear(); }
