/*
 * Drives start-up as a chain of callbacks and routines, each step starting the next: awake claims
 * the single-instance role, start brings up the bundle manager, the orientation poll leads to
 * startGame and enterScene, and the loading package's answer ends the chain or repeats its last
 * step. The counter on the boot screen is driven by time alone and knows nothing of real load
 * progress. Delayed callbacks hold a Ref to Main and do nothing once it yields null.
 */
#include "framework/Main.h"

#include <algorithm>

#include "framework/GConst.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/helpers/ToolsUI.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/res/ResLoader.h"
#include "framework/scene/GameStartup.h"
#include "framework/view/Director.h"
#include "framework/view/MavGLoader.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/Time.h"
#include "platform/ui/Root.h"

namespace {

// Registered by a namespace-scope initializer, so no start-up code has to call anything for the
// hook to exist.
const bool kReset = engine::StaticReset::add("Main", [] { Main::reset(); });

// The resource loader keeps every answer for the run, a failure too, and the bundle
// manager does not ask again for a bundle that failed once. A retry of the loading
// package must ask again, so the failure is forgotten first.
void forgetFailedLoad(std::string_view keyView) {
    // The cache is keyed by asset, the errors by bundle, hence the two lookups. Only an entry with
    // a null object is erased; a loaded one stays cached. The error is cleared under the plain
    // bundle name and under the name with the MD5 part, so it is gone whichever of the two it was
    // stored under.
    const std::string key(keyView);
    auto it = ResLoader::OBJECT_CACHE.find(ResLoader::getObjectCacheKey(key, ""));
    if (it != ResLoader::OBJECT_CACHE.end() && !it->second.obj) ResLoader::OBJECT_CACHE.erase(it);
    const std::string bundle = ResLoader::getAssetBundleNameByKey(key);
    AssetBundleManager::m_DownloadingErrors.erase(bundle);
    AssetBundleManager::m_DownloadingErrors.erase(AssetBundleManager::appendMd5ToBundle(bundle));
}

}  // namespace

const engine::FieldList* Main::templateFields() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    // The strings are the lookup names of the fields and do not follow a rename of the members.
    static const engine::FieldList f{engine::field("mainBg", &Main::mainBg),
                                     engine::field("mainCameraObject", &Main::mainCameraObject),
                                     engine::field("mainLight", &Main::mainLight)};
    return &f;
}

void Main::awake() {
    (void)kReset;
    // A second Main returns here with first_ still false, which makes its start() do nothing; Inst
    // keeps pointing to the first one.
    if (isInited) return;
    isInited = true;
    first_ = true;
    Inst = this;
    gameObject()->setPersistent(true);
    // UI captures run their two-frame routine on the entry component.
    ToolsUI::routineHost = [] { return static_cast<engine::Component*>(Main::Inst); };
}

void Main::start() {
    if (!first_) return;
    GameStartup& game = GameStartup::inst();
    game.initSdkBridge();
    game.addChannelManager(*gameObject());
    game.getBaseChannelInfo();
    engine::Log::info(Format::format("time:{0}", engine::Time::unscaledTime()));
    // The component is added before Initialize is called, and the poll begins only from the
    // callback.
    gameObject()->addComponent<AssetBundleManager>();
    engine::Ref<Main> self(this);
    AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [self] {
        if (Main* m = self.get()) m->checkOrientation();
    });
}

void Main::update() { MavEventDispatcher::Update(); }

// Starts a new routine for each poll instead of looping inside one.
void Main::checkOrientation() { startRoutine(orientationPoll()); }

engine::Routine Main::orientationPoll() {
    // The wait comes before the test, so even a device already in portrait needs at least 0.1 +
    // 0.5 = 0.6 s to reach startGame. Any orientation other than Portrait polls again, without a
    // limit.
    co_await engine::WaitSeconds{kOrientationPoll};
    if (engine::Screen::orientation() == engine::ScreenOrientation::Portrait)
        startRoutine(startLater(kStartDelay));
    else
        checkOrientation();
}

engine::Routine Main::startLater(float time) {
    engine::Log::info("--------------startLater");
    co_await engine::WaitSeconds{time};
    startGame();
}

void Main::startGame() {
    engine::Log::info("------------------ startGame ------------------");
    // Scaling, layers, class registration and the preload list are all done before enterScene asks
    // for the loading package.
    ui::Root::inst().setContentScaleFactor(GConst::designWidth, GConst::designHeight,
                                           ui::ScreenMatchMode::MatchWidthOrHeight);
    Director::init();
    RegisterKez::registerClass();
    MavGLoader::registerLoaderClass();
    PreloadAllResource::init();
    enterScene();
}

void Main::enterScene() {
    engine::Log::info("--------------enterScene");
    // The tag fills the {0} of the path: "icons" gives
    // "Assets/Game/res/spriteatlas/icons.spriteatlas". A missing asset, or one of another type,
    // turns into null in the cast, and the reply is still called so that the request gets an
    // answer.
    engine::SpriteAtlasManager::setRequestHandler([](const std::string& tag, engine::SpriteAtlasManager::Reply reply) {
        ResLoader::loadAsset(Format::format(SPRITE_ATLAS_PATH, tag), "", engine::AssetKind::SpriteAtlas,
                             [reply = std::move(reply)](const engine::AssetPtr& a) {
                                 if (reply) reply(std::dynamic_pointer_cast<engine::SpriteAtlas>(a));
                             });
    });
    // A mainBg without a TextMesh below it matches neither branch: no counter runs, nothing is
    // logged and loading goes on.
    if (!mainBg) {
        engine::Log::error("Main: the boot scene gives no mainBg; start-up goes on without the counter");
    } else if (auto* label = mainBg->getComponentInChildren<engine::TextMesh>(true)) {
        counterLabel_ = label;
        label->gameObject()->transform().setLocalScale({1, 1, 1});
        engine::Ref<Main> self(this);
        // Started before the package is requested, so onLoadPackage finds the timer to stop even
        // if the answer comes at once.
        currFontFakeTimer = Timer::callLoop(kCounterTick, [self] {
            if (Main* m = self.get()) m->tickCounter();
        }, gameObject());
    }
    preloadLoadRes();
}

void Main::tickCounter() {
    // The value keeps growing while the text is capped: at 0.1 s per tick, 99% shows after about
    // 9.9 s and stays there until the load answers.
    ++fakeProgressValue;
    if (engine::TextMesh* label = counterLabel_.get())
        label->text = std::to_string(std::min(kCounterMax, fakeProgressValue)) + "%";
}

void Main::preloadLoadRes() {
    // Counts requests, not failures: two failures and then a success leave 3.
    ++loadAttempts_;
    engine::Ref<Main> self(this);
    ResLoader::loadKezPackageAsync(LOAD_PACKAGE, [self](bool ok) {
        if (Main* m = self.get()) m->onLoadPackage(ok);
    });
}

void Main::onLoadPackage(bool ok) {
    if (!ok) {
        engine::Log::error(Format::format("Main: the loading package {0} did not load; retrying in {1} s",
                                          LOAD_PACKAGE, kLoadRetry));
        // The timer keeps running during the wait, so the next tick shows 1%.
        fakeProgressValue = 0;
        forgetFailedLoad(LOAD_DESCRIPTOR);
        engine::Ref<Main> self(this);
        // The retries have no upper limit; each failure schedules exactly one further attempt.
        Timer::callLater(kLoadRetry, [self] {
            if (Main* m = self.get()) m->preloadLoadRes();
        }, gameObject());
        return;
    }
    if (currFontFakeTimer) {
        currFontFakeTimer->stop();
        currFontFakeTimer.reset();
    }
    // Hides the children, the counter label included if it is below one of them, but leaves mainBg
    // itself active.
    if (engine::GameObject* bg = mainBg.get())
        for (int i = 0; i < bg->childCount(); ++i) bg->child(i)->setActive(false);
    GameStartup::inst().runSplashScene();
}

void Main::onDestroy() {
    // A duplicate instance must not clear the state of the running one. When the real one goes,
    // isInited is cleared too, so a later Main can run the start sequence again.
    if (Inst != this) return;
    Inst = nullptr;
    isInited = false;
    ToolsUI::routineHost = nullptr;
}

// Clears the statics whatever instance exists; the fields of a live Main are left as they are.
void Main::reset() {
    Inst = nullptr;
    isInited = false;
}

ENGINE_REGISTER_COMPONENT(Main);
