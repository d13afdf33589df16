#pragma once
// One carried food item, stacked on carry anchors and dropped into holders. Bound to one
// food for its life (setFoodId binds once): its model is taken from the food pool
// "foodId"+id or loaded from the food row's prefab, and given back to that pool when the
// object is destroyed.
#include <cstdint>
#include <string>

#include "framework/config/db_d.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class carryFoodObjectScript : public engine::Component {
public:
    static constexpr float MAX_HEIGHT = 0.4f;

    int32_t foodId = 0;
    const db_d::food_db* foodData = nullptr;
    engine::Ref<engine::GameObject> foodObject;
    // The object rests and may be moved by re-stacking; false while handed over or flying.
    bool bIdle = false;

    void setFoodId(int32_t carryFoodId);
    int32_t getFoodId() const { return foodId; }
    // The food's carryHeight, at most MAX_HEIGHT; MAX_HEIGHT without a food_db row.
    float getHeight() const;
    // Gives the model back (pooled under the food's key, or destroyed for id 0) and unbinds.
    void recoverFoodObject(int32_t id);

    void onDestroy() override { recoverFoodObject(foodId); }

private:
    void attachModel(engine::GameObject* model);

    // getHeight's last answer, for heightFoodId_ under the tables of serial heightTables_ (rows do
    // not change once loaded; a new set of tables or another food id reads the row again).
    mutable bool heightKnown_ = false;
    mutable int32_t heightFoodId_ = 0;
    mutable uint64_t heightTables_ = 0;
    mutable float height_ = 0;
};

// Lets its rigid body float: gravity on at first activation, an upward force each frame.
class CarryHolderPopScript : public engine::Component {
public:
    float floatStrength = 1;
    void start() override;
    void update() override;
    const engine::FieldList* templateFields() const override;
};

// Template marker of a food kind; nothing reads it.
class foodScript : public engine::Component {
public:
    int32_t foodId = 0;
    const engine::FieldList* templateFields() const override;
};
