#pragma once
// Character controller: a capsule that moves its object by move(delta). There are no
// obstacles in this world: move adds the displacement. Writes to the transform take
// effect at once (the controller keeps no position of its own). For contacts it is a
// collider that meets triggers and solid colliders, but no other controller.
#include "platform/engine/Collider.h"

namespace engine {

enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.08f;

    CharacterController();
    CollisionFlags move(Vector3 delta);
    // Moves by speed on the horizontal plane over the frame's delta time.
    bool simpleMove(Vector3 speed);
    // Displacement of the last move divided by that frame's delta time.
    Vector3 velocity() const { return velocity_; }
    Vector3 lastMove() const { return lastMove_; }
    int moveCount() const { return moveCount_; }

    WorldShape worldShape() const override { return capsuleShape(transform(), center, radius, height, 1); }
    bool isController() const override { return true; }
    const FieldList* templateFields() const override;

private:
    Vector3 velocity_;
    Vector3 lastMove_;
    int moveCount_ = 0;
};

}  // namespace engine
