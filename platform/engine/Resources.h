#pragma once
// Built-in resources shipped with the app: files under <dataPath>/Resources, or assets
// registered in memory (tests). Paths have no extension, as the engine's loader expects:
//   text:   <path>.txt, <path>.bytes, <path>.json
//   prefab: <path>.prefab.json
//   sprite: <path>.png (or .jpg): a sprite over a texture of unknown size
#include <map>
#include <string>

#include "platform/engine/Asset.h"

namespace engine {

struct Resources {
    static AssetPtr load(const std::string& path, AssetKind kind);
    static std::shared_ptr<TextAsset> loadText(const std::string& path);
    static std::shared_ptr<PrefabAsset> loadPrefab(const std::string& path);
    static std::shared_ptr<Sprite> loadSprite(const std::string& path);
    static void add(const std::string& path, AssetPtr asset);
    static void reset();
};

// Scenes by name: "<dataPath>/Scenes/<name>.json" ({"objects": [template, ...]}) or
// registered in memory. Loading destroys every root object not marked persistent, then
// builds the scene's objects.
struct SceneManager {
    static void add(const std::string& name, nlohmann::json scene);
    static bool load(const std::string& name);
    static const std::string& activeScene();
    static void reset();
};

}  // namespace engine
