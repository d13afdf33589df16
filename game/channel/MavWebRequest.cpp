#include "game/channel/MavWebRequest.h"

#include <exception>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Form.h"
#include "platform/net/Http.h"
#include "platform/net/ImageHeader.h"
#include "platform/net/Url.h"

namespace {

const bool kReset = engine::StaticReset::add("MavWebRequest", [] { MavWebRequest::reset(); });

constexpr const char* kGetError = "_GetRequest Error:";
constexpr const char* kPostTextError = "_PostRequest1 Error:";
constexpr const char* kPostFormError = "_PostRequest2 Error:";
constexpr const char* kFormContentType = "application/x-www-form-urlencoded;charset=utf-8";

// Runs one caller's callback; an exception is logged and goes no further.
template <class F>
void guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("MavWebRequest callback failed: ") + engine::cutForLog(e.what()));
    } catch (...) {
        engine::Log::error("MavWebRequest callback failed");
    }
}

void answer(const MavWebRequest::TextCallback& callback, bool ok, const std::string& text) {
    if (callback) guarded([&] { callback(ok, text); });
}

net::Request formPost(const std::string& url, std::string body) {
    net::Request req;
    req.method = "POST";
    req.url = url;
    req.headers.emplace_back("content-type", kFormContentType);
    req.body = std::move(body);
    return req;
}

// The transport's answer of one routine; shared with its completion callback, which may
// outlive the routine.
struct Exchange {
    bool done = false;
    net::Response response;
    net::Http::RequestId id = 0;
};

// Ends the request and reports it dropped when the routine goes before its answer.
struct DropGuard {
    std::shared_ptr<Exchange> exchange;
    std::function<void()> onDropped;
    bool finished = false;
    ~DropGuard() {
        if (finished) return;
        net::Http::cancel(exchange->id);
        if (onDropped) onDropped();
    }
};

}  // namespace

MavWebRequest::Settings MavWebRequest::settings;

void MavWebRequest::Init() {
    (void)kReset;
    if (Inst) {
        engine::Log::info("MavWebRequest 已初始化");
        return;
    }
    engine::GameObject* go = engine::GameObject::find("Main");
    if (!go) {
        go = engine::GameObject::create("Main");
        go->setPersistent(true);
        engine::Log::info("MavWebRequest 创建Main");
    }
    go->addComponent<MavWebRequest>();
}

void MavWebRequest::awake() {
    Inst = this;
    gameObject()->setPersistent(true);
    engine::Log::info("MavWebRequest 初始化完成");
}

void MavWebRequest::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void MavWebRequest::reset() {
    Inst = nullptr;
    settings = Settings{};
    texture2dCache.clear();
    cacheUse.clear();
    texture2dCallbacks.clear();
    nextDownload = 1;
}

void MavWebRequest::send(net::Request request, ResponseHandler onEnd, std::function<void()> onDropped) {
    if (Inst) {
        Inst->startRoutine(Inst->exchange(std::move(request), std::move(onEnd), std::move(onDropped)));
        return;
    }
    net::Http::send(std::move(request), std::move(onEnd));
}

engine::Routine MavWebRequest::exchange(net::Request request, ResponseHandler onEnd,
                                        std::function<void()> onDropped) {
    auto ex = std::make_shared<Exchange>();
    ex->id = net::Http::send(std::move(request), [ex](const net::Response& r) {
        ex->response = r;
        ex->done = true;
    });
    DropGuard guard{ex, std::move(onDropped)};
    engine::WaitUntil answered{[ex] { return ex->done; }};
    co_await answered;
    guard.finished = true;
    onEnd(ex->response);
}

void MavWebRequest::sendText(const char* errorLine, net::Request request, TextCallback callback) {
    if (std::string bad = net::httpUrlError(request.url); !bad.empty()) {
        engine::Log::error(errorLine + bad);
        answer(callback, false, bad);
        return;
    }
    send(
        std::move(request),
        [errorLine, callback](const net::Response& r) {
            if (r.ok()) {
                answer(callback, true, r.body);
                return;
            }
            engine::Log::error(errorLine + r.error);
            answer(callback, false, r.error);
        },
        nullptr);
}

void MavWebRequest::GetRequest(const std::string& url, TextCallback callback) {
    net::Request req;
    req.url = url;
    sendText(kGetError, std::move(req), std::move(callback));
}

void MavWebRequest::PostRequest(const std::string& url, const std::string& formFields, TextCallback callback) {
    sendText(kPostTextError, formPost(url, formFields), std::move(callback));
}

void MavWebRequest::PostRequest(const std::string& url, const net::Form& formFields, TextCallback callback) {
    sendText(kPostFormError, formPost(url, formFields.encode()), std::move(callback));
}

void MavWebRequest::GetImageRequest(const std::string& url, TextureCallback callback, bool isCache) {
    (void)kReset;
    if (auto cached = GetFromCache(url)) {
        if (callback) guarded([&] { callback(cached); });
        return;
    }
    if (auto it = texture2dCallbacks.find(url); it != texture2dCallbacks.end()) {
        it->second.callbacks.push_back(std::move(callback));
        return;
    }
    if (std::string bad = net::httpUrlError(url); !bad.empty()) {
        engine::Log::error(kGetError + bad);
        if (callback) guarded([&] { callback(nullptr); });
        return;
    }
    uint64_t download = nextDownload++;
    Waiters& waiters = texture2dCallbacks[url];
    waiters.download = download;
    waiters.callbacks.push_back(std::move(callback));

    net::Request req;
    req.url = url;
    send(
        std::move(req), [url, isCache](const net::Response& r) { onImageResponse(url, isCache, r); },
        [url, download] {
            // The routine ended with its host: nobody will answer these waiters.
            auto it = texture2dCallbacks.find(url);
            if (it != texture2dCallbacks.end() && it->second.download == download) texture2dCallbacks.erase(it);
        });
}

void MavWebRequest::onImageResponse(const std::string& url, bool isCache, const net::Response& response) {
    if (!response.ok()) {
        engine::Log::error(kGetError + response.error);
        onLoadFinish(url, nullptr);
        return;
    }
    net::ImageHeader header = net::ImageHeader::read(response.body);
    std::string bad = header.error;
    if (bad.empty() && (header.width <= 0 || header.height <= 0))
        bad = "empty image " + std::to_string(header.width) + " x " + std::to_string(header.height);
    if (bad.empty() && (header.width > settings.maxImageSide || header.height > settings.maxImageSide))
        bad = "image too large " + std::to_string(header.width) + " x " + std::to_string(header.height);
    if (!bad.empty()) {
        engine::Log::error(kGetError + bad);
        onLoadFinish(url, nullptr);
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(url, header.width, header.height);
    if (isCache) cacheTexture(url, texture);
    onLoadFinish(url, texture);
}

void MavWebRequest::onLoadFinish(const std::string& url, const std::shared_ptr<engine::Texture2D>& texture) {
    auto it = texture2dCallbacks.find(url);
    if (it == texture2dCallbacks.end()) return;
    std::vector<TextureCallback> callbacks = std::move(it->second.callbacks);
    texture2dCallbacks.erase(it);
    for (auto& callback : callbacks)
        if (callback) guarded([&] { callback(texture); });
}

void MavWebRequest::cacheTexture(const std::string& url, std::shared_ptr<engine::Texture2D> texture) {
    if (settings.imageCacheCapacity == 0) return;
    ClearCache(url);
    while (texture2dCache.size() >= settings.imageCacheCapacity) {
        texture2dCache.erase(cacheUse.back());
        cacheUse.pop_back();
    }
    cacheUse.push_front(url);
    texture2dCache[url] = CachedTexture{std::move(texture), cacheUse.begin()};
}

std::shared_ptr<engine::Texture2D> MavWebRequest::GetFromCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    if (it == texture2dCache.end()) return nullptr;
    cacheUse.splice(cacheUse.begin(), cacheUse, it->second.use);
    return it->second.texture;
}

void MavWebRequest::ClearCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    if (it == texture2dCache.end()) return;
    cacheUse.erase(it->second.use);
    texture2dCache.erase(it);
}
