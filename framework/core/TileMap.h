#pragma once
// A grid of tile objects kept under a camera so that a tiled plane (z = 0) seems endless:
// tileWidth x tileHeight instances of the "Tile" template, snapped to whole tiles of 5.12
// world units around the camera's bottom-left screen corner, moved every frame.
//
// The camera is anything with screenToWorldPoint(Vector3) -> Vector3; an engine camera
// (an engine::Lifetime) is held by handle and ignored once destroyed.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/core/Timer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class TileMap {
public:
    static constexpr const char* kTileKey = "Assets/Game/res/prefab/Tile.prefab";
    static constexpr float kTilePixels = 512.0f;
    using ScreenToWorld = std::function<engine::Vector3(engine::Vector3)>;

    template <class Camera>
    explicit TileMap(Camera* cam) : TileMap(adapt(cam)) {}
    explicit TileMap(ScreenToWorld camera);
    ~TileMap();
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    void loadMap();
    void updateMap();

    // The tile at column i, row j (null before the template arrives).
    engine::GameObject* tile(int i, int j) const;

    ScreenToWorld camera;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> tiles;
    int tileWidth = 0;
    int tileHeight = 0;
    float tileSize = 5.12f;

    static inline engine::Vector3 bottomLeft{};
    static inline engine::Vector3 center{};

private:
    template <class Camera>
    static ScreenToWorld adapt(Camera* cam) {
        if constexpr (std::is_base_of_v<engine::Lifetime, Camera>) {
            engine::Ref<Camera> ref(cam);
            return [ref](engine::Vector3 p) { return ref ? ref->screenToWorldPoint(p) : engine::Vector3{}; };
        } else {
            return [cam](engine::Vector3 p) { return cam->screenToWorldPoint(p); };
        }
    }
    void build(const nlohmann::json& tmpl);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TimerPtr loop_;
};
