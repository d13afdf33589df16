#pragma once
// The framework's loader class (every loader node is one once registered): a url that
// begins with "http" is fetched as an image through the game's web-request service
// (cached); any other external url shows nothing and reports nothing. An image that
// arrives after the loader is gone or its url has changed is ignored.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/ui/Loader.h"

class MavGLoader : public ui::Loader {
public:
    using ImageCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    // MavWebRequest::GetImageRequest(url, callback, isCache), installed by the game.
    static inline std::function<void(const std::string& url, ImageCallback callback, bool isCache)> imageRequest;

    // Makes every loader node a MavGLoader (current world).
    static void registerLoaderClass();
    static void reset();

protected:
    void loadExternal() override;
    // Release goes through the texture wrapper.
    void freeExternal(std::shared_ptr<ui::Texture>) override {}
};
