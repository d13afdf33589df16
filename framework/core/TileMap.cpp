/*
 * Loads the tile template, builds enough tiles to cover the screen and then moves those same tiles
 * along with the camera. The constructor fixes the grid size and starts the load; build() runs
 * when the template arrives and starts the loop that calls updateMap(). bottomLeft is static, so
 * all maps share it.
 */
#include "framework/core/TileMap.h"

#include <cmath>
#include <string>

#include "framework/res/ResLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"

TileMap::TileMap(ScreenToWorld cam) : camera(std::move(cam)) {
    // The extra tile covers what snapping cuts off: 1920 pixels is 3.75 tiles, rounded up to 4,
    // plus 1 makes 5.
    tileWidth = static_cast<int>(std::ceil(engine::Screen::width() / kTilePixels)) + 1;
    tileHeight = static_cast<int>(std::ceil(engine::Screen::height() / kTilePixels)) + 1;
    loadMap();
}

TileMap::~TileMap() {
    *alive_ = false;
    // The loop's callback holds a bare this, so it must not run on after the map.
    if (loop_) loop_->stop();
}

void TileMap::loadMap() {
    std::weak_ptr<bool> alive = alive_;
    ResLoader::loadRes<engine::PrefabAsset>(kTileKey, "Tile", [this, alive](std::shared_ptr<engine::PrefabAsset> prefab) {
        auto a = alive.lock();
        if (!a || !*a) return;
        if (!prefab) {
            engine::Log::error(std::string("TileMap: no template ") + kTileKey);
            return;
        }
        build(prefab->root);
    });
}

void TileMap::build(const nlohmann::json& tmpl) {
    tiles.assign(tileWidth, std::vector<engine::Ref<engine::GameObject>>(tileHeight));
    for (int i = 0; i < tileWidth; ++i)
        for (int j = 0; j < tileHeight; ++j) {
            engine::GameObject* obj = engine::instantiate(tmpl);
            obj->setName(std::to_string(i) + std::to_string(j));
            tiles[i][j] = obj;
        }
    updateMap();
    if (tileWidth > 0 && tileHeight > 0)
        loop_ = Timer::callLoop(Timer::kFrameInterval, [this] { updateMap(); }, tiles[0][0].get());
}

void TileMap::updateMap() {
    if (camera) bottomLeft = camera(engine::Vector3{0, 0, 0});
    // floor, not truncation, keeps negative positions covered: x = -1 gives c = -1, so column 0 is
    // centred at -2.56 and spans -5.12 to 0.
    float c = std::floor(bottomLeft.x / tileSize), d = std::floor(bottomLeft.y / tileSize);
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
        for (int j = 0; j < static_cast<int>(tiles[i].size()); ++j)
            if (auto* t = tiles[i][j].get())
                t->transform().setPosition({(c + i + 0.5f) * tileSize, (d + j + 0.5f) * tileSize, 0});
}

engine::GameObject* TileMap::tile(int i, int j) const {
    if (i < 0 || i >= static_cast<int>(tiles.size()) || j < 0 || j >= static_cast<int>(tiles[i].size())) return nullptr;
    return tiles[i][j].get();
}
