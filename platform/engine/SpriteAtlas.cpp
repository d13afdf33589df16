/*
 * Stores sprites by name inside atlases and atlases by tag in one static manager state. A request
 * is answered from that state, by the installed handler, or with null, and a handler's non-null
 * reply is stored for later requests.
 */
#include "platform/engine/SpriteAtlas.h"

#include "platform/engine/StaticReset.h"

namespace engine {
namespace {
struct AtlasState {
    SpriteAtlasManager::Handler handler;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    int requests = 0;
};
AtlasState& st() {
    static AtlasState s;
    return s;
}
const bool registeredReset = StaticReset::add("SpriteAtlasManager", [] { SpriteAtlasManager::reset(); });
}  // namespace

void SpriteAtlas::add(std::shared_ptr<Sprite> sprite) {
    // A sprite with a name already present replaces the earlier one.
    if (sprite) sprites_[sprite->name()] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::getSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::getSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    // The map is sorted by key, so sprites come out in name order, not in the order added.
    for (auto& [k, s] : sprites_) out.push_back(s);
    return out;
}

void SpriteAtlasManager::setRequestHandler(Handler handler) { st().handler = std::move(handler); }
bool SpriteAtlasManager::hasRequestHandler() { return static_cast<bool>(st().handler); }

void SpriteAtlasManager::request(const std::string& tag, Reply onAtlas) {
    auto& s = st();
    // Counts requests answered from the kept atlases too.
    ++s.requests;
    if (auto it = s.atlases.find(tag); it != s.atlases.end()) {
        if (onAtlas) onAtlas(it->second);
        return;
    }
    if (!s.handler) {
        if (onAtlas) onAtlas(nullptr);
        return;
    }
    // Copy: the handler may replace itself.
    Handler h = s.handler;
    // The reply may run after request() has returned, so it captures tag and callback by value.
    // Until it arrives, another request for the tag calls the handler again.
    h(tag, [tag, onAtlas](std::shared_ptr<SpriteAtlas> atlas) {
        // Stored before the callback runs, so find() already succeeds inside it. The key is the
        // requested tag, whereas registerAtlas() uses the atlas's own.
        if (atlas) st().atlases[tag] = atlas;
        if (onAtlas) onAtlas(std::move(atlas));
    });
}

void SpriteAtlasManager::registerAtlas(std::shared_ptr<SpriteAtlas> atlas) {
    if (atlas) st().atlases[atlas->tag()] = std::move(atlas);
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::find(const std::string& tag) {
    auto it = st().atlases.find(tag);
    return it == st().atlases.end() ? nullptr : it->second;
}

int SpriteAtlasManager::requestCount() { return st().requests; }

void SpriteAtlasManager::reset() {
    auto& s = st();
    s.handler = nullptr;
    s.atlases.clear();
    s.requests = 0;
}

}  // namespace engine
