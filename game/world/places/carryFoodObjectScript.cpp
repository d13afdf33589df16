/*
 * Gives a carried object its visible model and its stacking height, and lets a rigid body float.
 * Binding a food first asks the pool for a model and otherwise loads the prefab, and both ways end
 * in the same attach step. Recovering reverses this and clears the binding, which is also what
 * lets a load still in progress recognise that it is out of date.
 */
#include "game/world/places/carryFoodObjectScript.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/Pool.h"
#include "framework/res/mgrDownload.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(carryFoodObjectScript);
ENGINE_REGISTER_COMPONENT(CarryHolderPopScript);
ENGINE_REGISTER_COMPONENT(foodScript);

void carryFoodObjectScript::setFoodId(int32_t carryFoodId) {
    // A second id is ignored until recoverFoodObject has set foodId back to 0.
    if (foodId != 0) return;
    foodId = carryFoodId;
    foodData = db::get_food_db(std::to_string(carryFoodId));
    if (auto key = mgrGame::getFoodObjectPoolKey(carryFoodId))
        if (auto pooled = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(*key, false)) {
            attachModel(pooled.get());
            return;
        }
    const std::string prefab = foodData ? foodData->prefab.value_or("") : "";
    if (prefab.empty()) return;
    engine::Ref<carryFoodObjectScript> self(this);
    const int32_t wanted = carryFoodId;
    mgrDownload::loadRes<engine::PrefabAsset>(prefab, [self, wanted](std::shared_ptr<engine::PrefabAsset> p) {
        carryFoodObjectScript* s = self.get();
        // By the time the prefab arrives the object may be gone, bound to another food or already
        // have a model; in each case the late result is dropped, so two models are never stacked
        // on each other.
        if (!s || !p || s->foodId != wanted || s->foodObject) return;
        s->attachModel(engine::instantiate(p->root, s->gameObject()));
    });
}

void carryFoodObjectScript::attachModel(engine::GameObject* model) {
    if (!model) return;
    model->transform().setParent(&transform(), false);
    // A pooled model may still have the pose of its last use, so position, rotation and scale are
    // reset.
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalRotation(engine::Quaternion::identity());
    model->transform().setLocalScale({1, 1, 1});
    model->setActive(true);
    foodObject = engine::Ref<engine::GameObject>(model);
}

float carryFoodObjectScript::getHeight() const {
    const uint64_t tables = db::loadedTablesSerial();
    // The row is read again when the food id or the set of loaded tables has changed; otherwise
    // the stored height is returned without building a key string.
    if (!heightKnown_ || heightFoodId_ != foodId || heightTables_ != tables) {
        const auto* row = db::get_food_db(std::to_string(foodId));
        // A carryHeight of 0.6 is cut to 0.4, while 0.25 stays as it is.
        height_ = row ? std::min(row->carryHeight, MAX_HEIGHT) : MAX_HEIGHT;
        heightFoodId_ = foodId;
        heightTables_ = tables;
        heightKnown_ = true;
    }
    return height_;
}

void carryFoodObjectScript::recoverFoodObject(int32_t id) {
    if (engine::GameObject* model = foodObject.get()) {
        auto key = mgrGame::getFoodObjectPoolKey(id);
        if (key) {
            // The model is detached before pooling, so it is no longer a child of this object when
            // that is destroyed.
            model->transform().setParent(nullptr, false);
            model->setActive(false);
            Pool::Inst().putByKey(*key, engine::Ref<engine::GameObject>(model));
        } else {
            engine::destroy(model);
        }
    }
    foodObject.reset();
    // With the id back at 0 the object can be bound again, and a pending load for the old food no
    // longer matches.
    foodId = 0;
    foodData = nullptr;
    bIdle = false;
}

void CarryHolderPopScript::start() {
    if (auto* body = gameObject()->getComponent<engine::Rigidbody>()) body->useGravity = true;
}

void CarryHolderPopScript::update() {
    // The push is applied anew each frame against gravity, so floatStrength decides whether the
    // body rises or sinks.
    if (auto* body = gameObject()->getComponent<engine::Rigidbody>())
        body->addForce({0, floatStrength, 0}, engine::ForceMode::Force);
}

const engine::FieldList* CarryHolderPopScript::templateFields() const {
    static const engine::FieldList f{engine::field("floatStrength", &CarryHolderPopScript::floatStrength)};
    return &f;
}

const engine::FieldList* foodScript::templateFields() const {
    static const engine::FieldList f{engine::field("foodId", &foodScript::foodId)};
    return &f;
}
