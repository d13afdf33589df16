/*
 * Moves an object by writing its transform directly and records each displacement for the getters.
 * simpleMove goes through move, so both update the same velocity, last move and count. The shape
 * values are named in the constructor so that Collider can keep the capsule between calls.
 */
#include "platform/engine/CharacterController.h"

#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

CollisionFlags CharacterController::move(Vector3 delta) {
    transform().setPosition(transform().position() + delta);
    lastMove_ = delta;
    float dt = Time::deltaTime();
    // A frame with zero delta time gives zero velocity instead of dividing by zero.
    velocity_ = dt > 0 ? delta / dt : Vector3{};
    ++moveCount_;
    return CollisionFlags::None;
}

bool CharacterController::simpleMove(Vector3 speed) {
    // Drops speed.y: speed (3, 5, 0) over 0.02 s moves (0.06, 0, 0).
    move(Vector3{speed.x, 0, speed.z} * Time::deltaTime());
    return true;
}

CharacterController::CharacterController() {
    // radius and height, where they follow each other (else never kept).
    static_assert(sizeof(radius) == 4 && sizeof(height) == 4);
    if (reinterpret_cast<const char*>(&height) - reinterpret_cast<const char*>(&radius) == 4)
        keepShapeWith(&radius, 2);
}

const FieldList* CharacterController::templateFields() const {
    static const FieldList f{Collider::baseFields(),
                             {field("radius", &CharacterController::radius), field("height", &CharacterController::height),
                              field("stepOffset", &CharacterController::stepOffset),
                              field("slopeLimit", &CharacterController::slopeLimit),
                              field("skinWidth", &CharacterController::skinWidth)}};
    return &f;
}

ENGINE_REGISTER_COMPONENT(CharacterController);

}  // namespace engine
