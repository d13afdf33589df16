/*
 * Runs a stage from creation to destruction: it finds the actors, loads the map, drives the ant
 * and the camera, and brings in further buildings later. awake must come before start, because it
 * sets the references and event handlers the rest relies on. In a frame, update turns joystick
 * input into movement and lateUpdate then places the camera. bCameraMovingToForceTarget ties the
 * two together: while it is set the ant is not moved and the normal camera follow stands aside for
 * the tweens. Load, timer and tween callbacks hold a reference to the stage and test it, since the
 * stage may be gone when they run.
 */
#include "game/world/places/stageBase.h"

#include <algorithm>
#include <cmath>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrMainRole.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/AssistantToDropMovePathContainerScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/GuideArrowScript.h"
#include "game/world/places/GuideFingerObjectScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(stageBase);

namespace {

using D = MavEventDispatcher;

// Drops the height, so the camera pivot follows its target along the ground plane at y = 0.
engine::Vector3 flat(engine::Vector3 p) { return {p.x, 0, p.z}; }

// Compares through deltaAngle, so angles a full turn apart count as equal: -90 and 270 give a
// difference of 0.
bool sameAngle(float a, float b) { return engine::Mathf::approximately(engine::Mathf::deltaAngle(a, b), 0); }

}  // namespace

// The list is built on the first call and kept in a static, so the returned pointer stays valid
// and is shared by the stages.
const engine::FieldList* stageBase::templateFields() const {
    static const engine::FieldList f{
        engine::field("scriptEnemyDeadFood", &stageBase::scriptEnemyDeadFood),
        engine::field("scriptMoneyAddTextTemplate", &stageBase::scriptMoneyAddTextTemplate),
        engine::field("guideFingerObjectScript", &stageBase::guideFingerObjectScript),
        engine::field("guideArrowScript", &stageBase::guideArrowScript),
        engine::field("effectCollectionContainerObject", &stageBase::effectCollectionContainerObject),
        engine::field("bIgnoreJoysticker", &stageBase::bIgnoreJoysticker),
    };
    return &f;
}

// ---- lifecycle ----

void stageBase::awake() {
    mgrGame::currStageBase = engine::Ref<stageBase>(this);

    engine::GameObject* self = gameObject();
    playerScript* player = self->getComponentInChildren<playerScript>(true);
    mainRoleScript = engine::Ref<playerScript>(player);
    if (player) {
        mainRoleAnimator = engine::Ref<engine::Animator>(player->gameObject()->getComponentInChildren<engine::Animator>(true));
        mainRoleRigidBody =
            engine::Ref<engine::Rigidbody>(player->gameObject()->getComponentInChildren<engine::Rigidbody>(true));
    } else {
        engine::Log::error("stageBase: the stage has no main ant");
    }
    mainRoleController = engine::Ref<engine::CharacterController>(
        self->getComponentInChildren<engine::CharacterController>(true));
    // One camera rig per scene, the boot scene's: the entry component's pivot. Without an
    // entry component (a stage on its own), the stage's own pivot, else one in the scene.
    engine::GameObject* cam = Main::Inst ? Main::Inst->mainCameraObject.get() : nullptr;
    if (!cam) cam = self->findInDescendants(MAIN_CAMERA_NAME);
    if (!cam) cam = engine::GameObject::find(MAIN_CAMERA_NAME);
    mainCameraObject = engine::Ref<engine::GameObject>(cam);
    // Puts the pivot on the ant at once, so the first frames do not show the camera gliding in
    // from elsewhere.
    if (cam && player) cam->transform().setPosition(player->transform().position());
    // The starting lane comes from the ant's z; later changes go through the enter and leave
    // limits in moveMainRole.
    bPlayerOnTopGroup = player && player->transform().position().z > 0;

    D::RegisterEvent<std::string>(BASE_MSG::MSG_PAUSE_STAGE, this,
                                  [this](const std::string& r) { onMsgPauseStage(r); });
    D::RegisterEvent<std::string>(BASE_MSG::MSG_RESUME_STAGE, this,
                                  [this](const std::string& r) { onMsgResumeStage(r); });
    D::RegisterEvent<mgrGame::CommonParamObjectStruct>(
        BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET, this,
        [this](const mgrGame::CommonParamObjectStruct& p) { onMsgForceCameraMoveToTarget(p); });
    D::RegisterEvent(BASE_MSG::BUILDING_LOAD_SUCCESS, this, [this](const std::any& e) { onMsgBuildingLoadSuccess(e); });
    D::RegisterEvent(BASE_MSG::MSG_ON_CLICK_COLLIDER_DOWN, this, [](const std::any&) {});
    D::RegisterEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this, [](const std::any&) {});
    D::RegisterEvent(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD, this, [this](const std::any& e) { onMsgGenEnemyDeadFood(e); });
}

void stageBase::start() {
    collectPathPoints();
    loadMap();
}

void stageBase::onDestroy() {
    // Runs while currStageBase may still point here, so releaseMapWait can tell whether another
    // stage has taken over the overlay.
    releaseMapWait();
    if (forceMoveSeq_) forceMoveSeq_->kill();
    if (moveBackTween_) moveBackTween_->kill();
    if (!currDelayLoadBuildingTimerUid.empty()) mgrGame::stopTimerLoop(currDelayLoadBuildingTimerUid);
    // A new stage may have registered in its awake before this one is destroyed; its registration
    // must not be cleared.
    if (mgrGame::currStageBase.get() == this) mgrGame::currStageBase.reset();
}

// Files the children of the path containers under line number and step number. Containers that
// share both numbers append to the same list, and children keep their order in the hierarchy.
void stageBase::collectPathPoints() {
    for (auto* c : gameObject()->getComponentsInChildren<AssistantToDropMovePathContainerScript>(true)) {
        auto& list = lineStepPosDict[c->lineNo][c->stepNo];
        engine::GameObject* go = c->gameObject();
        for (int i = 0; i < go->childCount(); ++i) list.emplace_back(go->child(i));
    }
}

// ---- map ----

void stageBase::loadMap() {
    const std::string mapNo = std::to_string(mgrBambooMap::getCurrBambooMapNo());
    const db_d::scene_rep_unlock_map_db* row = db::get_scene_rep_unlock_map_db(mapNo);
    // Returns before the overlay is shown, so a missing row leaves no wait to release.
    if (!row) {
        engine::Log::warning("stageBase: no scene_rep_unlock_map_db row for map " + mapNo);
        return;
    }
    Director::showWait(WAIT_ADAPT_NEW_MAP);
    // Records that this stage holds the overlay; releaseMapWait does nothing without it.
    mapWaitHeld_ = true;
    engine::Ref<stageBase> self(this);
    const std::string key = row->prefab.value_or("");
    mgrDownload::loadRes<engine::PrefabAsset>(
        key,
        [self, key](std::shared_ptr<engine::PrefabAsset> map) {
            stageBase* s = self.get();
            if (!s) return;
            if (!map) {
                // The map never arrives: release the waiting overlay rather than hold it.
                engine::Log::error("stageBase: map template " + key + " could not be loaded");
                s->releaseMapWait();
                return;
            }
            s->onMapLoaded(map);
        },
        DownloadPriority::pri0);
}

void stageBase::onMapLoaded(const std::shared_ptr<engine::PrefabAsset>& map) {
    // The old map and its lightmaps go before the new one is created, so two maps never stand
    // under the stage together and the clear cannot touch the new map's lighting.
    if (engine::GameObject* old = showSceneMapObject.get()) {
        ObjExtentions::DestorySelfImm(old);
        engine::LightmapSettings::clear();
    }
    engine::GameObject* shown = engine::instantiate(map->root, gameObject());
    showSceneMapObject = engine::Ref<engine::GameObject>(shown);
    releaseMapWait();
    bAdaptSceneOnce = true;
    const int32_t skin = mgrCherryTree::getUsingPartIdByDressType(3);
    if (skin != 0) mgrCherryTree::markUsingPartIdByDressType(3, skin);
    loadedAllSuccessTime = Tools::nowSecond();

    // Late buildings start only after this delay, and the completed event follows the timer setup,
    // so its listeners find the building loader already running.
    Timer::callLater(
        MAP_READY_DELAY,
        [self = engine::Ref<stageBase>(this)] {
            stageBase* s = self.get();
            if (!s) return;
            s->startDelayLoadBuilding();
            D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
        },
        gameObject());
}

// May be called repeatedly: the flag is cleared on the first call, so a load that ends and a later
// onDestroy hide the overlay once between them.
void stageBase::releaseMapWait() {
    if (!mapWaitHeld_) return;
    mapWaitHeld_ = false;
    // A stage root that took this one's place and loads its own map keeps the reason.
    stageBase* current = mgrGame::currStageBase.get();
    if (current && current != this && current->mapWaitHeld_) return;
    Director::hideWait(WAIT_ADAPT_NEW_MAP);
}

// ---- delayed building loader ----

void stageBase::startDelayLoadBuilding() {
    const bool done = mgrGame::isAllStageGuideCompleted();
    currDelayLoadBuildingIndex = 0;
    delayLoadPending_ = false;
    nextDelayLoadBuildingTime = Tools::nowSecond() + (done ? 0 : guidingDelayLoadBuildingGapSec);
    TimerDataStruct d;
    d.caller = engine::Ref<const engine::Lifetime>(gameObject());
    d.dur = static_cast<float>(done ? DELAY_LOAD_TICK_DONE_MS : DELAY_LOAD_TICK_GUIDING_MS);
    d.nextExecLeftTime = d.dur;
    d.timerCall = [self = engine::Ref<stageBase>(this)](float) {
        if (stageBase* s = self.get()) s->onDelayLoadBuildingTick();
    };
    currDelayLoadBuildingTimerUid = mgrGame::addTimerLoopCall(d);
}

void stageBase::onDelayLoadBuildingTick() {
    const int64_t now = Tools::nowSecond();
    if (now < nextDelayLoadBuildingTime) return;
    const auto& types = mgrGame::delayLoadBuildingTypeList;
    // The list is used up: the timer stops and its uid is cleared, so onDestroy does not stop it a
    // second time.
    if (currDelayLoadBuildingIndex >= static_cast<int32_t>(types.size())) {
        mgrGame::stopTimerLoop(currDelayLoadBuildingTimerUid);
        currDelayLoadBuildingTimerUid.clear();
        return;
    }
    // The index moves on before the load, so a type is requested once even when its load fails.
    const int32_t type = types[static_cast<size_t>(currDelayLoadBuildingIndex++)];
    // Holds back further ticks while a load is in flight. The callback normally replaces this time
    // much sooner, and 100 seconds is the limit after which the next type goes ahead without it.
    nextDelayLoadBuildingTime = now + DELAY_LOAD_PENDING_SEC;
    auto it = delayLoadBuildingPathDict.find(type);
    if (it == delayLoadBuildingPathDict.end()) return;
    mgrDownload::loadRes<engine::PrefabAsset>(
        it->second,
        [self = engine::Ref<stageBase>(this)](std::shared_ptr<engine::PrefabAsset> building) {
            stageBase* s = self.get();
            if (!s) return;
            if (building) engine::instantiate(building->root, s->gameObject());
            // Runs for a failed load too, so one missing building does not hold up the next. The
            // guide state is read again here, so the gap drops to 0 as soon as the guides are
            // done.
            s->nextDelayLoadBuildingTime =
                Tools::nowSecond() + (mgrGame::isAllStageGuideCompleted() ? 0 : s->guidingDelayLoadBuildingGapSec);
        },
        DownloadPriority::pri0);
}

// ---- movement ----

bool stageBase::isPlayerCarrying() const {
    const playerScript* p = mainRoleScript.get();
    return p && p->isCarrying();
}

engine::Transform* stageBase::rootTransform() const {
    playerScript* p = mainRoleScript.get();
    engine::GameObject* root = p ? p->rootObject.get() : nullptr;
    return root ? &root->transform() : nullptr;
}

// Picks a moment between the two limits: with the defaults 6 and 10 and now = 100, the result lies
// from 106 to 110.
int64_t stageBase::nextSpecialIdleTime(int64_t now) const {
    return now + Tools::random(showMainRoleSpecialIdleMinTime, showMainRoleSpecialIdleMaxTime);
}

void stageBase::update() { moveMainRole(); }

// One frame of ant movement: read the stick, settle the lane from the predicted z, move the
// controller, then correct z and turn the ant. The lane is settled before the move so that the
// correction and the facing already use the new lane in the same frame.
void stageBase::moveMainRole() {
    if (isPaused() || bCameraMovingToForceTarget) return;
    playerScript* player = mainRoleScript.get();
    if (!player || player->currHp() <= 0) return;

    bActiveDir = JoyStick::activeDir && !bIgnoreJoysticker;
    if (!bActiveDir) {
        handleReleased();
        return;
    }
    // Re-arms handleReleased, so the next release plays the idle clip again.
    bUnJoyStickerIdleOnce = false;
    // During a guide the stick is held but direction stays zero, so the move below has no length.
    // The special idle time is pushed forward as well, which keeps that clip from playing right
    // after the guide.
    if (mgrGuide::isGuiding()) {
        const int64_t now = Tools::nowSecond();
        bReleasedHandleOnce = true;
        lastReleaseDragTime = now;
        nextRoleIdleHandleTime = nextSpecialIdleTime(now);
        direction = engine::Vector3::zero();
        player->playIdle();
    } else {
        direction = JoyStick::worldDirection;
        player->playRun();
        bReleasedHandleOnce = false;
        lastReleaseDragTime = 0;
    }
    // The stick's x and y become world x and z, turned about the up axis by the map rotation and
    // scaled by speed and frame time. With no rotation, direction (1, 0), speed 2 and a frame of
    // 0.02 s, the ant moves 0.04 along x.
    const engine::Vector3 move = Tools::vector3Rotate({direction.x, 0, direction.y}, engine::Vector3::up(),
                                                      static_cast<float>(MAP_ROT_VALUE2)) *
                                 (mgrMainRole::getPlayerMoveSpeed() * engine::Time::deltaTime());

    engine::Transform& ant = player->transform();
    const float nextZ = ant.position().z + move.z;
    engine::Transform* root = rootTransform();
    // Entering needs z above 0.1 and leaving needs z at or below -0.11. The gap between the limits
    // keeps an ant near z = 0 from switching lanes from frame to frame.
    if (bPlayerOnTopGroup) {
        if (std::min(nextZ, TOP_LANE_Z) <= TOP_LANE_LEAVE_Z) {
            bPlayerOnTopGroup = false;
            // Removes the tilt set by faceTopLane; faceMainLane keeps the x and z angles, so the
            // ant would otherwise stay on its side.
            if (root) root->setRotation(engine::Quaternion::identity());
        }
    } else if (nextZ > TOP_LANE_ENTER_Z) {
        bPlayerOnTopGroup = true;
    }

    if (engine::CharacterController* cc = mainRoleController.get()) cc->move({move.x, 0, move.z});

    if (bPlayerOnTopGroup) {
        engine::Vector3 p = ant.position();
        // Off the way down, z is pinned to 0.11, so small downward steps never add up to leaving
        // the lane. Between x = -0.2 and 0.2, z may fall: at x = 0.1 a z of 0.05 is kept, while at
        // x = 0.5 it goes back to 0.11.
        p.z = (p.x > -TOP_LANE_WAY_DOWN_X && p.x < TOP_LANE_WAY_DOWN_X) ? std::min(TOP_LANE_Z, p.z) : TOP_LANE_Z;
        ant.setPosition(p);
        faceTopLane(root);
    } else {
        faceMainLane(root);
    }
}

// The ant has two poses here, left or right, chosen by the sign of the stick angle; an angle of 0
// counts as left. The pose is set at once, without blending.
void stageBase::faceTopLane(engine::Transform* root) {
    if (!root) return;
    const float facing = JoyStick::angle <= 0 ? -90.0f : 90.0f;
    if (sameAngle(root->localEulerAngles().z, facing)) return;
    root->setLocalEulerAngles({0, facing, facing});
}

// Turns the ant part of the way to the stick direction in each call, along the shorter arc. Stick
// angle -90 with no map rotation gives a facing of 270. From y = 350 towards 10 the arc is 20
// degrees, and 0.3 of it leads to 356.
void stageBase::faceMainLane(engine::Transform* root) {
    if (!root) return;
    const float a = JoyStick::angle >= 0 ? JoyStick::angle : JoyStick::angle + 360;
    const float facing = std::fmod(a + static_cast<float>(MAP_ROT_VALUE2), 360.0f);
    const engine::Vector3 e = root->localEulerAngles();
    if (sameAngle(e.y, facing)) return;
    root->setLocalEulerAngles({e.x, engine::Mathf::lerpAngle(e.y, facing, FACING_LERP), e.z});
}

// Called in each frame without usable stick input. The caller has already checked that the main
// role exists, so player is used without a test.
void stageBase::handleReleased() {
    playerScript* player = mainRoleScript.get();
    if (!bUnJoyStickerIdleOnce) {
        // Idle is started once per release; starting it in each frame would cut off the special
        // idle clip below.
        bUnJoyStickerIdleOnce = true;
        player->playIdle();
    }
    const int32_t speedLevel = mgrMainRole::getCurrPropertyLevel("2");
    // At these two levels of property "2" the special idle is not played.
    if (speedLevel == 0 || speedLevel == 6) return;
    if (!mgrGame::isAllStageGuideCompleted() || mgrGuide::isGuiding()) return;
    const int64_t now = Tools::nowSecond();
    if (now > nextRoleIdleHandleTime && !bCameraMovingToForceTarget) {
        // The next time is drawn even when the ant is busy and the clip is skipped, so a skipped
        // chance is followed by a new wait rather than a retry in the next frame.
        nextRoleIdleHandleTime = nextSpecialIdleTime(now);
        if (player->getCurrAniStatus() == 0) player->playSepcialIdle01();
    }
}

// ---- camera ----

void stageBase::lateUpdate() {
    if (engine::CharacterController* cc = mainRoleController.get()) {
        engine::Transform& t = cc->gameObject()->transform();
        engine::Vector3 p = t.position();
        // Takes back any height the controller gained while moving, before the camera reads the
        // ant's position.
        if (p.y != 0) t.setPosition({p.x, 0, p.z});
    }
    engine::GameObject* cam = mainCameraObject.get();
    if (!cam) return;
    engine::Transform& ct = cam->transform();
    const float dt = engine::Time::deltaTime();
    // A follow target exists during the stay of a forced move and takes priority, so the camera
    // keeps up with a target that walks.
    if (engine::GameObject* follow = forceCameraFollowTarget.get()) {
        ct.setPosition(engine::Vector3::smoothDamp(ct.position(), flat(follow->transform().position()), cameraVelocity,
                                                   FORCE_FOLLOW_SMOOTH, dt));
        return;
    }
    // The tweens own the pivot now; smoothing it here as well would pull it back towards the ant.
    if (bCameraMovingToForceTarget) return;
    playerScript* player = mainRoleScript.get();
    if (!player) return;
    cameraTargetPos = flat(player->transform().position());
    if (ct.position() == cameraTargetPos) return;
    ct.setPosition(engine::Vector3::smoothDamp(ct.position(), cameraTargetPos, cameraVelocity, CAMERA_FOLLOW_SMOOTH, dt));
}

// ---- forced camera moves ----

void stageBase::onMsgForceCameraMoveToTarget(const mgrGame::CommonParamObjectStruct& request) {
    // A request made before the first touch, or during another move, stays on the list until
    // tryDoCameraForceMove is called again.
    forceCameraMoveToTargetList.push_back(request);
    tryDoCameraForceMove();
}

// Plays one request as a sequence: move to the target, run action1, stay, run action2, then return
// to the ant or go on to the next request. With paramFloat2 = 1 and paramFloat1 = 2, the trip
// takes 1 s out, 2 s of stay and 1 s back.
void stageBase::tryDoCameraForceMove() {
    if (!mgrGame::bPlayerTouchStarted || bCameraMovingToForceTarget || forceCameraMoveToTargetList.empty()) return;
    engine::GameObject* cam = mainCameraObject.get();
    // Checked before the request is taken off the list, so it is not lost when there is no pivot.
    if (!cam) {
        engine::Log::error("stageBase: no camera pivot for the forced camera move");
        return;
    }
    bCameraMovingToForceTarget = true;
    mgrGame::CommonParamObjectStruct req = std::move(forceCameraMoveToTargetList.back());
    forceCameraMoveToTargetList.pop_back();

    engine::GameObject* followAtStart = req.paramGO1.get();
    // The position is read once at the start; a target that moves during the trip is caught up
    // with afterwards through forceCameraFollowTarget.
    const engine::Vector3 target = followAtStart ? followAtStart->transform().position() : req.paramVe31;
    if (!req.paramString1.empty() || req.paramInt1 != 0) {
        mgrGame::CommonParamObjectStruct tip;
        tip.paramInt1 = req.paramInt1;
        tip.paramString1 = req.paramString1;
        D::DispatchEvent(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE, std::move(tip));
    }
    const float moveDur = req.paramFloat2 > 0 ? req.paramFloat2 : FORCE_MOVE_DEFAULT;
    const float stay = req.paramFloat1 > 0 ? req.paramFloat1 : FORCE_MOVE_DEFAULT;

    engine::Ref<stageBase> self(this);
    // Ends a request: the flag is cleared before action3 runs, so action3 finds the ant free to
    // move and may ask for another camera move.
    auto finish = [self, action3 = req.action3] {
        if (stageBase* s = self.get()) s->bCameraMovingToForceTarget = false;
        if (action3) action3();
    };
    forceMoveSeq_ = tween::sequence();
    forceMoveSeq_->setTarget(this);
    auto moveThere = tween::move(cam->transform(), target, moveDur);
    moveThere->setEase(tween::Ease::Linear);
    forceMoveSeq_->append(moveThere);
    forceMoveSeq_->appendCallback([self, action1 = req.action1, follow = req.paramGO1] {
        if (action1) action1();
        if (stageBase* s = self.get())
            if (follow) s->forceCameraFollowTarget = follow;
    });
    forceMoveSeq_->appendInterval(stay);
    forceMoveSeq_->appendCallback([self, action2 = req.action2, finish, moveDur] {
        stageBase* s = self.get();
        if (!s) return;
        // Cleared before the return tween starts, or lateUpdate would keep pulling the pivot to
        // the old target.
        s->forceCameraFollowTarget.reset();
        if (action2) action2();
        // action2 is outside code and may destroy the stage, so the reference is tested again
        // before s is used.
        if (!self) return;
        if (s->forceCameraMoveToTargetList.empty()) {
            s->cameraForceMoveBackToMainRole(moveDur, finish);
        } else {
            // finish has to come first, since tryDoCameraForceMove refuses to start while the flag
            // is set. The stage is then looked up anew because action3 may have ended it. The
            // pivot goes straight to the next target without returning to the ant.
            finish();
            if (stageBase* again = self.get()) again->tryDoCameraForceMove();
        }
    });
}

void stageBase::cameraForceMoveBackToMainRole(float dur, std::function<void()> callback) {
    engine::GameObject* cam = mainCameraObject.get();
    playerScript* player = mainRoleScript.get();
    if (!cam || !player) {
        // The callback runs even when there is nothing to move; it is what clears the flag that
        // holds the ant still.
        if (callback) callback();
        return;
    }
    // The end point is read once, which is enough because moveMainRole does not move the ant until
    // the callback has run.
    moveBackTween_ = tween::move(cam->transform(), player->transform().position(), dur);
    moveBackTween_->setEase(tween::Ease::Linear);
    moveBackTween_->setTarget(this);
    moveBackTween_->onComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

// ---- pause reasons, spawned objects ----

void stageBase::onMsgPauseStage(const std::string& reason) {
    // Idle is played for the first reason only; with another reason already held, the ant is
    // standing.
    if (!isPaused())
        if (playerScript* p = mainRoleScript.get()) p->playIdle();
    // Reasons are keys, not a count: pausing twice with the same reason needs one resume, while
    // two different reasons need both released.
    pauseResoneDict.emplace(reason, reason);
}

void stageBase::onMsgResumeStage(const std::string& reason) { pauseResoneDict.erase(reason); }

// Accepts the building as a reference or as a raw pointer; an event with another payload is
// ignored.
void stageBase::onMsgBuildingLoadSuccess(const std::any& e) {
    if (const auto* b = D::payloadAs<engine::Ref<baseBuildingScript>>(e)) {
        loadedBuildingScriptList.push_back(*b);
    } else if (const auto* raw = D::payloadAs<baseBuildingScript*>(e)) {
        loadedBuildingScriptList.emplace_back(*raw);
    }
}

void stageBase::onMsgGenEnemyDeadFood(const std::any& e) {
    baseRoleScript* dead = nullptr;
    if (const auto* r = D::payloadAs<engine::Ref<baseRoleScript>>(e)) dead = r->get();
    else if (const auto* raw = D::payloadAs<baseRoleScript*>(e)) dead = *raw;
    EnemyDeadFoodHolderScript* tmpl = scriptEnemyDeadFood.get();
    // An event without a dead role is dropped silently, while a missing template is logged.
    if (!dead || !tmpl) {
        if (!tmpl) engine::Log::error("stageBase: no dead-enemy food holder template");
        return;
    }
    engine::GameObject* copy = engine::instantiate(*tmpl->gameObject(), gameObject());
    copy->setActive(true);
    copy->transform().setPosition(dead->transform().position());
    // The holder keeps a reference to the dead role rather than a raw pointer, as the role may be
    // destroyed before the food is gone.
    if (auto* holder = copy->getComponent<EnemyDeadFoodHolderScript>())
        holder->scriptDeadRole = engine::Ref<baseRoleScript>(dead);
}
