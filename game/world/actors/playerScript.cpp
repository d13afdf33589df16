/*
 * Runs the main ant: what it carries, how items change it, whom it fights, which dead bodies it
 * works on and how it returns after death. Trigger events keep one list of enemies and one of
 * bodies, and a periodic check acts on them while the joystick is idle, putting fighting before
 * dissection. Pushing the joystick stops both activities. The fight timer id and the current body
 * tell which activity is running, so both are changed through their start and stop methods. Death
 * opens a dialog whose answer either revives the ant on the spot or sends it home.
 */
#include "game/world/actors/playerScript.h"

#include <algorithm>
#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/helpers/Tools3D.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/state/constants/ROLE_ANI_STATUS.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(playerScript);

namespace {
// Works inverted: an amount of 0 means the evolution is on, a positive amount means it is off.
// SPEED_UP_ITEM follows the same rule.
constexpr const char* SUPER_EVOLUTION_ITEM = "512";
constexpr const char* SPEED_UP_ITEM = "511";
constexpr const char* SUPER_REVIVAL_COUNT_ITEM = "554";
constexpr const char* HOME_SOUND = "10307";
constexpr const char* HIT_SOUND = "10301";
constexpr int32_t HOME_STAGE_GUIDE_ID = 200;
constexpr int32_t WALK_HOME_STEP = 16;
constexpr float SUPER_REVIVAL_DELAY = 2.5f;

int32_t itemAmount(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }
// Tests for the item manager itself, because itemAmount() returns 0 without it and that would read
// as evolved.
bool isSuperEvolved() { return mItem::Inst && mItem::Inst->getItemAmount(SUPER_EVOLUTION_ITEM) < 1; }
void setItem(const char* id, int64_t value) {
    if (mItem::Inst) mItem::Inst->setItem(id, value);
}

// Goes back to time 0 before playing, so that a reused effect object starts from its beginning
// each time.
void restartParticles(engine::GameObject* obj) {
    if (auto* ps = obj ? obj->getComponentInChildren<engine::ParticleSystem>() : nullptr) {
        ps->simulate(0, true, true);
        ps->play();
    }
}

}  // namespace

// ---- lifecycle ----

void playerScript::awake() {
    baseRoleScript::awake();
    if (auto* body = originMainBody.get())
        mainRoleAnimator = engine::Ref<engine::Animator>(body->getComponentInChildren<engine::Animator>(true));
    if (auto* full = Tools3D::findChild(gameObject(), FULL_FLAG_NAME, false))
        guandianFullOb = engine::Ref<engine::GameObject>(full);
    using D = MavEventDispatcher;
    // A changed level can raise the carry limit, so the full flag is checked again. Passing false
    // keeps this from opening a dialog.
    D::RegisterEvent(BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED, this, [this] { checkShowFullFlag(false); });
    D::RegisterEvent(BASE_MSG::MSG_ROLE_AD_SUPER_UP_PROPERTY, this, [] {});
    D::RegisterEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, this,
                     [this](const std::any& e) { onMsgDressChanged(e); });
    D::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) { onMsgItemChange(e); });
    D::RegisterEvent(BASE_MSG::MSG_JOY_STICKER_BEGIN, this, [this] { onJoyStickerBegin(); });
    D::RegisterEvent(BASE_MSG::MSG_JOY_STICKER_END, this, [] {});
}

void playerScript::start() {
    baseRoleScript::start();
    roleType = ROLE_TYPE::MAIN_ROLE;
    startTimer();
    if (!mgrGame::isCompletedStageGuideId(HOME_STAGE_GUIDE_ID)) {
        engine::GameObject* block = mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_BLOCK, mgrGame::currStageObject.get());
        // A result of 0 with nothing carried means the ant did not take the block, which would
        // otherwise stay behind on the stage.
        if (block && tryDoHitCarryObject(block) == 0 && !isCarrying()) engine::destroy(block);
    }
}

// ---- carrying ----

int32_t playerScript::getMaxCarryCount() {
    int32_t count = 0;
    if (const auto* prop = mgrMainRole::getCurrPropertyLevelData("1")) count += prop->targetValue;
    if (const auto* level = mgrMainRole::getCurrRoleTypeLevelData(ROLE_TYPE::MAIN_ROLE, initRoleId))
        count += level->propertyCarryCount;
    if (const auto* dresses = db::get_cherry_dress_shape_db_map())
        for (const auto& [id, row] : *dresses)
            if (mgrCherryTree::isOwnedDress(id)) count += row.carryCountAdd;
    return count + mgrDebug::appendPlayerCarryCount;
}

// Shows the flag while the ant is at its limit. Dialogs follow only when bCarryTrigger is set, and
// without a flag object the method returns before reaching them.
void playerScript::checkShowFullFlag(bool bCarryTrigger) {
    engine::GameObject* flag = guandianFullOb.get();
    if (!flag) return;
    if (!isMaxCarryed()) {
        if (flag->activeSelf()) flag->setActive(false);
        return;
    }
    flag->setActive(true);
    if (!bCarryTrigger) return;
    // The revival dialog is offered only with its building unlocked and a count of 0; otherwise
    // the property dialog is tried instead.
    if (mgrBuilding::isUnlockedBuildingId(SUPER_REVIVAL_BUILDING_ID) && itemAmount(SUPER_REVIVAL_COUNT_ITEM) == 0) {
        Timer::callLater(
            SUPER_REVIVAL_DELAY,
            [] {
                PanelSuperRevivalDialogContext ctx;
                // Captures nothing of the ant, so the answer can be handled even if the ant has
                // gone by then.
                ctx.callback = [](bool bAded) {
                    if (bAded) setItem(SUPER_EVOLUTION_ITEM, 0);
                };
                Director::openPanelByQuene<PanelSuperRevivalDialog>(std::move(ctx));
            },
            gameObject());
    } else {
        mgrMainRole::tryShowSuperUpPropertyDialog(1, false);
    }
}

bool playerScript::tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId) {
    const bool ok = baseRoleScript::tryDiscardCarryObject(dropHolder, discardFoodId);
    // Only the discard that empties the load tries the dialog; dropping one piece of several does
    // not.
    if (ok && !isCarrying()) mgrMainRole::tryShowSuperUpPropertyDialog(2, false);
    return ok;
}

// ---- items and effects ----

void playerScript::onMsgItemChange(const std::any& e) {
    const ItemChangeEvent* ev = nullptr;
    // std::any_cast matches the exact type, and a pointer to const is a different type from a
    // plain pointer, so both forms are tried. With another payload ev stays null and only the
    // attack speed is adapted.
    if (auto* p = std::any_cast<ItemChangeEvent*>(&e)) ev = *p;
    if (auto* p = std::any_cast<const ItemChangeEvent*>(&e)) ev = *p;
    if (ev && ev->itemId == SUPER_EVOLUTION_ITEM) {
        checkPlayerSuperEvolutionStatus();
        // Zero means the evolution has just begun. A positive count means it is off, and the
        // dialog then offers it again as long as the stage guides are not completed.
        if (ev->count == 0) {
            playSuperEffect();
        } else if (!mgrGame::isAllStageGuideCompleted()) {
            PanelSuperRevivalDialogContext ctx;
            ctx.bTipAgain = true;
            engine::Ref<playerScript> self(this);
            ctx.callback = [self](bool bAded) {
                if (!bAded) return;
                setItem(SUPER_EVOLUTION_ITEM, 0);
                // The dialog can outlive the ant: the item is set in either case, the hit points
                // only if the ant still exists.
                if (auto* s = self.get()) s->fullHp();
            };
            Director::openPanelByQuene<PanelSuperRevivalDialog>(std::move(ctx));
        }
    } else if (ev && ev->itemId == SPEED_UP_ITEM) {
        if (ev->count == 0)
            showSpeedUpEffect();
        else
            hideSpeedUpEffect();
    }
    adaptAttackSpeed();
}

// Compares the present scale with the item amount and acts only on a change, so repeated calls do
// nothing. The carry anchor gets a scale of its own, since the load does not take the same factor
// as the body.
void playerScript::checkPlayerSuperEvolutionStatus() {
    engine::GameObject* root = rootObject.get();
    if (!root) return;
    const int32_t amount = itemAmount(SUPER_EVOLUTION_ITEM);
    const float sx = root->transform().localScale().x;
    engine::GameObject* anchor = guandianCarryOb.get();
    if (amount <= 0 && sx < SUPER_SCALE) {
        root->transform().setLocalScale({SUPER_SCALE, SUPER_SCALE, SUPER_SCALE});
        if (anchor) anchor->transform().setLocalScale({SUPER_ANCHOR_SCALE, SUPER_ANCHOR_SCALE, SUPER_ANCHOR_SCALE});
    } else if (amount > 0 && sx > 1) {
        root->transform().setLocalScale({1, 1, 1});
        if (anchor) anchor->transform().setLocalScale({1, 1, 1});
    }
}

// Calls done only if the ant still exists and the prefab was loaded and instantiated. Callers rely
// on this when their callbacks capture a plain this. Without a root object the effect is placed
// under the ant's own object.
void playerScript::loadEffect(const std::string& key, bool underRoot, std::function<void(engine::GameObject*)> done) {
    engine::Ref<playerScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        key, [self, underRoot, done = std::move(done)](std::shared_ptr<engine::PrefabAsset> prefab) {
            playerScript* s = self.get();
            if (!s || !prefab) return;
            engine::GameObject* parent = underRoot && s->rootObject ? s->rootObject.get() : s->gameObject();
            engine::GameObject* eff = engine::instantiate(prefab->root, parent);
            if (eff) done(eff);
        });
}

void playerScript::playSuperEffect() {
    auto play = [this](engine::GameObject* eff) {
        eff->setActive(true);
        restartParticles(eff);
        // The timer of an earlier run would switch the restarted effect off before its full second
        // is over.
        if (adBiggerEffStopTimer) adBiggerEffStopTimer->stop();
        engine::Ref<engine::GameObject> effRef(eff);
        adBiggerEffStopTimer = Timer::callLater(
            1.0f,
            [effRef] {
                if (auto* e = effRef.get()) e->setActive(false);
            },
            gameObject());
    };
    if (auto* eff = adBiggerEffectObject.get()) {
        play(eff);
        return;
    }
    loadEffect(effAdBigger, false, [this, play](engine::GameObject* eff) {
        // Two calls before the first load ends lead to two instances. The later one is destroyed
        // and the one already kept is played.
        if (adBiggerEffectObject) engine::destroy(eff), eff = adBiggerEffectObject.get();
        adBiggerEffectObject = engine::Ref<engine::GameObject>(eff);
        play(eff);
    });
}

void playerScript::showSpeedUpEffect() {
    auto show = [](engine::GameObject* eff) {
        eff->setActive(true);
        restartParticles(eff);
    };
    if (auto* eff = adSpeedUpEffectObject.get()) {
        show(eff);
        return;
    }
    // Placed under the root object, so the effect follows its scale and rotation. It has no stop
    // timer and stays on until hideSpeedUpEffect().
    loadEffect(effAdSpeedUp, true, [this, show](engine::GameObject* eff) {
        if (adSpeedUpEffectObject) engine::destroy(eff), eff = adSpeedUpEffectObject.get();
        eff->transform().setLocalScale({1, 1, 1});
        adSpeedUpEffectObject = engine::Ref<engine::GameObject>(eff);
        // The item may have changed back while the effect loaded.
        if (itemAmount(SPEED_UP_ITEM) == 0)
            show(eff);
        else
            eff->setActive(false);
    });
}

void playerScript::hideSpeedUpEffect() {
    // If the effect is still loading there is nothing to hide yet; the load callback checks the
    // item amount again for that case.
    if (auto* eff = adSpeedUpEffectObject.get()) eff->setActive(false);
}

// ---- bubble, home, delayed call ----

void playerScript::showNoMoneyTip() {
    engine::GameObject* tip = noMoneyTipObject.get();
    if (!tip) return;
    if (seqNoMoneyTip) seqNoMoneyTip->kill();
    auto& t = tip->transform();
    t.setLocalScale({0, 0, 0});
    engine::Ref<playerScript> self(this);
    seqNoMoneyTip = tween::sequence();
    seqNoMoneyTip->setTarget(&t, tip->lifeToken());
    auto grow = tween::scale(t, 1.0f, 0.3f);
    grow->setEase(tween::Ease::OutBack);
    seqNoMoneyTip->append(grow);
    seqNoMoneyTip->appendInterval(2);
    seqNoMoneyTip->append(tween::scale(t, 0.0f, 0.2f));
    seqNoMoneyTip->appendCallback([self] {
        // The tip is already at scale 0 here; this call lets go of the finished sequence.
        if (auto* s = self.get()) s->hideNoMoneyTip(false);
    });
}

void playerScript::hideNoMoneyTip(bool bNow) {
    // A show sequence still running would go on writing the scale and bring the tip back.
    if (seqNoMoneyTip) seqNoMoneyTip->kill();
    seqNoMoneyTip.reset();
    engine::GameObject* tip = noMoneyTipObject.get();
    if (!tip) return;
    if (bNow) {
        tip->transform().setLocalScale({0, 0, 0});
        return;
    }
    seqNoMoneyTip = tween::sequence();
    seqNoMoneyTip->setTarget(&tip->transform(), tip->lifeToken());
    seqNoMoneyTip->append(tween::scale(tip->transform(), 0.0f, 0.2f));
}

// Puts the ant home at once, unlike gotoBorn(), which walks it there when it can. The callback
// runs last, when the ant is idle and has full hit points.
void playerScript::backHome(std::function<void()> callback) {
    attackTargetRoleList.clear();
    stopFightTimer();
    releaseDissection();
    mgrSound::playSoundById(HOME_SOUND);
    // Stops a walk started by gotoBorn(), whose sequence has this transform as its target.
    // Otherwise the walk would overwrite the position set next.
    tween::kill(&transform());
    transform().setPosition(BORN_POS);
    if (auto* root = rootObject.get()) root->transform().setLocalEulerAngles({0, 180, 0});
    // A walk that was cut short does not reach its own arrival callback, so the walking-home step
    // has to be ended here.
    switchAssistantStatus(0);
    playIdle();
    fullHp();
    if (callback) callback();
}

void playerScript::startWaitActionProgress(float durMillsec, std::function<void()> callback) {
    // Without a callback no timer is started. The duration is cut to whole milliseconds, so 1500.9
    // becomes 1500.
    if (!callback) return;
    mgrGame::callLater(
        static_cast<int64_t>(durMillsec), [callback = std::move(callback)](float) { callback(); }, gameObject());
}

// ---- fighting and death ----

void playerScript::onTriggerEnter(engine::Collider& other) {
    // On the way home the ant takes no new targets or bodies; gotoBorn() has emptied the enemy
    // list for the same reason.
    if (assistantStep == WALK_HOME_STEP) return;
    if (auto* body = other.gameObject()->getComponent<EnemyDeadFoodHolderScript>()) {
        engine::Ref<EnemyDeadFoodHolderScript> ref(body);
        if (std::find(hitedScriptDeadFoodList.begin(), hitedScriptDeadFoodList.end(), ref) ==
            hitedScriptDeadFoodList.end())
            hitedScriptDeadFoodList.push_back(ref);
        return;
    }
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role || (role->roleType != ROLE_TYPE::ENEMY && role->roleType != ROLE_TYPE::GOLD_GUARD)) return;
    engine::Ref<baseRoleScript> ref(role);
    // An enemy is listed once however often it enters, so a single removal is enough to forget it.
    if (std::find(attackTargetRoleList.begin(), attackTargetRoleList.end(), ref) != attackTargetRoleList.end()) return;
    attackTargetRoleList.push_back(ref);
    // Fighting starts right away only for an idle ant. If it is moving or busy with a body,
    // onTimerLoopCheck() picks the target up later.
    if (currFightTimerUid.empty() && !dissectionEnemyDeadArea && !JoyStick::activeDir) startFightTimer();
}

void playerScript::onTriggerExit(engine::Collider& other) {
    // Bodies are handled before the walking-home test, so a dissection also ends when the ant
    // leaves the body on its way home.
    if (auto* body = other.gameObject()->getComponent<EnemyDeadFoodHolderScript>()) {
        if (!JoyStick::activeDir) playIdle();
        body->stopDissectionIfMe(this);
        if (dissectionEnemyDeadArea.get() == body) releaseDissection();
        // Drops this body together with references whose object no longer exists.
        std::erase_if(hitedScriptDeadFoodList,
                      [body](const engine::Ref<EnemyDeadFoodHolderScript>& r) { return !r || r.get() == body; });
        return;
    }
    if (assistantStep == WALK_HOME_STEP) return;
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    const size_t before = attackTargetRoleList.size();
    std::erase_if(attackTargetRoleList, [role](const engine::Ref<baseRoleScript>& r) { return r.get() == role; });
    // The fight stops only when this very exit emptied the list; a role that was never a target,
    // or one of several, changes nothing.
    if (attackTargetRoleList.size() == before || !attackTargetRoleList.empty()) return;
    if (!JoyStick::activeDir) playIdle();
    stopFightTimer();
}

// Decides what an idle ant does. A valid enemy comes first and interrupts a dissection; without
// one the ant looks for a body. It also resumes a fight that the joystick had stopped.
void playerScript::onTimerLoopCheck(float) {
    if (JoyStick::activeDir) return;
    if (!getHitedValidTargetRole()) {
        tryToDissection();
        return;
    }
    if (dissectionEnemyDeadArea) {
        releaseDissection();
        playIdle();
    }
    if (currFightTimerUid.empty()) startFightTimer();
}

void playerScript::tryToDissection() {
    if (dissectionEnemyDeadArea) return;
    EnemyDeadFoodHolderScript* body = getHitedValidDissectionHolder();
    // The body may refuse. The fight timer and the pose are touched only after it has accepted, so
    // a refusal leaves the ant as it was.
    if (!body || !body->startDissection(this)) return;
    stopFightTimer();
    playIdle();
    dissectionEnemyDeadArea = engine::Ref<EnemyDeadFoodHolderScript>(body);
}

void playerScript::releaseDissection() {
    // Tells the body first and then forgets it. With no body in work the method does nothing, so
    // callers need not check.
    if (auto* body = dissectionEnemyDeadArea.get()) body->stopDissection(this);
    dissectionEnemyDeadArea.reset();
}

void playerScript::startFightTimer() {
    // Ends the previous entry first. Its id would be overwritten below, and two loops would then
    // strike at once.
    stopFightTimer();
    currFightTimerUid = addFightLoopEntry(isSuperEvolved() ? 1.5f : 1.0f, [](baseRoleScript* s) {
        static_cast<playerScript*>(s)->onFightTimerLoopCheck(0);
    });
}

void playerScript::stopFightTimer() {
    if (currFightTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currFightTimerUid);
    // An empty id is the sign for "not fighting" that the trigger and the periodic check test, so
    // it must be cleared along with the timer.
    currFightTimerUid.clear();
}

void playerScript::onFightTimerLoopCheck(float) {
    // Hit points, joystick and targets may have changed since the timer was started, so they are
    // tested at each strike.
    if (currHp() <= 0 || JoyStick::activeDir || attackTargetRoleList.empty()) return;
    baseRoleScript* target = nullptr;
    // The loop does not stop at the first match: the last living entry wins, which is the enemy
    // that entered most recently.
    for (const auto& r : attackTargetRoleList)
        if (r && r->currHp() > 0) target = r.get();
    if (!target) return;
    // Ordinary enemies are not struck while the ant's z is below 0.1; a gold guard can be struck
    // anywhere.
    if (target->roleType != ROLE_TYPE::GOLD_GUARD && transform().position().z < 0.1f) return;
    playAttack();
    mgrSound::playSoundById(HIT_SOUND);
    const auto* level = mgrMainRole::getCurrRoleTypeLevelData(ROLE_TYPE::MAIN_ROLE, initRoleId);
    const float attack = level ? level->propertyFightAttack : 0;
    // Evolution doubles the damage: an attack of 10 takes 20 hit points. Without level data the
    // attack is 0 and the strike takes nothing.
    target->addHp(-(isSuperEvolved() ? attack * 2 : attack));
    // A killed target is removed here without waiting for its trigger exit. When the last one
    // falls, the ant's progress bar is hidden too.
    if (target->currHp() <= 0)
        std::erase_if(attackTargetRoleList, [target](const engine::Ref<baseRoleScript>& r) { return r.get() == target; });
    if (attackTargetRoleList.empty()) hideHpProgress();
}

void playerScript::onJoyStickerBegin() {
    stopFightTimer();
    // The pose changes only if the ant was attacking or working on a body; otherwise the current
    // animation is left alone.
    if (aniStatus == ROLE_ANI_STATUS::attack) playRun();
    if (dissectionEnemyDeadArea) {
        releaseDissection();
        playRun();
    }
}

void playerScript::onMsgDissectionCompleted(const std::any& e) {
    EnemyDeadFoodHolderScript* body = nullptr;
    // The message may carry a reference or a plain pointer, so both are tried.
    if (auto* p = std::any_cast<engine::Ref<EnemyDeadFoodHolderScript>>(&e)) body = p->get();
    if (auto* p = std::any_cast<EnemyDeadFoodHolderScript*>(&e)) body = *p;
    if (!body || dissectionEnemyDeadArea.get() != body) return;
    // Only reset, without stopDissection(): the body itself has reported the end. A message about
    // another body was turned away above.
    dissectionEnemyDeadArea.reset();
    playIdle();
}

void playerScript::onRoleTypeDead(const std::any& e) {
    const auto* ids = std::any_cast<std::vector<std::string>>(&e);
    if (!ids || ids->size() != 2) {
        engine::Log::warning("playerScript: MSG_ROLE_TYPE_DEAD without {role id, unique id}");
        return;
    }
    // The message tells of the death of a role, not necessarily this one. Only the unique id
    // singles out this ant, as the role id names its kind.
    if ((*ids)[1] != std::to_string(currUniqueId)) return;
    const auto* role = db::get_role_db((*ids)[0]);
    // Only logged; the death is handled in the same way whatever the role table says.
    if (!role || role->roleType != ROLE_TYPE::MAIN_ROLE)
        engine::Log::warning("playerScript: the main ant died with role " + (*ids)[0] + " that is not of type 1");
    stopFightTimer();
    PanelSuperRevivalDialogContext ctx;
    engine::Ref<playerScript> self(this);
    ctx.callback = [self](bool bAded) {
        playerScript* s = self.get();
        if (!s) return;
        // Accepting revives the ant where it fell: evolution on, full hit points and the fight
        // timer running again. Declining sends it home.
        if (bAded) {
            setItem(SUPER_EVOLUTION_ITEM, 0);
            s->fullHp();
            s->startFightTimer();
        } else {
            s->gotoBorn();
        }
    };
    // A dialog that cannot be made must not leave the ant lying at 0 hit points.
    Director::openPanelByQuene<PanelSuperRevivalDialog>(std::move(ctx), [self](bool opened) {
        if (opened) return;
        if (auto* s = self.get()) s->gotoBorn();
    });
}

// Clears fights and dissection, then either walks the ant home in two legs or, if that is not
// possible, places it there. Both ways end in the same arrival step, which restores the status,
// the idle pose and the hit points. Returns false for a role that is not the main one.
bool playerScript::gotoBorn() {
    if (roleType != ROLE_TYPE::MAIN_ROLE) return false;
    attackTargetRoleList.clear();
    stopFightTimer();
    releaseDissection();
    mgrSound::playSoundById(HOME_SOUND);
    playRun();
    engine::Ref<playerScript> self(this);
    auto arrive = [self] {
        playerScript* s = self.get();
        if (!s) return;
        s->switchAssistantStatus(0);
        s->playIdle();
        s->fullHp();
    };
    const engine::Vector3 p = transform().position();
    engine::GameObject* root = rootObject.get();
    const float speed = mgrMainRole::getPlayerMoveSpeed();
    // A speed of 0 would make the durations below a division by zero, so the ant is placed
    // directly in that case, as it is when z is below -0.5.
    if (p.z < -0.5f || speed <= 0) {
        tween::kill(&transform());
        transform().setPosition(BORN_POS);
        if (root) root->transform().setLocalEulerAngles({0, 0, 0});
        Timer::callLater(0.1f, arrive, gameObject());
    } else {
        // The turn depends on the side the ant comes from, since the first leg leads to the
        // origin.
        if (root) root->transform().setLocalEulerAngles(p.x < 0 ? engine::Vector3{0, 90, 90} : engine::Vector3{0, -90, -90});
        auto& t = transform();
        engine::Ref<engine::GameObject> rootRef(root);
        auto seq = tween::sequence();
        // Naming the transform as target lets tween::kill() in backHome() end the walk, and the
        // life token ties it to the ant's object.
        seq->setTarget(&t, gameObject()->lifeToken());
        // The time comes from the x distance alone: from x = -6 at speed 3 the leg takes 2 s,
        // whatever z is.
        auto first = tween::move(t, engine::Vector3::zero(), std::fabs(p.x) / speed);
        first->setEase(tween::Ease::Linear);
        seq->append(first);
        // The ant turns between the two legs, once the origin is reached.
        seq->appendCallback([rootRef] {
            if (auto* r = rootRef.get()) r->transform().setLocalEulerAngles({0, 180, 0});
        });
        auto second = tween::move(t, BORN_POS, 1.13f / speed);
        second->setEase(tween::Ease::Linear);
        seq->append(second);
        seq->appendCallback(arrive);
    }
    // Set after either way has only been scheduled. The arrival step puts the status back to 0, so
    // it must run later than this line; the 0.1 s delay above provides for that when the ant is
    // placed directly.
    switchAssistantStatus(WALK_HOME_STEP);
    return true;
}

const engine::FieldList* playerScript::templateFields() const {
    // Joins the base role's fields with the ant's own. The quoted names are the keys for the
    // template, so renaming a member does not call for changing them.
    static const engine::FieldList f{baseRoleScript::baseFieldList(),
                                     {engine::field("rootObject", &playerScript::rootObject),
                                      engine::field("baseBodyObject", &playerScript::baseBodyObject),
                                      engine::field("originMainBody", &playerScript::originMainBody),
                                      engine::field("skinMainBody", &playerScript::skinMainBody),
                                      engine::field("dressBody", &playerScript::dressBody),
                                      engine::field("noMoneyTipObject", &playerScript::noMoneyTipObject),
                                      engine::field("effAdBigger", &playerScript::effAdBigger),
                                      engine::field("effAdSpeedUp", &playerScript::effAdSpeedUp)}};
    return &f;
}
