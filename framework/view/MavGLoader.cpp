/*
 * Fetches web images for loader nodes through the installed imageRequest and hands each result
 * back as a wrapped texture. Until imageRequest is set, and again after reset, loadExternal
 * returns without doing anything.
 */
#include "framework/view/MavGLoader.h"

#include "platform/engine/StaticReset.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Texture.h"

namespace {
const bool kReset = engine::StaticReset::add("MavGLoader", [] { MavGLoader::reset(); });
}

void MavGLoader::reset() { imageRequest = nullptr; }

void MavGLoader::registerLoaderClass() {
    (void)kReset;
    ui::ObjectFactory::setLoaderExtension<MavGLoader>();
}

void MavGLoader::loadExternal() {
    std::string requested = url();
    if (requested.empty() || requested.rfind("http", 0) != 0 || !imageRequest) return;
    engine::Ref<MavGLoader> self(this);
    imageRequest(
        requested,
        [self, requested](std::shared_ptr<engine::Texture2D> image) {
            MavGLoader* l = self.get();
            // Answers can arrive out of order: if the url went from A to B while A was loading,
            // A's image must not replace B's.
            if (!l || l->url() != requested) return;
            if (!image) {
                l->onExternalLoadFailed();
                return;
            }
            // The image belongs to the web-request cache: releasing the wrapper leaves it alone.
            l->onExternalLoadSuccess(ui::Texture::wrap(std::move(image), [] {}));
        },
        true);
}
