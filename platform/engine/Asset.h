#pragma once
// Loaded assets. Assets are shared and immutable once loaded; a type test picks the kind.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

enum class AssetKind { Text, Prefab, Texture, Sprite, SpriteAtlas, AudioClip, Material, ShaderVariants, Scene, Manifest, Other };
const char* assetKindName(AssetKind k);

class Asset : public Lifetime {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    ~Asset() override = default;
    const std::string& name() const { return name_; }
    virtual AssetKind kind() const = 0;

private:
    std::string name_;
};

using AssetPtr = std::shared_ptr<Asset>;

// Text assets: configuration, UI descriptors, lists. Bytes and text are the same data.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), bytes_(std::move(bytes)) {}
    AssetKind kind() const override { return AssetKind::Text; }
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class Texture2D : public Asset {
public:
    Texture2D(std::string name, int w, int h) : Asset(std::move(name)), width(w), height(h) {}
    AssetKind kind() const override { return AssetKind::Texture; }
    int width, height;
};

class Sprite : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> tex, Rect rect)
        : Asset(std::move(name)), texture(std::move(tex)), rect(rect) {}
    AssetKind kind() const override { return AssetKind::Sprite; }
    std::shared_ptr<Texture2D> texture;
    Rect rect;
};

// An object template: a JSON tree of scene objects (see Template.h).
class PrefabAsset : public Asset {
public:
    PrefabAsset(std::string name, nlohmann::json root) : Asset(std::move(name)), root(std::move(root)) {}
    AssetKind kind() const override { return AssetKind::Prefab; }
    nlohmann::json root;
};

template <class T>
std::shared_ptr<T> assetAs(const AssetPtr& a) {
    return std::dynamic_pointer_cast<T>(a);
}

}  // namespace engine
