/*
 * Fetches a queue of files over HTTP with a bounded number in flight, checks bodies against the
 * digest in their names and stores the accepted ones. StartDownlod fills the queue and next()
 * pumps it. A file that download() sends holds one slot in curCount until onDownloaded rejects it
 * or store() ends, with or without success; both paths free the slot and call next() again. Once
 * the queue is empty and no slot is held, next() runs the callback and destroys the component, so
 * the asynchronous closures test their engine::Ref before touching it.
 */
#include "framework/res/LimitCountDownloader.h"

#include <memory>

#include "framework/core/Timer.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleNames.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/res/ResSettings.h"
#include "framework/save/RetriedWrite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/WriteRetry.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "sdk/core/MavTools.h"

namespace {
// Shared by every batch: files that cannot be stored take one try per gap between them.
engine::WriteRetry& storeRetry() {
    // Built on first use, so the reset hook below can reach it whatever the order of static
    // initialisation.
    static engine::WriteRetry r("LimitCountDownloader");
    return r;
}
const bool kReset = engine::StaticReset::add("LimitCountDownloader", [] { storeRetry().reset(); });

// The digest a manifest-listed file name carries; empty for other names.
std::string expectedDigest(const std::string& name) {
    auto bundle = BundleNames::withoutDigest(name);
    if (!bundle) return {};
    auto it = AssetBundleManager::m_AssetBundleHashMap.find(*bundle);
    // The manifest must hold exactly this full name. An unlisted bundle or another digest gives an
    // empty result, and onDownloaded then makes no comparison.
    if (it == AssetBundleManager::m_AssetBundleHashMap.end() || it->second != name) return {};
    // For "ui_main_<md5>" the bundle is "ui_main", 7 characters, so the digest starts at index 8,
    // just past the underscore.
    return name.substr(bundle->size() + 1);
}
}  // namespace

void LimitCountDownloader::StartDownlod(std::vector<std::string> names, std::function<void()> onDone) {
    bundleNames.assign(names.begin(), names.end());
    callback = std::move(onDone);
    next();
}

void LimitCountDownloader::next() {
    while (!bundleNames.empty()) {
        if (curCount > kMaxParallel - 1) return;
        std::string name = std::move(bundleNames.front());
        bundleNames.pop_front();
        download(name);
    }
    // The loop ends here only with an empty queue, but files may still be in flight; the last one
    // to free its slot finishes the batch. finished_ keeps a nested or later call from finishing
    // twice.
    if (curCount <= 0 && !finished_) {
        finished_ = true;
        auto done = std::move(callback);
        callback = nullptr;
        if (done) done();
        engine::destroy(this);
    }
}

// A refused name returns before curCount is raised, so it takes no slot and next() goes straight
// on. A batch made up only of refused names therefore still reaches its callback.
void LimitCountDownloader::download(const std::string& name) {
    if (!MavSdkMiddleware::isPlainFileName(name)) {
        engine::Log::error("加载失败=" + name + " refused: not a plain file name");
        return;
    }
    std::string address = AssetBundleManager::m_BaseDownloadingURLResPath + name;
    if (!net::Url::parse(address)) {
        engine::Log::error("加载失败=" + name + " invalid address " + address);
        return;
    }
    ++curCount;
    net::Request request;
    request.method = "GET";
    request.url = address;
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});

    // Whichever ends first, the reply or the time-out, finishes the file.
    auto ended = std::make_shared<bool>(false);
    auto id = std::make_shared<net::Http::RequestId>(0);
    engine::Ref<LimitCountDownloader> self(this);
    *id = net::Http::send(std::move(request), [self, name, ended](const net::Response& res) {
        if (*ended || !self) return;
        *ended = true;
        self->onDownloaded(name, res.error, res.body);
    });
    // The timer is not stopped when the reply comes first; it fires later, finds the shared flag
    // set and does nothing.
    Timer::callLater(
        ResSettings::downloadTimeout,
        [self, name, ended, id] {
            if (*ended || !self) return;
            *ended = true;
            net::Http::cancel(*id);
            self->onDownloaded(name, "timeout", {});
        },
        this);
}

void LimitCountDownloader::onDownloaded(const std::string& name, const std::string& error, const std::string& body) {
    if (error.empty()) {
        std::string want = expectedDigest(name);
        std::string got = want.empty() ? std::string() : MavTools::MD5(body);
        if (!want.empty() && got != want) {
            engine::Log::error("加载失败=" + name + " MD5 mismatch: " + got);
        } else {
            // The slot stays taken on this path, because store() frees it once the write has
            // ended. Freeing it here as well would count the file twice.
            store(name, MavSdkMiddleware::Bytes(body.begin(), body.end()));
            return;
        }
    } else {
        engine::Log::error("加载失败=" + name + error);
    }
    --curCount;
    next();
}

void LimitCountDownloader::store(const std::string& name, MavSdkMiddleware::Bytes bytes) {
    // The file counts as downloaded only once its bytes are stored; until then it stays in
    // flight and its write is tried again.
    auto kept = std::make_shared<MavSdkMiddleware::Bytes>(std::move(bytes));
    engine::Ref<LimitCountDownloader> self(this);
    RetriedWrite::start(
        storeRetry(), "the downloaded file " + name, [name, kept] { return MavSdkMiddleware::writeFile(name, *kept); },
        [self, name, kept](bool written) {
            if (!self) return;
            if (written) {
                engine::Log::error("加载成功=" + name);
                // The buffer can be moved out now that no further write needs it. try_emplace
                // leaves an entry already held under this name as it is.
                PreloadAllResource::downloadedResDict.try_emplace(name, std::move(*kept));
            } else {
                engine::Log::error("加载失败=" + name + " could not be stored");
            }
            --self->curCount;
            // This call may finish the batch and destroy the component, so it has to come last.
            self->next();
        },
        ResSettings::downloadTimeout, this);
}
