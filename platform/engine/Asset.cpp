/*
 * Maps each asset kind to a fixed type name; the switch has no default, so compilers that check
 * enum switches can report a newly added kind.
 */
#include "platform/engine/Asset.h"

namespace engine {

const char* assetKindName(AssetKind k) {
    switch (k) {
        case AssetKind::Text: return "TextAsset";
        case AssetKind::Prefab: return "GameObject";
        case AssetKind::Texture: return "Texture2D";
        case AssetKind::Sprite: return "Sprite";
        case AssetKind::SpriteAtlas: return "SpriteAtlas";
        case AssetKind::AudioClip: return "AudioClip";
        case AssetKind::Material: return "Material";
        case AssetKind::ShaderVariants: return "ShaderVariantCollection";
        case AssetKind::Scene: return "Scene";
        case AssetKind::Manifest: return "AssetBundleManifest";
        case AssetKind::Other: return "Object";
    }
    // Reached only by a value outside the enumerators, which shares Other's name.
    return "Object";
}

}  // namespace engine
