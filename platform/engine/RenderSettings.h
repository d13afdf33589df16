#pragma once
// Scene-wide rendering state: the baked light maps of the loaded scene and shader
// variant collections. Both are kept only to be read: clearing light maps and warming up
// shaders are recorded in the WorldRecord ("lightmaps.clear", "shaders.warmUp").
#include <string>
#include <vector>

#include "platform/engine/FieldExtras.h"

namespace engine {

struct LightmapSettings {
    // Names of the light maps of the scene.
    static const std::vector<std::string>& lightmaps();
    static void setLightmaps(std::vector<std::string> maps);
    // Drops every light map.
    static void clear();
    static int clearCount();
    static void reset();
};

class ShaderVariantCollection : public Asset {
public:
    ShaderVariantCollection(std::string name, int variantCount = 0)
        : Asset(std::move(name)), variantCount(variantCount) {}
    AssetKind kind() const override { return AssetKind::ShaderVariants; }
    int variantCount;
    // Compiles every variant at once (recorded).
    void warmUp();
    bool isWarmedUp() const { return warmUpCount_ > 0; }
    int warmUpCount() const { return warmUpCount_; }

private:
    int warmUpCount_ = 0;
};
template <>
struct AssetKindOf<ShaderVariantCollection> {
    static constexpr AssetKind kind = AssetKind::ShaderVariants;
};

}  // namespace engine
