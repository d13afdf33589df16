#pragma once
// Frame animation of a sprite renderer: named animations of sprites played at fps
// frames per second times animSpeed; a non-looping one ends on its last frame and
// reports its name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderers.h"

struct SpriteSheetName {
    static constexpr int Idle = 0;
    static constexpr int Move = 1;
};

struct SpriteSheetData {
    std::string name;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    static const engine::FieldList& fieldList();
};

class SpriteSheetPlayer : public engine::Component {
public:
    void awake() override;
    void update() override;
    const engine::FieldList* templateFields() const override;

    // The first animation of that name; nothing for an unknown name.
    void play(const std::string& name, bool loop);
    // Nothing out of range or for the current animation.
    void play(int animIdx, bool loop);
    // The current frame stays shown.
    void stop() { currentSprites.clear(); }
    float animSpeed() const { return _animSpeed; }
    void setAnimSpeed(float s) { _animSpeed = s; }
    void setComplateCallback(std::function<void(const std::string&)> cb) { onComplateCallback = std::move(cb); }

    bool loop = false;
    int fps = 10;
    std::string currentAnimName;
    int currentAnimIndex = -1;
    float leftTime = 0;
    std::vector<std::shared_ptr<engine::Sprite>> currentSprites;
    int currentSpriteIdx = 0;
    engine::Ref<engine::SpriteRenderer> render;
    std::vector<SpriteSheetData> anims;
    std::function<void(const std::string&)> onComplateCallback;
    float _animSpeed = 1;

private:
    void show(int index);
    float frameTime() const { return fps > 0 ? 1.0f / static_cast<float>(fps) : 0.0f; }
};
