/*
 * Finds a machine's track material once at start and then shifts its texture a little each frame,
 * which makes the track appear to run.
 */
#include "game/world/places/baseRealMachineModelScript.h"

#include <cmath>

#include "platform/engine/Fields.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

ENGINE_REGISTER_COMPONENT(baseRealMachineModelScript);

void baseRealMachineModelScript::start() {
    machineAnimator = engine::Ref<engine::Animator>(gameObject()->getComponentInChildren<engine::Animator>(true));
    auto* mesh = gameObject()->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!mesh) return;
    // The search stops at the first match; without one trackMat stays empty and scrollTrack does
    // nothing.
    for (const auto& mat : mesh->materials()) {
        if (!mat || mat->name().find(TRACK_MATERIAL_MARK) == std::string::npos) continue;
        trackMat = mat;
        startOffset = mat->getTextureOffset(TRACK_TEXTURE);
        break;
    }
}

void baseRealMachineModelScript::update() { scrollTrack(engine::Time::deltaTime()); }

void baseRealMachineModelScript::scrollTrack(float dt) {
    if (!trackMat) return;
    engine::Vector2 offset = trackMat->getTextureOffset(TRACK_TEXTURE);
    // The step grows with frame time: at the default speeds of 2 and 1, a frame of 0.02 s adds
    // 0.04.
    offset.x += defaultMoveSpeed * dt * speed;
    // The remainder keeps the offset small enough for float precision: 100.5 becomes 0.5.
    if (offset.x > OFFSET_WRAP) offset.x = std::fmod(offset.x, OFFSET_WRAP);
    trackMat->setTextureOffset(TRACK_TEXTURE, offset);
}

const engine::FieldList* baseRealMachineModelScript::templateFields() const {
    static const engine::FieldList f{engine::field("defaultMoveSpeed", &baseRealMachineModelScript::defaultMoveSpeed),
                                     engine::field("speed", &baseRealMachineModelScript::speed)};
    return &f;
}
