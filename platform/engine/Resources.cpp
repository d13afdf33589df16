/*
 * Finds assets and scenes by name, looking first at those registered in memory and then at files
 * under the data path. Both loaders share one static state object, but each reset clears only its
 * own part. Loading an asset returns it to the caller without storing it, whereas loading a scene
 * replaces the live objects of the current host.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

namespace engine {
namespace {
struct ResState {
    std::map<std::string, AssetPtr> assets;
    std::map<std::string, nlohmann::json> scenes;
    std::string activeScene;
};
ResState& st() {
    static ResState s;
    return s;
}
// "ui/icons/star" gives "star"; a path without a slash is returned whole.
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string resourcePath(const std::string& path) {
    return Files::join(Files::join(Application::dataPath(), "Resources"), path);
}
}  // namespace

AssetPtr Resources::load(const std::string& path, AssetKind kind) {
    auto& s = st();
    // A registered asset hides files of the same path: if its kind differs the result is null, and
    // no file is tried.
    if (auto it = s.assets.find(path); it != s.assets.end()) return it->second->kind() == kind ? it->second : nullptr;
    // The test is a plain substring search, so a name such as "a..b" is refused too. Registered
    // paths were already answered above.
    if (path.find("..") != std::string::npos) {
        Log::warning("Resources.load refused: " + path);
        return nullptr;
    }
    switch (kind) {
        case AssetKind::Text:
            // The order sets the priority: if both a .txt and a .json exist, the .txt is returned.
            for (const char* ext : {".txt", ".bytes", ".json"})
                if (auto text = Files::readText(resourcePath(path) + ext))
                    return std::make_shared<TextAsset>(baseName(path), std::move(*text));
            return nullptr;
        case AssetKind::Prefab:
            if (auto text = Files::readText(resourcePath(path) + ".prefab.json")) {
                // The false argument turns off exceptions, so a syntax error comes back as a
                // discarded value.
                auto j = nlohmann::json::parse(*text, nullptr, false);
                if (j.is_discarded()) {
                    Log::error("prefab " + path + " is not valid JSON");
                    return nullptr;
                }
                return std::make_shared<PrefabAsset>(baseName(path), std::move(j));
            }
            return nullptr;
        case AssetKind::Sprite:
            // Only the file's existence is checked. The image is not read, which is why the
            // texture is 0 by 0 and the rectangle is left at its default.
            for (const char* ext : {".png", ".jpg"})
                if (Files::exists(resourcePath(path) + ext))
                    return std::make_shared<Sprite>(baseName(path), std::make_shared<Texture2D>(baseName(path), 0, 0),
                                                    Rect{});
            return nullptr;
        default:
            return nullptr;
    }
}

std::shared_ptr<TextAsset> Resources::loadText(const std::string& path) {
    return assetAs<TextAsset>(load(path, AssetKind::Text));
}
std::shared_ptr<PrefabAsset> Resources::loadPrefab(const std::string& path) {
    return assetAs<PrefabAsset>(load(path, AssetKind::Prefab));
}
std::shared_ptr<Sprite> Resources::loadSprite(const std::string& path) {
    return assetAs<Sprite>(load(path, AssetKind::Sprite));
}
void Resources::add(const std::string& path, AssetPtr asset) { st().assets[path] = std::move(asset); }

void SceneManager::add(const std::string& name, nlohmann::json scene) { st().scenes[name] = std::move(scene); }

// The scene data and the host are obtained before any object is destroyed, so each failure return
// leaves the current objects and active scene name untouched.
bool SceneManager::load(const std::string& name) {
    auto& s = st();
    nlohmann::json scene;
    if (auto it = s.scenes.find(name); it != s.scenes.end()) {
        scene = it->second;
    } else {
        auto text = Files::readText(Files::join(Files::join(Application::dataPath(), "Scenes"), name + ".json"));
        if (!text) {
            Log::error("scene not found: " + name);
            return false;
        }
        scene = nlohmann::json::parse(*text, nullptr, false);
        // Rejects syntax errors as well as valid JSON of another type, such as an array.
        // Registered scenes skip this check.
        if (!scene.is_object()) {
            Log::error("scene is not valid JSON: " + name);
            return false;
        }
    }
    Host* host = Host::current();
    if (!host) return false;
    for (auto* root : host->roots())
        if (!root->persistent()) destroyImmediate(root);
    // A scene without an "objects" array counts as empty: the old roots are gone, nothing is
    // built, and the load still succeeds.
    if (auto it = scene.find("objects"); it != scene.end() && it->is_array())
        for (auto& obj : *it) instantiate(obj, nullptr);
    // Set last, so activeScene() still gives the previous name while the objects are being built.
    s.activeScene = name;
    return true;
}

const std::string& SceneManager::activeScene() { return st().activeScene; }

void Resources::reset() {
    st().assets.clear();
}
void SceneManager::reset() {
    st().scenes.clear();
    st().activeScene.clear();
}

}  // namespace engine
