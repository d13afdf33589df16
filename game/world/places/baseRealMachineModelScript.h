#pragma once
// A machine model's moving track: the first material whose name contains "_2" on the first
// skinned mesh below scrolls its "_BaseMap" offset along x by defaultMoveSpeed x speed per
// second of scaled time, wrapping above 100.
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class baseRealMachineModelScript : public engine::Component {
public:
    static constexpr const char* TRACK_MATERIAL_MARK = "_2";
    static constexpr const char* TRACK_TEXTURE = "_BaseMap";
    static constexpr float OFFSET_WRAP = 100;

    float defaultMoveSpeed = 2;
    float speed = 1;
    engine::Ref<engine::Animator> machineAnimator;
    std::shared_ptr<engine::Material> trackMat;
    engine::Vector2 startOffset{0, 0};

    void start() override;
    void update() override;
    // Moves the track by a frame of dt scaled seconds.
    void scrollTrack(float dt);
    void startWork() {}
    void playMakeAni() {}

    const engine::FieldList* templateFields() const override;
};
