#pragma once
// The game's small web client, one component on the persistent object "Main": a text GET,
// two form POSTs and an image download shared by every caller of one address, with an
// optional least-recently-used image cache. Requests run as routines on the component;
// every callback runs on the main thread. Time-outs and the body cap are the transport's
// (net::Settings).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace net {
class Form;
struct Request;
struct Response;
}  // namespace net

class MavWebRequest : public engine::Component {
public:
    using TextCallback = std::function<void(bool ok, const std::string& text)>;
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    struct Settings {
        // Images kept in the cache; the least recently used one goes first.
        size_t imageCacheCapacity = 64;
        // Largest accepted width and height of a downloaded image.
        int maxImageSide = 2048;
    };
    static Settings settings;  // reset with the statics

    static inline MavWebRequest* Inst = nullptr;

    // Creates the component once, on the object "Main" (made, persistent, when missing).
    static void Init();

    // GET of an absolute http(s) address: callback (true, body) or (false, error text).
    // Any other address calls back (false, error text) within the call.
    static void GetRequest(const std::string& url, TextCallback callback);
    // Form POSTs, the body given as text or as name/value pairs.
    static void PostRequest(const std::string& url, const std::string& formFields, TextCallback callback);
    static void PostRequest(const std::string& url, const net::Form& formFields, TextCallback callback);

    // The image at `url`: from the cache within the call, else after the one download of
    // that address, with every caller waiting on it called in order (null on failure;
    // a non-http(s) address fails within the call). The first caller's `isCache` decides
    // whether the image is kept.
    static void GetImageRequest(const std::string& url, TextureCallback callback, bool isCache);
    static std::shared_ptr<engine::Texture2D> GetFromCache(const std::string& url);
    static void ClearCache(const std::string& url);

    // Addresses cached and addresses with a download running.
    static size_t cachedCount() { return texture2dCache.size(); }
    static bool isDownloading(const std::string& url) { return texture2dCallbacks.count(url) != 0; }

    void awake() override;
    void onDestroy() override;
    static void reset();

private:
    using ResponseHandler = std::function<void(const net::Response&)>;

    struct CachedTexture {
        std::shared_ptr<engine::Texture2D> texture;
        std::list<std::string>::iterator use;  // place in cacheUse
    };
    struct Waiters {
        uint64_t download = 0;  // which download the list waits on
        std::vector<TextureCallback> callbacks;
    };

    static inline std::map<std::string, CachedTexture> texture2dCache;
    static inline std::list<std::string> cacheUse;  // most recently used first
    static inline std::map<std::string, Waiters> texture2dCallbacks;
    static inline uint64_t nextDownload = 1;

    // Sends through a routine on Inst (straight through the transport without it);
    // `onEnd` gets the answer, `onDropped` runs when the routine ends without one.
    static void send(net::Request request, ResponseHandler onEnd, std::function<void()> onDropped);
    engine::Routine exchange(net::Request request, ResponseHandler onEnd, std::function<void()> onDropped);
    static void sendText(const char* errorLine, net::Request request, TextCallback callback);
    static void onImageResponse(const std::string& url, bool isCache, const net::Response& response);
    static void onLoadFinish(const std::string& url, const std::shared_ptr<engine::Texture2D>& texture);
    static void cacheTexture(const std::string& url, std::shared_ptr<engine::Texture2D> texture);
};
