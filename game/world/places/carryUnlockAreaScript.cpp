/*
 * Runs a building site from locked ground to finished building. Once its preconditions hold, a
 * guide reveals the sign; the main ant standing still, or another role handed in, then becomes a
 * digger with its own progress ring. Each full ring moves one block onto the role and books one
 * unit of cost, and the cycle repeats until the role is full or nothing is left. The unlock
 * message ends all digging, shrinks the site and loads the building, which takes over the site's
 * pose and marks. Diggers are kept by unique role id, and rings and callbacks go through that id.
 */
#include "game/world/places/carryUnlockAreaScript.h"

#include <set>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/ProgressObjectScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/needMoneyContainerScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(carryUnlockAreaScript);

namespace {
using D = MavEventDispatcher;

// Role ids already warned about, so a role without a dig value is logged once and not at each
// attempt, until the statics are reset.
std::set<int32_t>& loggedNoValue() {
    static std::set<int32_t> s;
    return s;
}
const bool kReset = engine::StaticReset::add("carryUnlockAreaScript", [] { carryUnlockAreaScript::resetStatics(); });

const bool kDescribed = [] {
    engine::WorldDump::describe<carryUnlockAreaScript>([](const carryUnlockAreaScript& a) {
        std::string out = "building=" + std::to_string(a.buildingId) + " left=" + std::to_string(a.blocksLeft()) +
                          " diggable=" + (a.isUnlockedBuildingCarry() ? "yes" : "no") +
                          " diggers=" + std::to_string(a.digAssistantDataDict.size());
        // Ring progress is cut to four characters, so 0.5 is printed as 0.50.
        for (const auto& [uId, d] : a.digAssistantDataDict)
            if (const ProgressObjectScript* ring = d.scriptProgress.get())
                out += " ring" + std::to_string(uId) + "=" + std::to_string(ring->Progress()).substr(0, 4);
        return out;
    });
    return true;
}();

void restartParticles(engine::GameObject* obj) {
    // Rewinding to time 0 before playing makes the effect start from its beginning instead of
    // continuing an earlier run.
    if (auto* ps = obj->getComponent<engine::ParticleSystem>()) ps->simulate(0, true, true), ps->play(true);
}
}  // namespace

void carryUnlockAreaScript::resetStatics() { loggedNoValue().clear(); }

const engine::FieldList* carryUnlockAreaScript::templateFields() const {
    (void)kReset, (void)kDescribed;
    static const engine::FieldList f{
        engine::field("buildingId", &carryUnlockAreaScript::buildingId),
        engine::field("bCameraGuide", &carryUnlockAreaScript::bCameraGuide),
        engine::field("tempalteDigProgressObject", &carryUnlockAreaScript::tempalteDigProgressObject),
        engine::field("progressHolder", &carryUnlockAreaScript::progressHolder),
        engine::field("digEffObject", &carryUnlockAreaScript::digEffObject),
        engine::field("antTypeSloganObject", &carryUnlockAreaScript::antTypeSloganObject)};
    return &f;
}

void carryUnlockAreaScript::awake() {
    unlockMoneyNumberScript = engine::Ref<CustomNumberScript>(gameObject()->getComponentInChildren<CustomNumberScript>(true));
    // The world position is recorded before anything can move the area.
    originPos = transform().position();
}

void carryUnlockAreaScript::start() {
    buildingData = db::get_building_db(std::to_string(buildingId));
    if (!buildingData) {
        engine::Log::warning(NO_ROW_LOG);
        return;
    }
    // An already unlocked site goes straight to its building and registers no events, since there
    // is nothing left to guide or dig.
    if (mgrBuilding::isUnlockedBuildingId(buildingId)) {
        showBuilding();
        return;
    }
    // The conditions may already hold at start, so the guide is tried at once; the events
    // registered below try it again when a stage guide completes or another building is unlocked.
    guideUnlockCarry();
    updateShowCount();
    D::RegisterEvent<std::string>(BASE_MSG::MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE, this,
                                  [this](const std::string& id) { onUnlockCameraGuide(id); });
    D::RegisterEvent<std::string>(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this,
                                  [this](const std::string& id) { onUnlockNewBuilding(id); });
    D::RegisterEvent(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE, this, [this] { guideUnlockCarry(); });
}

// ---- state ----

bool carryUnlockAreaScript::isUnlockedBuildingCarry() const {
    // buildingData is empty until start has run, so the row is looked up directly when this is
    // asked earlier.
    const db_d::building_db* row = buildingData ? buildingData : db::get_building_db(std::to_string(buildingId));
    if (!row || mgrBuilding::isUnlockedBuildingId(buildingId)) return false;
    if (!mgrGame::isCompletedStageGuideId(row->preUnlockStageGuideId)) return false;
    // All listed buildings must be unlocked; a row without a list adds no condition.
    for (int32_t pre : row->preUnlockBuildingIdArr.value_or(std::vector<int32_t>{}))
        if (!mgrBuilding::isUnlockedBuildingId(pre)) return false;
    return true;
}

int32_t carryUnlockAreaScript::blocksLeft() const {
    const db_d::building_db* row = buildingData ? buildingData : db::get_building_db(std::to_string(buildingId));
    if (!row) return 0;
    // With a cost of 50 and 20 already booked, 30 blocks are left; booking more than the cost
    // gives 0, not a negative count.
    return std::max(row->costMoney - mgrBuilding::getUnlockBuildingCostedMoney(buildingId), 0);
}

void carryUnlockAreaScript::updateShowCount() {
    if (CustomNumberScript* n = unlockMoneyNumberScript.get()) n->setNumberValue(Tools::formatNumber(blocksLeft()));
    if (auto* price = gameObject()->getComponentInChildren<needMoneyContainerScript>(true)) price->adaptUi();
}

// ---- the first-time guide ----

engine::Vector3 carryUnlockAreaScript::cameraTarget() const {
    // The camera looks at the first building mark, where there is one, and otherwise at the area
    // itself.
    engine::GameObject* holder = gameObject()->childByName(BUILDING_HOLDER_NAME);
    if (holder && holder->childCount() > 0) return holder->child(0)->transform().position();
    return transform().position();
}

void carryUnlockAreaScript::guideUnlockCarry() {
    // Once a camera guide has been started, later events must not get past this point: the site is
    // already marked as guided, so they would show the sign before the camera step does.
    if (bGuideUnlockCarry) return;
    engine::GameObject* sign = gameObject()->findInDescendants(SIGN_NAME);
    bool shown = false;
    if (isUnlockedBuildingCarry()) {
        // A site guided earlier just shows its sign, with no camera move and no completion step.
        if (mgrBuilding::isGuideUnlockedBuildingCarry(buildingId)) {
            shown = true;
        } else {
            // The mark is written before the guide plays, so the guide is not started a second
            // time for this building.
            mgrBuilding::markGuidedUnlockedBuildingCarry(buildingId);
            if (bCameraGuide) {
                bGuideUnlockCarry = true;
                engine::Ref<carryUnlockAreaScript> self(this);
                engine::Ref<engine::GameObject> signRef(sign);
                mgrGame::addFollowBuildingCameraMove(
                    buildingId, cameraTarget(),
                    [signRef] {
                        engine::GameObject* s = signRef.get();
                        if (!s) return;
                        s->setActive(true);
                        // The sign starts with no width or depth but full height, then bounces out
                        // to its normal size.
                        s->transform().setLocalScale({0, 1, 0});
                        tween::scale(s->transform(), engine::Vector3{1, 1, 1}, SIGN_POP_DUR)->setEase(tween::Ease::OutBounce);
                    },
                    nullptr,
                    [self] {
                        if (auto* s = self.get()) s->completeGuide();
                    });
                return;
            }
            // Without a camera guide the sign appears at once and the completion step runs
            // directly.
            if (sign) sign->setActive(true);
            completeGuide();
            return;
        }
    }
    // Reached when the site is not diggable yet, which hides the sign, or was guided before, which
    // shows it; the state is changed only if it differs.
    if (sign && sign->activeSelf() != shown) sign->setActive(shown);
}

void carryUnlockAreaScript::completeGuide() {
    // A missing item manager counts as an amount of 0, so the dialogs below would still open.
    auto amount = [](const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; };
    if (buildingId == 8009 && amount(ITEM_ID::HOLER_OPEN_SIGN_UI_COUNT) == 0) Director::openPanelByQuene<PanelSign>();
    if (buildingId == 8008 && amount(ITEM_ID::HOLER_OPEN_MAKE_SPEED_UI_COUNT) == 0)
        Director::openPanelByQuene<PanelMainRoleSpeedUpDialog>();
    if (buildingId == 8007 && amount(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT) == 0)
        Director::openPanelByQuene<PanelAntSupportDialog>(std::any(mgrGame::genGrandfatherAdReward(1)));
    // The message goes out for any building id, whether or not one of the dialogs above was
    // queued.
    D::DispatchEvent(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED);
}

// ---- the main ant entering and leaving ----

void carryUnlockAreaScript::onTriggerEnter(engine::Collider& other) {
    if (!isUnlockedBuildingCarry()) return;
    auto* player = other.gameObject()->getComponent<playerScript>();
    if (!player) return;
    hitedScriptPlayer = engine::Ref<playerScript>(player);
    stopStandingCheck();  // never two checks
    // The timer callback holds a Ref, because the area may be gone when it fires.
    engine::Ref<carryUnlockAreaScript> self(this);
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float) {
            carryUnlockAreaScript* s = self.get();
            // While the stick is held the check keeps polling; the first tick with the stick
            // released ends it and starts the dig, so walking through the area digs nothing.
            if (!s || JoyStick::activeDir) return;
            s->stopStandingCheck();
            if (playerScript* p = s->hitedScriptPlayer.get()) s->addWaitDigAssistant(p);
        },
        {}, STANDING_CHECK_MS, 0, false);
}

void carryUnlockAreaScript::onTriggerExit(engine::Collider& other) {
    if (!isUnlockedBuildingCarry()) return;
    auto* player = other.gameObject()->getComponent<playerScript>();
    if (!player) return;
    stopStandingCheck();
    hitedScriptPlayer.reset();
    // Leaving also cancels a ring that is partly filled; its progress is lost, since a block is
    // booked only when the ring is full.
    removeDigingRole(player);
}

void carryUnlockAreaScript::stopStandingCheck() {
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    // The id is cleared after stopping, so calling this again without a running timer does
    // nothing.
    currTimerUid.clear();
}

// ---- digging ----

void carryUnlockAreaScript::addWaitDigAssistant(baseRoleScript* role) {
    // A role with full hands is refused, and so is one already digging, which keeps it to one ring
    // and one entry.
    if (!role || role->isMaxCarryed() || digAssistantDataDict.count(role->currUniqueId)) return;
    ProgressObjectScript* tmpl = tempalteDigProgressObject.get();
    engine::GameObject* holder = progressHolder.get();
    if (!tmpl || !holder) return;
    engine::GameObject* ringObj = engine::instantiate(*tmpl->gameObject(), holder);
    ringObj->transform().setLocalRotation(engine::Quaternion::identity());
    ringObj->setActive(true);
    auto* ring = ringObj->getComponent<ProgressObjectScript>();
    ring->uId = role->currUniqueId;
    DigDataStruct data;
    data.uId = role->currUniqueId;
    data.scirptAssistant = engine::Ref<baseRoleScript>(role);
    data.scriptProgress = engine::Ref<ProgressObjectScript>(ring);
    digAssistantDataDict[data.uId] = data;
    // The rings are laid out before the first cycle starts, because that cycle may release the
    // digger again at once when its dig value is 0.
    layoutRings();
    tryProgressOnce(data.uId);
}

void carryUnlockAreaScript::layoutRings() {
    engine::GameObject* holder = progressHolder.get();
    if (!holder) return;
    int index = 0;
    for (int i = 0; i < holder->childCount(); ++i) {
        engine::GameObject* c = holder->child(i);
        // Inactive children and children without a progress script take no slot, so three active
        // rings sit at 0, 1 and 2 times RING_GAP without holes.
        if (!c->activeSelf() || !c->getComponent<ProgressObjectScript>()) continue;
        c->transform().setLocalPosition({static_cast<float>(index++) * RING_GAP, 0, 0});
    }
}

// Starts one ring cycle for a digger. onRingFull calls it again after each block, and a digger
// released in between is no longer found, which ends the chain.
void carryUnlockAreaScript::tryProgressOnce(int32_t uId) {
    auto it = digAssistantDataDict.find(uId);
    if (it == digAssistantDataDict.end()) return;
    baseRoleScript* role = it->second.scirptAssistant.get();
    ProgressObjectScript* ring = it->second.scriptProgress.get();
    // The role or its ring can vanish while the entry remains; releasing by id cleans up what is
    // left.
    if (!role || !ring) {
        releaseDigger(uId);
        return;
    }
    role->playDig();
    ring->setProgress(0);
    const auto* level = role->levelData();
    // The level's dig attack is scaled by the role's ratio; if either row is missing the value is
    // 0 and the digger is released below. With an attack of 4 and a ratio of 0.5 the value is 2.
    float value = (level ? level->propertyDigAttack : 0) * (role->roleData ? role->roleData->propertyRatio : 0);
    if (role->roleType == ROLE_TYPE::DIG_ANT) {
        // The game speed-up multiplies only the value of dig ants; other roles play the dig sound
        // instead.
        if (mgrGame::getGameSpeedUpLeftTime() > 0) value *= DIG_ANT_SPEED_UP;
    } else {
        mgrSound::playSoundById(SOUND_DIG);
    }
    // Research is applied last, so it works on the value after the speed-up, and the check below
    // sees the final result.
    value = mgrResearch::adaptResearchedValue(RESEARCH_DIG, value);
    // This also protects the division that sets the ring's duration.
    if (value <= 0) {
        if (loggedNoValue().insert(role->roleId()).second)
            engine::Log::warning("carryUnlockAreaScript: dig value " + std::to_string(value) + " of role " +
                                 std::to_string(role->roleId()) + ", the digger is released");
        // The role is set to idle before its release, so that completeCurrentAreaDig has the last
        // word on what it does next.
        role->playIdle();
        removeDigingRole(role);
        return;
    }
    engine::Ref<carryUnlockAreaScript> self(this);
    // The duration is the inverse of the dig value: 2 gives 500 and 4 gives 250, so doubling the
    // value halves the time per block.
    ring->tweenToProgress(
        1,
        [self, uId] {
            if (auto* s = self.get()) s->onRingFull(uId);
        },
        1000 / value);
    // All diggers share one effect; it is restarted only when it was off, so a further digger does
    // not interrupt it.
    if (engine::GameObject* eff = digEffObject.get(); eff && !eff->activeSelf()) {
        eff->setActive(true);
        restartParticles(eff);
    }
}

void carryUnlockAreaScript::onRingFull(int32_t uId) {
    auto it = digAssistantDataDict.find(uId);
    if (it == digAssistantDataDict.end()) return;
    baseRoleScript* role = it->second.scirptAssistant.get();
    if (!role) {
        releaseDigger(uId);
        return;
    }
    // Digging ends when no block could be handed over, and also when this block filled the role's
    // hands, so a full role never starts another ring.
    if (!digOneBlock(role) || role->isMaxCarryed()) {
        role->playIdle();
        removeDigingRole(role);
        return;
    }
    tryProgressOnce(uId);
}

bool carryUnlockAreaScript::digOneBlock(baseRoleScript* role) {
    // Several diggers can finish rings for the same last block; whoever comes after it is booked
    // gets nothing.
    if (blocksLeft() <= 0) return false;
    engine::GameObject* block = mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_BLOCK, gameObject());
    role->tryDoHitCarryObject(block);
    // Whether the role accepted the block is read from its carried list. A refused block is
    // destroyed and no cost is booked for it.
    const bool joined = std::any_of(role->carryedGameObjestList.begin(), role->carryedGameObjestList.end(),
                                    [block](const engine::Ref<engine::GameObject>& r) { return r.get() == block; });
    if (!joined) {
        engine::destroy(block);
        return false;
    }
    if (!mgrBuilding::addUnlockBuildingCostedMoney(buildingId, 1)) return false;
    updateShowCount();
    return true;
}

void carryUnlockAreaScript::removeDigingRole(baseRoleScript* role) {
    if (!role) return;
    // A role that is not digging here is ignored, so callers need not check first.
    if (!digAssistantDataDict.count(role->currUniqueId)) return;
    releaseDigger(role->currUniqueId);
}

// The single way out for a digger: it drops the entry, removes the ring, informs the role and
// closes the gap in the row. It works by id so that it still succeeds when the role no longer
// exists.
void carryUnlockAreaScript::releaseDigger(int32_t uId) {
    auto it = digAssistantDataDict.find(uId);
    if (it == digAssistantDataDict.end()) return;
    // The data is copied and the entry erased before the role is told, so a second release of the
    // same id from within that call finds nothing to do.
    DigDataStruct data = it->second;
    digAssistantDataDict.erase(it);
    if (ProgressObjectScript* ring = data.scriptProgress.get()) {
        // The tween is stopped first, so a ring being removed cannot still report that it is full.
        ring->stopTweenProgress();
        ring->gameObject()->setActive(false);
        // The ring leaves the holder before destruction, so the layout below does not count it,
        // whenever the destruction takes effect.
        ring->transform().setParent(nullptr, false);
        engine::destroy(ring->gameObject());
    }
    // The role is told whether blocks remain, so it can tell an interrupted dig from a finished
    // site.
    if (baseRoleScript* role = data.scirptAssistant.get()) role->completeCurrentAreaDig(blocksLeft() > 0);
    layoutRings();
    // The shared effect goes off with the last digger.
    if (digAssistantDataDict.empty())
        if (engine::GameObject* eff = digEffObject.get()) eff->setActive(false);
}

// ---- unlocking ----

void carryUnlockAreaScript::onUnlockCameraGuide(const std::string& id) {
    // The extra camera move is made only for this site's own building, and only if that building
    // has a guard.
    if (id != std::to_string(buildingId) || !buildingData || buildingData->goldGuardId <= 0) return;
    mgrGame::addFollowBuildingCameraMove(buildingId, cameraTarget(), nullptr, nullptr, nullptr);
}

void carryUnlockAreaScript::onUnlockNewBuilding(const std::string& id) {
    if (id != std::to_string(buildingId)) {
        // Another building's unlock may have been the last precondition of this one, so the guide
        // is tried again.
        guideUnlockCarry();
        return;
    }
    shrinkAndShowBuilding();
}

void carryUnlockAreaScript::shrinkAndShowBuilding() {
    stopStandingCheck();
    // The ids are collected first because releaseDigger erases from the map, which would break a
    // direct loop over it.
    std::vector<int32_t> ids;
    for (const auto& [uId, d] : digAssistantDataDict) ids.push_back(uId);
    for (int32_t uId : ids) releaseDigger(uId);
    // With its colliders off, the area cannot be entered for a new dig while it shrinks.
    for (auto* c : gameObject()->getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
    engine::GameObject* container = gameObject()->findInDescendants(CONTAINER_NAME);
    if (!container) {
        showBuilding();
        return;
    }
    engine::Ref<carryUnlockAreaScript> self(this);
    engine::Ref<engine::GameObject> box(container);
    tween::scale(container->transform(), 0.0f, SHRINK_DUR)->onComplete([self, box] {
        // The container is hidden before its scale is restored, so the full size does not flash up
        // at the end of the shrink.
        if (engine::GameObject* b = box.get()) {
            b->setActive(false);
            b->transform().setLocalScale({1, 1, 1});
        }
        // The building is requested after the shrink has finished, so it does not appear inside
        // the closing site.
        if (auto* s = self.get()) s->showBuilding();
    });
}

void carryUnlockAreaScript::showBuilding() {
    // Both start and the unlock message can lead here; the flag lets the building be loaded once.
    if (bStartLoadingBuildingObject) return;
    bStartLoadingBuildingObject = true;
    const db_d::building_db* row = buildingData;
    const std::string prefab = row ? row->prefab.value_or("") : std::string();
    // A row without a prefab has no model to place, so the site just plays the sound and hides.
    if (prefab.empty()) {
        mgrSound::playSoundById(SOUND_SHOW);
        gameObject()->setActive(false);
        return;
    }
    engine::Ref<carryUnlockAreaScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        prefab,
        [self, prefab](std::shared_ptr<engine::PrefabAsset> asset) {
            carryUnlockAreaScript* s = self.get();
            if (!s) return;
            if (!asset) {
                engine::Log::error("carryUnlockAreaScript: building template " + prefab + " could not be loaded");
                return;
            }
            mgrSound::playSoundById(SOUND_SHOW);
            // The building is made a sibling of the area, not its child, so hiding the area at the
            // end does not hide the building.
            engine::GameObject* parent = s->gameObject()->parent();
            s->placeBuilding(engine::instantiate(asset->root, parent));
        },
        row->downloadPriority);
}

void carryUnlockAreaScript::placeBuilding(engine::GameObject* copy) {
    engine::Vector3 pos = transform().position();
    // The anchor's local offset is subtracted from the area's position: an area at (10, 0, 5) with
    // an anchor at (1, 0, 0) puts the copy at (9, 0, 5).
    if (engine::GameObject* anchor = copy->childByName(COPY_ANCHOR_NAME)) pos = pos - anchor->transform().localPosition();
    copy->transform().setPosition(pos);
    copy->transform().setRotation(transform().rotation());
    if (auto* building = copy->getComponent<baseBuildingScript>()) {
        // The area is linked before the id is set, because a building that reacts to its id may
        // need the marks; the gold mine reads them through this link.
        building->scriptUnlockArea = engine::Ref<carryUnlockAreaScript>(this);
        building->setBuildingId(buildingId);
    }
    if (engine::GameObject* holder = gameObject()->childByName(BUILDING_HOLDER_NAME)) {
        for (auto* hole : copy->getComponentsInChildren<eggDropHoleScript>(true)) {
            // An egg hole whose index has no mark keeps the pose from its template.
            if (hole->eggIndex < 0 || hole->eggIndex >= holder->childCount()) continue;
            engine::Transform& mark = holder->child(hole->eggIndex)->transform();
            hole->transform().setPosition(mark.position());
            hole->transform().setRotation(mark.rotation());
        }
    }
    // A visible slogan moves over to the building, since it would otherwise disappear with the
    // area.
    if (engine::GameObject* slogan = antTypeSloganObject.get(); slogan && slogan->activeSelf())
        slogan->transform().setParent(&copy->transform(), true);
    // The area is deactivated, not destroyed, because the building keeps its link and the mine's
    // trees and guard may look up their marks here later.
    gameObject()->setActive(false);
}
