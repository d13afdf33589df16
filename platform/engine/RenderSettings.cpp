/*
 * Keeps the scene's light map names and clear count in one static state object, and reports clears
 * and shader warm-ups to WorldRecord without doing any rendering work.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/StaticReset.h"
#include "platform/engine/WorldRecord.h"

namespace engine {
namespace {
struct LightmapState {
    std::vector<std::string> maps;
    int clears = 0;
};
LightmapState& st() {
    static LightmapState s;
    return s;
}
const bool registeredReset = StaticReset::add("LightmapSettings", [] { LightmapSettings::reset(); });
}  // namespace

const std::vector<std::string>& LightmapSettings::lightmaps() { return st().maps; }
void LightmapSettings::setLightmaps(std::vector<std::string> maps) { st().maps = std::move(maps); }

void LightmapSettings::clear() {
    auto& s = st();
    // Noted before the list is emptied, so clearing three maps records "3 maps". An empty list is
    // still noted and counted.
    WorldRecord::note("lightmaps.clear", "scene", std::to_string(s.maps.size()) + " maps");
    s.maps.clear();
    ++s.clears;
}

int LightmapSettings::clearCount() { return st().clears; }

// Unlike clear(), this records nothing and sets the count back to zero.
void LightmapSettings::reset() {
    st().maps.clear();
    st().clears = 0;
}

void ShaderVariantCollection::warmUp() {
    ++warmUpCount_;
    WorldRecord::note("shaders.warmUp", name(), std::to_string(variantCount) + " variants");
}

}  // namespace engine
