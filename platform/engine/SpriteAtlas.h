#pragma once
// Sprite atlases (assets holding sprites by name, known by a tag) and the late binding of
// atlases: whoever needs the atlas of a tag asks SpriteAtlasManager::request; a known
// atlas answers at once, otherwise the request handler the game installed loads it and
// replies (possibly later). Answered atlases are kept by tag; a null reply is not kept,
// so a later request asks again. Without a handler the reply is null at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FieldExtras.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    SpriteAtlas(std::string name, std::string tag) : Asset(std::move(name)), tag_(std::move(tag)) {}
    AssetKind kind() const override { return AssetKind::SpriteAtlas; }
    const std::string& tag() const { return tag_; }
    void add(std::shared_ptr<Sprite> sprite);
    // The sprite of that name; null when absent.
    std::shared_ptr<Sprite> getSprite(const std::string& name) const;
    std::vector<std::shared_ptr<Sprite>> getSprites() const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    std::string tag_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};
template <>
struct AssetKindOf<SpriteAtlas> {
    static constexpr AssetKind kind = AssetKind::SpriteAtlas;
};

struct SpriteAtlasManager {
    using Reply = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using Handler = std::function<void(const std::string& tag, Reply reply)>;

    static void setRequestHandler(Handler handler);
    static bool hasRequestHandler();
    static void request(const std::string& tag, Reply onAtlas);
    static void registerAtlas(std::shared_ptr<SpriteAtlas> atlas);
    // The atlas kept for the tag; null when none.
    static std::shared_ptr<SpriteAtlas> find(const std::string& tag);
    static int requestCount();
    static void reset();
};

}  // namespace engine
