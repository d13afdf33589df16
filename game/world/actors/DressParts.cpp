/*
 * Switches dress and effect objects and moves a follow camera. Shoes react to a level message, the
 * vehicle's happy effect runs on a repeating timer with a separate delayed hide, and the camera
 * works in its per-frame update. Object links come from the template through the field lists, and
 * an unset link is skipped.
 */
#include "game/world/actors/DressParts.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(SkinShoeControlScript);
ENGINE_REGISTER_COMPONENT(baseDriveScript);
ENGINE_REGISTER_COMPONENT(baseGuandianCarryScript);
ENGINE_REGISTER_COMPONENT(CameraFollow);
ENGINE_REGISTER_COMPONENT(playerSpecialBodyDecoScript);
ENGINE_REGISTER_COMPONENT(SpineControllerScript);
ENGINE_REGISTER_COMPONENT(playerTriggerScript);
ENGINE_REGISTER_COMPONENT(tiredEventColliderScript);
ENGINE_REGISTER_COMPONENT(shadownCameraTargetScript);

void SkinShoeControlScript::start() {
    // Only subscribes; the shoes are set when the message arrives or when adaptPlayerShoe() is
    // called directly.
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED, this, [this] { adaptPlayerShoe(); });
}

void SkinShoeControlScript::adaptPlayerShoe() {
    const auto* row = mgrMainRole::getCurrPropertyLevelData("2");
    // A missing row counts as level 0, which hides all six shoes. The display is cumulative: level
    // 3 shows shoes 1 to 3 and hides 4 to 6.
    const int32_t level = row ? row->level : 0;
    const engine::Ref<engine::GameObject>* shoes[] = {&shoeObject1, &shoeObject2, &shoeObject3,
                                                      &shoeObject4, &shoeObject5, &shoeObject6};
    for (int i = 0; i < 6; ++i)
        if (auto* shoe = shoes[i]->get()) shoe->setActive(level >= i + 1);
}

const engine::FieldList* SkinShoeControlScript::templateFields() const {
    using S = SkinShoeControlScript;
    static const engine::FieldList f{engine::field("shoeObject1", &S::shoeObject1), engine::field("shoeObject2", &S::shoeObject2),
                                     engine::field("shoeObject3", &S::shoeObject3), engine::field("shoeObject4", &S::shoeObject4),
                                     engine::field("shoeObject5", &S::shoeObject5), engine::field("shoeObject6", &S::shoeObject6)};
    return &f;
}

void baseDriveScript::showRoleEff() {
    if (auto* eff = moveTrialEff.get()) eff->setActive(true);
    startTimer();
}

void baseDriveScript::startTimer() {
    // A non-empty uid means the loop is running, so calling showRoleEff() again does not add a
    // second one.
    if (!currTimerUid.empty()) return;
    engine::Ref<baseDriveScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    data.dur = HAPPY_INTERVAL_MS;
    data.timerCall = [self](float dt) {
        if (auto* s = self.get()) s->loopHandle(dt);
    };
    currTimerUid = mgrGame::addTimerLoopCall(data);
}

void baseDriveScript::stopTimer() {
    if (currTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currTimerUid);
    // Clearing the uid is what lets startTimer() begin a new loop. A hide already scheduled by
    // loopHandle() is not cancelled and still runs.
    currTimerUid.clear();
}

void baseDriveScript::loopHandle(float) {
    engine::GameObject* eff = roleHappyEff.get();
    if (!eff) return;
    eff->setActive(true);
    if (auto* ps = eff->getComponentInChildren<engine::ParticleSystem>()) {
        // Rewinds the particles to time 0 before playing, so each showing starts from the
        // beginning instead of where the last one was hidden.
        ps->simulate(0, true, true);
        ps->play();
    }
    engine::Ref<baseDriveScript> self(this);
    // The hide comes 3 s after a showing, 6 s before the next 9 s tick, so the two do not overlap.
    // The component and the effect are looked up again because either may be gone by then.
    Timer::callLater(
        HAPPY_SHOW_SECONDS,
        [self] {
            if (auto* s = self.get())
                if (auto* e = s->roleHappyEff.get()) e->setActive(false);
        },
        gameObject());
}

const engine::FieldList* baseDriveScript::templateFields() const {
    static const engine::FieldList f{engine::field("moveTrialEff", &baseDriveScript::moveTrialEff),
                                     engine::field("roleHappyEff", &baseDriveScript::roleHappyEff)};
    return &f;
}

void CameraFollow::update() {
    engine::GameObject* t = target.get();
    if (!t) return;
    auto& tr = transform();
    const engine::Vector3 oldPos = tr.position();
    const engine::Quaternion oldRot = tr.rotation();
    const engine::Quaternion rot = engine::Quaternion::euler(euler);
    engine::Vector3 focus = t->transform().position();
    // With lockY the height of the target is ignored, so the camera does not rise or sink with it.
    if (lockY) focus.y = 0;
    engine::Vector3 pos = focus - (rot * engine::Vector3::forward()) * dis;
    // The offset is rotated first, so its x moves the camera sideways as seen on screen, whatever
    // the value of euler.
    pos += rot * offset;
    // The remaining gap shrinks by the same fraction on each update: at 0.5 a gap of 8 units
    // becomes 4, then 2. A fraction of 1 snaps to the goal, and 0 never moves.
    tr.setPosition(engine::Vector3::lerp(oldPos, pos, lerp));
    tr.setRotation(engine::Quaternion::slerp(oldRot, rot, lerp));
}

const engine::FieldList* CameraFollow::templateFields() const {
    static const engine::FieldList f{engine::field("offset", &CameraFollow::offset), engine::field("euler", &CameraFollow::euler),
                                     engine::field("dis", &CameraFollow::dis), engine::field("fov", &CameraFollow::fov),
                                     engine::field("target", &CameraFollow::target), engine::field("lockY", &CameraFollow::lockY),
                                     engine::field("lerp", &CameraFollow::lerp)};
    return &f;
}
