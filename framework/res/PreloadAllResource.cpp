/*
 * Preloads the resources named in a recorded list at startup, and lets developers record such a
 * list. init() sets up the holder object, logging and the recorder; preLoadRes() then queues steps
 * that read the list into resList, fetch it slice by slice and restore logging. Each slice hands
 * its missing files to a LimitCountDownloader, which fills downloadedResDict for tryGetResData to
 * read. The steps share static state and report success even when nothing could be loaded, so
 * preloading never fails the task. resetStatics() puts that state back to its starting values.
 */
#include "framework/res/PreloadAllResource.h"

#include <algorithm>
#include <cctype>

#include "framework/build_config.h"
#include "framework/core/Format.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/LimitCountDownloader.h"
#include "framework/res/WebGLDownloader.h"
#include "framework/scene/GameStartup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavSDKBridge.h"

namespace {

const bool registered = engine::StaticReset::add("PreloadAllResource", [] { PreloadAllResource::resetStatics(); });

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, so bytes above 127 must pass through unsigned
    // char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string valueText(const engine::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

}  // namespace

// Hands out a copy and leaves the entry in the table, so the same name can be asked for again.
std::optional<MavSdkMiddleware::Bytes> PreloadAllResource::tryGetResData(const std::string& assetName) {
    auto it = downloadedResDict.find(assetName);
    if (it == downloadedResDict.end()) return std::nullopt;
    return it->second;
}

engine::GameObject* PreloadAllResource::holder() {
    if (!go) {
        engine::GameObject* obj = engine::GameObject::create("PreloadAllResource");
        obj->setPersistent(true);
        go = obj;
    }
    return go.get();
}

void PreloadAllResource::init() {
    (void)registered;
    // The holder doubles as the "already initialised" mark. Since holder() also creates it on
    // demand, init() has to run before the first slice, or the recorder would never be made.
    if (go) return;
    holder();
    // Saved before logging is forced on; the other way round, restoreLog would only ever restore
    // "on".
    originDebugEnable = engine::Log::enabled();
    engine::Log::setEnabled(true);
    recorder = std::make_unique<BundleResRecorder>();
    recorder->init();
    // Being open this early means recording was switched on before this start, as watchKeys does
    // with its request to refresh the browser.
    if (recorder->isOpen()) {
        recorder->start();
        WebGLDownloader::Alert("已启动资源记录!");
    }
}

void PreloadAllResource::preLoadRes(const TaskManager::Ptr& task) {
    // A null task leaves bPreloaded unset, so a later call with a real task still works.
    if (bPreloaded || !task) return;
    bPreloaded = true;
    registerKey();
    task->addCall(&PreloadAllResource::readResList);
    task->addCall([](SuccessCallback done) { done(true); });
    // Only the index is bound here. The range is worked out when the slice runs, because resList
    // is not filled until readResList has run.
    for (int i = 0; i < kSliceCount; ++i) task->addCall([i](SuccessCallback done) { loadSlice(i, std::move(done)); });
    task->addCall(&PreloadAllResource::restoreLog);
}

bool PreloadAllResource::preloadEnabled() {
    std::optional<engine::Json> tez = GameStartup::inst().remoteConfig();
    if (!tez || !tez->is_object()) return false;
    auto it = tez->find(PRELOAD_KEY);
    if (it == tez->end()) return false;
    // Config values of any JSON type are compared as text: false, 0, "0", "False", null and ""
    // turn preloading off, while true, 1 or "yes" turn it on.
    std::string v = lower(valueText(*it));
    return !v.empty() && v != "0" && v != "false";
}

void PreloadAllResource::readResList(SuccessCallback done) {
    resList.clear();
    if (!preloadEnabled()) {
        engine::Log::info("---> 跳过资源预加载.");
        done(true);
        return;
    }
    auto asset = engine::Resources::loadText(RES_LOG);
    if (!asset || asset->text().empty()) {
        engine::Log::info("---> res_log文件不存在.");
        done(true);
        return;
    }
    ResLog log;
    // Parsing is finished before anything is added to resList, so a malformed log leaves the list
    // empty and the slices have nothing to do.
    try {
        engine::fromJson(log, engine::Json::parse(asset->text()));
    } catch (const std::exception& e) {
        engine::Log::error(std::string("---> res_log解析失败: ") + e.what());
        done(true);
        return;
    }
    const auto& types = BundleResRecorder::cc_enum_2_type();
    for (const auto& item : log.res_log) {
        auto t = types.find(item.type);
        // A type number missing from the table is kept as Other rather than dropped, so its file
        // is still preloaded.
        resList.push_back({AssetBundleManager::appendMd5ToBundle(item.url),
                           t == types.end() ? engine::AssetKind::Other : t->second});
    }
    engine::Log::info(Format::format("--->预加载{0}个文件.", resList.size()));
    done(true);
}

std::pair<size_t, size_t> PreloadAllResource::sliceRange(size_t n, int index) {
    if (n == 0 || index < 0) return {0, 0};
    // Rounds up so that kSliceCount slices cover the whole list. With n = kSliceCount + 1, per is
    // 2: slice 0 takes items 0 and 1, and slices that would start at or past n come out empty.
    size_t per = (n + kSliceCount - 1) / kSliceCount;
    size_t first = per * static_cast<size_t>(index);
    if (first >= n) return {n, n};
    return {first, std::min(per * static_cast<size_t>(index + 1), n)};
}

void PreloadAllResource::loadSlice(int index, SuccessCallback done) {
    auto [first, last] = sliceRange(resList.size(), index);
    std::vector<std::string> names;
    for (size_t i = first; i < last; ++i) {
        const std::string& name = resList[i].url;
        std::optional<MavSdkMiddleware::Bytes> stored;
        try {
            stored = MavSdkMiddleware::readFileByteSync(name);
        } catch (const MavNotImplementedError& e) {
            // The back end keeps no byte files: nothing can be preloaded.
            engine::Log::warning(std::string("---> 跳过资源预加载: ") + e.what());
            // With the list emptied, later slices get the range {0, 0} and finish at once, and
            // restoreLog puts the log setting back.
            resList.clear();
            done(true);
            return;
        }
        // An empty stored file counts as missing and is downloaded again.
        if (stored && !stored->empty()) {
            engine::Log::error("本地已有=" + name);
            continue;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        done(true);
        return;
    }
    // The downloader destroys itself after its callback, so the pointer must not be used after
    // StartDownlod, which can already finish the batch before it returns.
    auto* downloader = holder()->addComponent<LimitCountDownloader>();
    downloader->StartDownlod(std::move(names), [done] { done(true); });
}

void PreloadAllResource::restoreLog(SuccessCallback done) {
    // The earlier log setting comes back only when there was nothing to preload; with a list in
    // place, logging stays on.
    if (resList.empty()) engine::Log::setEnabled(originDebugEnable);
    done(true);
}

void PreloadAllResource::registerKey() {
    // bOpenInput keeps a second call from starting another key timer.
    if (bOpenInput || !build_config::DEVELOPER_KEYS) return;
    bOpenInput = true;
    keyTimer_ = Timer::callLoop(Timer::kFrameInterval, [] { watchKeys(); });
}

void PreloadAllResource::watchKeys() {
    using engine::Input;
    using engine::Key;
    if (Input::getKeyDown(Key::LeftControl)) bCtrl = true;
    if (Input::getKeyUp(Key::LeftControl)) bCtrl = false;
    if (!bCtrl || !(Input::getKeyDown(Key::P) || Input::getKeyDown(Key::W))) return;
    // Cleared so that one press of Ctrl gives one action; Ctrl must be pressed again before P or W
    // is accepted.
    bCtrl = false;
    if (!recorder) return;
    if (recorder->isOpen()) {
        saveRecord();
    } else {
        recorder->open([] { WebGLDownloader::Alert("刷新浏览器后开始记录资源!"); });
    }
}

void PreloadAllResource::saveRecord() {
    if (!recorder) return;
    recorder->close();
    recorder->stop();
    // This is the recorder's own list, not the preload list of the same name in this class.
    if (recorder->resList.empty()) {
        WebGLDownloader::Alert("没有记录任何资源.");
        return;
    }
    ResLog log;
    log.res_log = recorder->resList;
    log.export_date = "0001/01/01 00:00:00";  // the zero date as "yyyy/MM/dd HH:mm:ss"
    // Written from the same ResLog type that readResList parses, so a saved record can serve as
    // the next preload list.
    std::string text = engine::toJson(log).dump();
    engine::Log::info("---> webgl_download_string");
    WebGLDownloader::StartDownload(text);
}

void PreloadAllResource::resetStatics() {
    // Stopped before the handle is dropped, so watchKeys does not go on running against the
    // cleared state.
    if (keyTimer_) keyTimer_->stop();
    keyTimer_.reset();
    recorder.reset();
    bPreloaded = false;
    go.reset();
    originDebugEnable = true;
    downloadedResDict.clear();
    bOpenInput = false;
    bCtrl = false;
    resList.clear();
}
