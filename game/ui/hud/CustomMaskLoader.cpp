#include "game/ui/hud/CustomMaskLoader.h"

#include "framework/view/RegisterKez.h"
#include "platform/ui/Texture.h"

REGISTER_KEZ_CLASS(CustomMaskLoader);

void CustomMaskLoader::setTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    auto* l = canvas.get();
    if (!l) return;
    // The wrapper leaves the engine texture to its owner.
    l->setTexture(texture ? ui::Texture::wrap(texture, [] {}) : nullptr);
}
