// The main ant's dress parts (skin, weapon, wings, vehicle) and its clip choice.
#include <optional>
#include <string>

#include "framework/config/db.h"
#include "framework/core/Pool.h"
#include "framework/helpers/Tools3D.h"
#include "framework/res/mgrDownload.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/world/actors/DressParts.h"
#include "game/world/actors/playerScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Template.h"

namespace {
// Dress type whose id in use onMsgDressChanged reads from mgrCherryTree and hands to addSkin.
constexpr int32_t SKIN_DRESS_TYPE = 3;
constexpr const char* WEAPON_MOUNT = "Guandia_hand";
constexpr const char* WING_MOUNT = "Guandia_wing";

// Null for an id without a row. The add methods then return before they remove anything, so an
// unknown id leaves the present part in place.
const db_d::cherry_dress_shape_db* dressRow(int32_t id) { return db::get_cherry_dress_shape_db(std::to_string(id)); }
std::string text(const db_d::Text& t) { return t.value_or(""); }

// Local scale is left as it is, which is why addSkin sets the scale of a pooled skin itself. A
// null parent detaches the object.
void placeAtZero(engine::GameObject* obj, engine::GameObject* parent) {
    obj->transform().setParent(parent ? &parent->transform() : nullptr, false);
    obj->transform().setLocalPosition({0, 0, 0});
    obj->transform().setLocalRotation(engine::Quaternion::identity());
}

// Detaches, deactivates and pools a model under the key, or destroys it without one.
void giveBack(engine::GameObject* model, const std::optional<std::string>& key) {
    if (!model) return;
    if (!key) {
        engine::destroy(model);
        return;
    }
    // The model leaves its parent before it is pooled, so childCount() and child(0) on
    // skinMainBody stop finding a skin that has been put away.
    model->transform().setParent(nullptr, false);
    model->setActive(false);
    Pool::Inst().putByKey(*key, engine::Ref<engine::GameObject>(model));
}

engine::GameObject* fromPool(const std::optional<std::string>& key) {
    // Null means that there is no key or nothing pooled under it; the add methods then go on to
    // load the prefab.
    if (!key) return nullptr;
    return Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(*key, false).get();
}

// Loads an object template and hands an instance under parentOf(owner) to done, unless
// the owner is gone by then.
template <class Owner, class ParentOf, class Done>
void loadModel(Owner* owner, const std::string& prefab, ParentOf parentOf, Done done) {
    engine::Ref<Owner> self(owner);
    mgrDownload::loadRes<engine::PrefabAsset>(prefab, [self, parentOf, done](std::shared_ptr<engine::PrefabAsset> p) {
        Owner* s = self.get();
        if (!s || !p) return;
        // The parent is looked up when the load completes, not when it was asked for. If the asset
        // or the instance is missing, done is not called and the caller keeps the state it set
        // before loading.
        if (engine::GameObject* inst = engine::instantiate(p->root, parentOf(s))) done(s, inst);
    });
}
}  // namespace

// The event's payload is ignored: the id in use is read afresh, and an id of 0 takes the skin off.
void playerScript::onMsgDressChanged(const std::any&) { addSkin(mgrCherryTree::getUsingPartIdByDressType(SKIN_DRESS_TYPE)); }

// ---- skin ----

void playerScript::addSkin(int32_t id) {
    if (id == 0) {
        if (skinId != 0) {
            removeSkin(0);
            skinId = 0;
        }
        return;
    }
    const auto* row = dressRow(id);
    if (!row) return;
    // The old skin goes first, while skinId still holds its id, because that id selects the pool
    // key. The base body is now visible and stays so until a model reaches applySkin.
    removeSkin(skinId);
    skinId = id;
    if (engine::GameObject* pooled = fromPool(mgrGame::getSkinObjectPoolKey(id))) {
        placeAtZero(pooled, skinMainBody.get());
        pooled->transform().setLocalScale({1, 1, 1});
        pooled->setActive(true);
        applySkin(pooled);
        return;
    }
    const std::string prefab = text(row->prefab);
    if (prefab.empty()) {
        removeSkin(skinId);
        return;
    }
    loadModel(
        this, prefab, [](playerScript* s) { return s->skinMainBody.get(); },
        [id](playerScript* s, engine::GameObject* model) {
            // A later change of skin wins over a model that arrives late.
            if (s->skinId != id) {
                // Pooled under the id it was loaded for, not the current one. If skin 5 is
                // requested and then skin 6, the model of 5 finds skinId at 6 and goes under the
                // key of 5.
                giveBack(model, mgrGame::getSkinObjectPoolKey(id));
                return;
            }
            s->applySkin(model);
        });
}

// Shared end of the pooled and the loaded path. The model must already be a child of skinMainBody,
// because the animator is searched for from there; the search includes inactive objects, as
// skinMainBody may be switched on only further down.
void playerScript::applySkin(engine::GameObject* model) {
    if (mgrGame::bPlayerTouchStarted)
        if (auto* root = rootObject.get()) root->transform().setLocalRotation(engine::Quaternion::identity());
    if (auto* skin = skinMainBody.get())
        mainRoleAnimator = engine::Ref<engine::Animator>(skin->getComponentInChildren<engine::Animator>(true));
    adaptAttackSpeed();
    if (auto* body = originMainBody.get()) body->setActive(false);
    if (auto* skin = skinMainBody.get()) skin->setActive(true);
    moveCarryAnchorTo(model);
    if (auto* shoes = model->getComponentInChildren<SkinShoeControlScript>(true)) shoes->adaptPlayerShoe();
    // removeSkin had put the parts on the base body; with the new model in place, attachPart now
    // finds the mounts on the skin.
    reattachParts();
}

// Brings the base body back as the animated and visible one. The id only selects the pool key,
// with 0 meaning destroy; skinId is left to the caller. It also runs when no skin model is
// present, for instance while one is still loading.
void playerScript::removeSkin(int32_t id) {
    engine::GameObject* body = originMainBody.get();
    if (body) mainRoleAnimator = engine::Ref<engine::Animator>(body->getComponentInChildren<engine::Animator>(true));
    adaptAttackSpeed();
    if (body) body->setActive(true);
    // The anchor (and the carried stack) leaves the skin model before the model goes.
    if (body) moveCarryAnchorTo(body);
    if (auto* skin = skinMainBody.get(); skin && skin->childCount() > 0)
        giveBack(skin->child(0), id != 0 ? mgrGame::getSkinObjectPoolKey(id) : std::nullopt);
    if (body)
        if (auto* shoes = body->getComponentInChildren<SkinShoeControlScript>(true)) shoes->adaptPlayerShoe();
    reattachParts();
}

// The anchor stays where it is when the body has no baseGuandianCarryScript to mark the new place.
void playerScript::moveCarryAnchorTo(engine::GameObject* body) {
    engine::GameObject* anchor = guandianCarryOb.get();
    auto* mount = body ? body->getComponentInChildren<baseGuandianCarryScript>(true) : nullptr;
    if (anchor && mount) placeAtZero(anchor, mount->gameObject());
}

// Adding a part again under its own id is what moves it: the model is given back, fetched from the
// pool and mounted on the body now in use. Without a pool key it is destroyed and loaded anew.
void playerScript::reattachParts() {
    if (driveToolId != 0) addDrive(driveToolId);
    if (weaponId != 0) addWeapon(weaponId);
    if (wingId != 0) addWing(wingId);
}

// ---- weapon and wings ----

void playerScript::addWeapon(int32_t id) { addPart(id, &playerScript::weaponId, &playerScript::weaponObject, WEAPON_MOUNT); }
// dressId only selects the pool key. Clearing the stored id as well is what addWeapon(0) does, and
// addWing(0) does the same for wings.
void playerScript::removeWeapon(int32_t dressId) { removePart(dressId, &playerScript::weaponObject); }
void playerScript::addWing(int32_t id) { addPart(id, &playerScript::wingId, &playerScript::wingObject, WING_MOUNT); }
void playerScript::removeWing(int32_t dressId) { removePart(dressId, &playerScript::wingObject); }

// The two member pointers select the weapon's or the wing's id and model, so both follow the same
// steps. Id 0 removes the part and clears its id.
void playerScript::addPart(int32_t id, IdField idField, ModelField modelField, const char* mount) {
    if (id == 0) {
        if (this->*idField != 0) {
            removePart(this->*idField, modelField);
            this->*idField = 0;
        }
        return;
    }
    const auto* row = dressRow(id);
    if (!row) return;
    // Runs before the id is overwritten, since the old id selects the pool key for the old model.
    removePart(this->*idField, modelField);
    this->*idField = id;
    if (engine::GameObject* pooled = fromPool(mgrGame::getDressObjectPoolKey(id))) {
        this->*modelField = engine::Ref<engine::GameObject>(pooled);
        attachPart(pooled, mount);
        return;
    }
    const std::string prefab = text(row->prefab);
    if (prefab.empty()) return;
    loadModel(
        this, prefab, [](playerScript* s) { return s->gameObject(); },
        [modelField, mount](playerScript* s, engine::GameObject* model) {
            // reattachParts can ask for the same part again while its first load is pending, so
            // two models may arrive. The earlier one is destroyed here, which leaves a single
            // model in the field.
            if (auto* previous = (s->*modelField).get()) engine::destroy(previous);
            s->*modelField = engine::Ref<engine::GameObject>(model);
            s->attachPart(model, mount);
        });
}

void playerScript::attachPart(engine::GameObject* model, const char* mount) {
    model->setActive(true);
    engine::GameObject* at = nullptr;
    engine::GameObject* skin = skinMainBody.get();
    // skinId is set before its model has loaded, so the child count is checked too. Until the
    // model is there, the mount is looked up on the base body.
    if (skinId != 0 && skin && skin->childCount() > 0)
        at = Tools3D::findChild(skin->child(0), mount, true);
    else if (auto* body = originMainBody.get())
        at = Tools3D::findChild(body, mount, false);
    // If the mount is not found, the part sits at the ant's own origin.
    placeAtZero(model, at ? at : gameObject());
}

void playerScript::removePart(int32_t dressId, ModelField modelField) {
    if (engine::GameObject* model = (this->*modelField).get())
        giveBack(model, dressId != 0 ? mgrGame::getDressObjectPoolKey(dressId) : std::nullopt);
    (this->*modelField).reset();
}

// ---- vehicle ----

void playerScript::addDrive(int32_t id) {
    if (id == 0) {
        if (driveToolId != 0) {
            removeDrive(driveToolId, false);
            driveToolId = 0;
        }
        return;
    }
    const auto* row = dressRow(id);
    if (!row) return;
    // Passing true skips adaptAni for the removal; attachDrive calls it once the new vehicle is in
    // place.
    removeDrive(driveToolId, true);
    driveToolId = id;
    if (engine::GameObject* pooled = fromPool(mgrGame::getDriveObjectPoolKey(id))) {
        // Only the parent is set here, as attachDrive resets position and rotation for pooled and
        // loaded models alike.
        pooled->transform().setParent(rootObject ? &rootObject->transform() : nullptr, false);
        driveObject = engine::Ref<engine::GameObject>(pooled);
        attachDrive(pooled);
        return;
    }
    const std::string prefab = text(row->prefab);
    if (prefab.empty()) return;
    loadModel(
        this, prefab, [](playerScript* s) { return s->rootObject.get(); },
        [](playerScript* s, engine::GameObject* model) {
            if (auto* previous = s->driveObject.get()) engine::destroy(previous);
            s->driveObject = engine::Ref<engine::GameObject>(model);
            s->attachDrive(model);
        });
}

// Callers must store driveObject and driveToolId first: the row is read through driveToolId, and
// driveShown() needs both, plus an active model, before the clip choice counts the vehicle.
void playerScript::attachDrive(engine::GameObject* model) {
    model->setActive(true);
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalRotation(engine::Quaternion::identity());
    const auto* row = dressRow(driveToolId);
    // Shifts the body to suit the vehicle: a playerOffsetY of 0.5 puts it at (0, 0.5, 0).
    // removeDrive sets it back to zero.
    if (auto* body = baseBodyObject.get()) body->transform().setLocalPosition({0, row ? row->playerOffsetY : 0, 0});
    const bool disableSmoke = row && row->bDisablePlayerParticle;
    engine::Ref<playerScript> self(this);
    engine::Ref<engine::GameObject> modelRef(model);
    mgrGame::callLater(
        16,
        [self, modelRef, disableSmoke](float) {
            playerScript* s = self.get();
            // The call is delayed, so both the ant and the vehicle are checked again through their
            // refs.
            if (!s || !modelRef) return;
            if (!disableSmoke)
                if (auto* smoke = Tools3D::findChild(s->gameObject(), TRAIL_SMOKE_NAME, false)) smoke->setActive(true);
            if (auto* drive = modelRef->getComponentInChildren<baseDriveScript>(true)) drive->showRoleEff();
        },
        gameObject());
    adaptAni();
}

// driveId only selects the pool key, and driveToolId is left to the caller.
void playerScript::removeDrive(int32_t driveId, bool bDisableAdaptAni) {
    if (engine::GameObject* model = driveObject.get()) {
        giveBack(model, driveId != 0 ? mgrGame::getDriveObjectPoolKey(driveId) : std::nullopt);
        // Cleared before adaptAni, so that driveShown() is already false and idle and run fall
        // back to the clips used on foot.
        driveObject.reset();
        if (!bDisableAdaptAni) adaptAni();
    }
    if (auto* body = baseBodyObject.get()) body->transform().setLocalPosition({0, 0, 0});
    if (auto* smoke = Tools3D::findChild(gameObject(), TRAIL_SMOKE_NAME, false)) smoke->setActive(true);
}

// ---- clips ----

void playerScript::playUnlessCurrent(engine::Animator* anim, const std::string& clip) {
    // Checks layer 0 only. A null animator is accepted, so callers can pass the result of a lookup
    // directly.
    if (anim && !anim->getCurrentAnimatorStateInfo(0).isName(clip)) anim->play(clip);
}

engine::Animator* playerScript::dressAnimator() const {
    engine::GameObject* dress = dressBody.get();
    return dress ? dress->getComponentInChildren<engine::Animator>(true) : nullptr;
}

// driveToolId alone is not enough, as it is set while the model is still loading; until then the
// ant uses its clips on foot.
bool playerScript::driveShown() const {
    const engine::GameObject* drive = driveObject.get();
    return driveToolId != 0 && drive && drive->activeInHierarchy();
}

// The force flag is ignored: a clip that is already current is not played again, though
// lastAniName is still written.
void playerScript::doPlayAni(const std::string& aniName, bool) {
    playUnlessCurrent(mainRoleAnimator.get(), aniName);
    playUnlessCurrent(dressAnimator(), aniName);
    lastAniName = aniName;
}

void playerScript::doPlayIdle() {
    if (driveShown()) {
        const auto* row = dressRow(driveToolId);
        if (row) playUnlessCurrent(driveObject->getComponentInChildren<engine::Animator>(true), text(row->driveIdleName));
        // A rider clip in the row replaces "idle" and ends the method, leaving the dress animator
        // alone. With an empty name the vehicle plays its clip and the ant still gets "idle".
        if (row && !text(row->playerIdleName).empty()) {
            playUnlessCurrent(mainRoleAnimator.get(), text(row->playerIdleName));
            return;
        }
    }
    playUnlessCurrent(mainRoleAnimator.get(), "idle");
    playUnlessCurrent(dressAnimator(), "idle");
}

void playerScript::doPlayRun() {
    if (driveShown()) {
        const auto* row = dressRow(driveToolId);
        if (row) playUnlessCurrent(driveObject->getComponentInChildren<engine::Animator>(true), text(row->driveRunName));
        if (row && !text(row->playerRunName).empty()) {
            playUnlessCurrent(mainRoleAnimator.get(), text(row->playerRunName));
            return;
        }
    }
    const int32_t level = mgrMainRole::getCurrPropertyLevel("2");
    // Levels 0 and 6 give "run" and other levels "run2", so level 3 plays "run2".
    const std::string clip = level != 0 && level != 6 ? "run2" : "run";
    playUnlessCurrent(mainRoleAnimator.get(), clip);
    playUnlessCurrent(dressAnimator(), clip);
}
