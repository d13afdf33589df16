/*
 * Takes eggs and meat from ants standing in one egg slot of an incubator building and keeps that
 * slot's markers and egg count in step. Trigger entries and exits record who is inside and start
 * or stop a timer; each tick may send one carried object into the hole. A slot that has not
 * hatched takes eggs from the main ant until enough have gone in and incubation starts, while a
 * hatched slot takes meat for its own tired ant. Slot progress lives in mgrIncubateBuilding and is
 * asked for afresh, so the code here holds just presence, the feed claim and the drop in flight.
 */
#include "game/world/places/eggDropHoleScript.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "game/ui/dialogs/PanelIncubatingDialogContext.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/DropJump.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(eggDropHoleScript);

namespace {

carryFoodObjectScript* foodOf(engine::GameObject* go) {
    return go ? go->getComponent<carryFoodObjectScript>() : nullptr;
}

const bool kDescribed = [] {
    // One dump line reads like "slot=1 state=locked eggs=3 main=in own=out claim=0". Closed is
    // tested first, so a closed slot that has not hatched either is shown as closed.
    engine::WorldDump::describe<eggDropHoleScript>([](const eggDropHoleScript& c) {
        // The state reads look the building up once; nothing else changes.
        auto& h = const_cast<eggDropHoleScript&>(c);
        const char* state = h.isClosed() ? "closed" : h.isIncubating() ? "incubating" : h.isHatched() ? "hatched" : "locked";
        return std::string("slot=") + std::to_string(h.eggIndex) + " state=" + state +
               " eggs=" + std::to_string(mgrIncubateBuilding::getDropedEgg(h.buildingIdText(), h.eggIndex)) +
               " main=" + (h.hitedPlayerScript ? "in" : "out") + " own=" + (h.scriptAssistant ? "in" : "out") +
               " claim=" + std::to_string(h.feedClaimUniqueId());
    });
    return true;
}();
}  // namespace

// ---- lifecycle ----

void eggDropHoleScript::awake() {
    (void)kDescribed;
    findBuilding();
}

// The building must be found before the super ant's role, which is read from the building's row.
// The messages' payload is ignored, so the markers are worked out again whichever slot or research
// item changed.
void eggDropHoleScript::start() {
    bInited = true;
    findBuilding();
    lookUpSuperAntRole();
    using D = MavEventDispatcher;
    for (const char* msg : {BASE_MSG::MSG_RESEARCH_LAYER_CHANGED, BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED,
                            BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED})
        D::RegisterEvent(msg, this, [this](const std::any&) { adaptHoleUi(); });
    adaptHoleUi();
    updateIncubateEggCount();
}

// An enable that comes before start() does nothing, because start() writes the count itself; later
// enables refresh a count that may have changed meanwhile.
void eggDropHoleScript::onEnable() {
    if (bInited) updateIncubateEggCount();
}

void eggDropHoleScript::findBuilding() {
    if (!buildingScript)
        buildingScript = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
}

// Clears the old role first, so a plain hole, a missing building or row, or a super ant id of 0 or
// less all leave it null.
void eggDropHoleScript::lookUpSuperAntRole() {
    superAntRoleData = nullptr;
    baseBuildingScript* b = buildingScript.get();
    if (!bSuper || !b || !b->buildingData || b->buildingData->incubateSuperAntId <= 0) return;
    superAntRoleData = db::get_role_db(std::to_string(b->buildingData->incubateSuperAntId));
}

// Retries the parent lookup while no building is held, and gives 0 when there is none.
int32_t eggDropHoleScript::buildingId() {
    findBuilding();
    return buildingScript ? buildingScript->getBuildingId() : 0;
}

// Returns a reference to the cached text, rebuilt when the id changes. The empty test covers the
// first call, when the stored number could already equal the id.
const std::string& eggDropHoleScript::buildingIdText() {
    const int32_t id = buildingId();
    if (idText_.empty() || id != idTextOf_) {
        idTextOf_ = id;
        idText_ = std::to_string(id);
    }
    return idText_;
}

// ---- slot state ----

bool eggDropHoleScript::isClosed() {
    // Only super holes can be closed. While the role is unknown the hole counts as open and the
    // lookup is repeated on the next call; once known, a fight or dig ant needs its own research
    // value to reach 1.
    if (!bSuper) return false;
    if (!superAntRoleData) lookUpSuperAntRole();
    if (!superAntRoleData) return false;
    const int32_t type = superAntRoleData->roleType;
    if (type == ROLE_TYPE::FIGHT_ANT) return mgrResearch::adaptResearchedValue(SUPER_FIGHT_ANT_RESEARCH, 0) < 1;
    if (type == ROLE_TYPE::DIG_ANT) return mgrResearch::adaptResearchedValue(SUPER_DIG_ANT_RESEARCH, 0) < 1;
    return false;
}

bool eggDropHoleScript::isIncubating() { return mgrIncubateBuilding::isBuildingAntIndex(buildingIdText(), eggIndex); }

bool eggDropHoleScript::isHatched() { return mgrIncubateBuilding::isUnlockedAntIndex(buildingIdText(), eggIndex); }

// Says nothing about being closed: a super hole can be closed and locked at once, so callers test
// isClosed() separately.
bool eggDropHoleScript::isLocked() { return !isIncubating() && !isHatched(); }

// True only while the hole's own ant is registered inside it; an ant with no hp left that stands
// elsewhere does not count.
bool eggDropHoleScript::isAntTiredWaittingMeat() {
    baseAssistantPlayerScript* own = scriptAssistant.get();
    return own && own->currHp() <= 0;
}

// Until every stage guide is done, only the first incubator's holes accept drops.
bool eggDropHoleScript::isWorkingHole() {
    return mgrGame::isAllStageGuideCompleted() || buildingIdText() == FIRST_INCUBATOR_ID;
}

// ---- feed-ant claims ----

int32_t eggDropHoleScript::feedClaimUniqueId() {
    // A claim lapses by itself when its ant is gone: the id is still set but the handle is empty,
    // so the read resets it to 0, meaning no claim.
    if (feedHelperAssistantUniqueId != 0 && !feedHelperAssistant) feedHelperAssistantUniqueId = 0;
    return feedHelperAssistantUniqueId;
}

// A new claim replaces an earlier one without a check; callers that must respect it ask
// feedClaimUniqueId() first.
void eggDropHoleScript::claimByFeedAnt(baseAssistantPlayerScript* ant) {
    if (!ant) return;
    feedHelperAssistant = engine::Ref<baseAssistantPlayerScript>(ant);
    feedHelperAssistantUniqueId = ant->currUniqueId;
}

void eggDropHoleScript::releaseFeedClaim(const baseAssistantPlayerScript* ant) {
    // Only the ant holding the claim can release it, so a late release by a former holder leaves
    // the current claim alone.
    if (!ant || feedHelperAssistant.get() != ant) return;
    feedHelperAssistant.reset();
    feedHelperAssistantUniqueId = 0;
}

// ---- display ----

void eggDropHoleScript::adaptHoleUi() {
    ++adaptHoleUiCount;
    engine::GameObject* go = gameObject();
    if (go->childCount() == 0) return;
    auto marker = [go](int i, bool on) {
        if (i < go->childCount()) go->child(i)->setActive(on);
    };
    // All three markers go off first, so each state below turns on just its own: none when closed,
    // child 2 when incubating, children 0 and 1 when locked, child 0 alone when hatched with a
    // tired ant inside. A hole with fewer children skips the missing ones.
    for (int i = 0; i < 3; ++i) marker(i, false);
    if (isClosed()) return;
    if (isIncubating()) {
        marker(2, true);
        return;
    }
    const bool locked = !isHatched();
    marker(0, locked || isAntTiredWaittingMeat());
    marker(1, locked);
}

void eggDropHoleScript::updateIncubateEggCount() {
    if (!bSuper || buildingId() == 0) return;
    auto* number = gameObject()->getComponentInChildren<CustomNumberScript>(true);
    if (!number) return;
    const std::string id = buildingIdText();
    // The text joins eggs dropped and eggs needed with a G: 3 of 10 gives "3G10".
    number->setNumberValue(Format::format("{0}G{1}", mgrIncubateBuilding::getDropedEgg(id, eggIndex),
                                          mgrIncubateBuilding::getIncubateEggCount(bSuper)));
}

// ---- registration ----

void eggDropHoleScript::innerCollisEnter(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    auto* player = dynamic_cast<playerScript*>(role);
    // Recorded before any state check, because the delayed dialog compares against this handle
    // even though an incubating hole starts no poll.
    if (player) hitedPlayerScript = engine::Ref<playerScript>(player);

    if (!isIncubating()) {
        if (isHatched()) {
            if (auto* ant = dynamic_cast<baseAssistantPlayerScript*>(role)) {
                // The hole's own ant is known by both its birth building and its egg slot. It
                // starts no poll, since it brings nothing; a main ant or feed ant entering does
                // that.
                if (ant->bornBuildingId == buildingId() && ant->bornBuildingEggIndex == eggIndex) {
                    scriptAssistant = engine::Ref<baseAssistantPlayerScript>(ant);
                    adaptHoleUi();
                    return;
                }
                if (ant->roleType != ROLE_TYPE::FEED_ANT) return;
                scriptFeedAssistantList.emplace_back(ant);
            }
        } else if (!hitedPlayerScript) {
            // In a locked hole only the main ant matters, so other roles entering while it is away
            // register nothing.
            return;
        }
        // Handles of ants that are gone are dropped first, so they cannot pass for someone present
        // and start the poll.
        std::erase_if(scriptFeedAssistantList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
        const bool anyone = hitedPlayerScript || scriptAssistant || !scriptFeedAssistantList.empty();
        if (anyone && currTimerUid.empty()) startPoll();
        return;
    }
    if (player) openIncubatingDialogLater(player);
}

void eggDropHoleScript::openIncubatingDialogLater(playerScript* player) {
    engine::Ref<eggDropHoleScript> self(this);
    engine::Ref<playerScript> ant(player);
    player->startWaitActionProgress(INCUBATING_DIALOG_DELAY_MS, [self, ant] {
        eggDropHoleScript* s = self.get();
        // The main ant must still stand in the hole: entering and leaving within one tick
        // opens nothing.
        if (!s || !ant || s->hitedPlayerScript.get() != ant.get() || !s->isIncubating()) return;
        PanelIncubatingDialogContext context;
        context.buildingId = s->buildingIdText();
        context.eggIndex = s->eggIndex;
        Director::openPanelByQuene<PanelIncubatingDialog>(context);
    });
}

void eggDropHoleScript::innerCollisExit(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    auto* player = dynamic_cast<playerScript*>(role);
    // Leaving a hatched hole frees just the matching registration, and a role that was never
    // registered changes nothing. The own ant's exit also refreshes the markers, because the tired
    // marker depends on its being inside.
    if (isHatched()) {
        if (player && hitedPlayerScript.get() == player) {
            hitedPlayerScript.reset();
        } else if (role == static_cast<baseRoleScript*>(scriptAssistant.get())) {
            scriptAssistant.reset();
            adaptHoleUi();
            return;
        } else {
            auto* ant = dynamic_cast<baseAssistantPlayerScript*>(role);
            auto it = std::find_if(scriptFeedAssistantList.begin(), scriptFeedAssistantList.end(),
                                   [ant](const engine::Ref<baseAssistantPlayerScript>& r) { return ant && r.get() == ant; });
            if (it == scriptFeedAssistantList.end()) return;
            scriptFeedAssistantList.erase(it);
        }
        std::erase_if(scriptFeedAssistantList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
        // With the main ant and the own ant both out, the poll lives on only while feed ants
        // remain.
        if (!hitedPlayerScript && !scriptAssistant) {
            bHiting = !scriptFeedAssistantList.empty();
            if (!bHiting) stopPoll();
        }
        return;
    }
    if (!player || hitedPlayerScript.get() != player) return;
    hitedPlayerScript.reset();
    // Leaving during incubation cancels the pending wait and closes the dialog if it has already
    // opened.
    if (isIncubating()) {
        player->stopWaitActionProgress();
        Director::closePanel<PanelIncubatingDialog>();
    }
}

void eggDropHoleScript::startPoll() {
    bHiting = true;
    engine::Ref<eggDropHoleScript> self(this);
    // The period is the frame count at 16 ms a frame: a count of 10 would give 160 ms. The stored
    // id also marks the poll as running, which keeps a second entry from adding another timer.
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float) {
            if (auto* s = self.get()) s->doHitedHandle();
        },
        nullptr, static_cast<int64_t>(HIT_HANDLE_FRAME_COUNT * 0.016 * 1000), 0, true);
}

void eggDropHoleScript::stopPoll() {
    bHiting = false;
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    // The id must be emptied, or the next entry would take the poll for running and start none.
    currTimerUid.clear();
}

// ---- the poll ----

void eggDropHoleScript::onOwnAntFed() {
    // Runs when the meat sets off, not when it lands. Full hp ends the tired state at once, so the
    // following ticks take no more meat, and the claim is freed for the next feeding.
    feedHelperAssistantUniqueId = 0;
    feedHelperAssistant.reset();
    if (auto* own = scriptAssistant.get()) own->fullHp();
    adaptHoleUi();
}

void eggDropHoleScript::doHitedHandle() {
    if (!bHiting || !isWorkingHole() || isClosed() || isIncubating()) return;
    engine::Ref<eggDropHoleScript> self(this);
    auto land = [self](baseRoleScript* role) {
        eggDropHoleScript* s = self.get();
        if (!s) return;
        if (auto* b = s->buildingScript.get()) b->onDropOneEgg(s->eggIndex);
        if (role) mgrGame::repositionCarryObject(role->guandianCarryOb.get());
    };
    playerScript* player = hitedPlayerScript.get();
    // The main ant gives only while the joystick is idle, so walking through the hole costs it
    // nothing.
    const bool playerStands = player && !JoyStick::activeDir;

    if (isHatched()) {
        if (!isAntTiredWaittingMeat()) return;
        // A standing main ant goes first and ends the tick even if it has no meat, so feed ants
        // wait until it moves or leaves.
        if (playerStands) {
            if (tryDoHitDropObject(player, land) != 0) onOwnAntFed();
            return;
        }
        const int32_t claim = feedClaimUniqueId();
        const auto ants = scriptFeedAssistantList;  // a drop may change the list
        for (const auto& ref : ants) {
            baseAssistantPlayerScript* ant = ref.get();
            // With a claim of 7 and ants 5 and 7 in the list, 5 is skipped and 7 delivers; with a
            // claim of 0 the first ant carrying meat does.
            if (!ant || (claim != 0 && claim != ant->currUniqueId)) continue;
            if (tryDoHitDropObject(ant, land) != 0) {
                onOwnAntFed();
                return;
            }
        }
        return;
    }
    if (!playerStands || tryDoHitDropObject(player, land) == 0) return;
    const std::string id = buildingIdText();
    // The egg is counted as it leaves the ant, before the test, so with 10 needed and 9 in, this
    // one starts incubation. From then on the guard at the top stops further drops, even while
    // this egg is still in the air.
    mgrIncubateBuilding::addDropedEgg(id, eggIndex, 1);
    if (mgrIncubateBuilding::isEnoughEggUnlockAntIndex(id, eggIndex, bSuper)) {
        mgrIncubateBuilding::markBuildingStartBuildAntIndex(id, eggIndex);
        adaptHoleUi();
    }
    updateIncubateEggCount();
}

// ---- drops ----

bool eggDropHoleScript::filterValidDropObject(engine::GameObject* go) {
    auto* food = foodOf(go);
    if (!food) return false;
    // The wanted food follows the slot's state at the moment of the drop: meat once hatched, eggs
    // before.
    return food->getFoodId() == (isHatched() ? mgrGame::FOOD_ID_MEAT : mgrGame::FOOD_ID_EGG);
}

int32_t eggDropHoleScript::tryDoHitDropObject(baseRoleScript* scriptRole, EffectCompleteAction effCompleteAction) {
    // One object flies at a time; while it does, the result is 0, which callers read as nothing
    // dropped.
    if (bDroping || !scriptRole) return 0;
    auto& list = scriptRole->carryedGameObjestList;
    engine::GameObject* go = nullptr;
    // Searches from the end of the list, so the last suitable object goes first. With egg, meat,
    // egg carried to a hatched hole, index 2 is passed over, index 1 goes, and two eggs stay.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        engine::GameObject* candidate = list[i].get();
        if (!candidate || !filterValidDropObject(candidate)) continue;
        go = candidate;
        list.erase(list.begin() + i);
        break;
    }
    if (!go) return 0;
    bDroping = true;
    auto* food = foodOf(go);
    const int32_t foodId = food ? food->getFoodId() : 0;
    if (food) food->bIdle = false;
    go->transform().setParent(&gameObject()->transform(), true);

    // The role, the hole or the object may be gone before the jump ends, so the callback holds
    // handles and tests each one. The action runs even when the role is gone and then gets null,
    // which it must accept.
    engine::Ref<eggDropHoleScript> self(this);
    engine::Ref<baseRoleScript> role(scriptRole);
    engine::Ref<engine::GameObject> object(go);
    auto seq = dropjump::start(*go, engine::Vector3::zero());
    seq->onComplete([self, role, object, action = std::move(effCompleteAction)] {
        baseRoleScript* r = role.get();
        if (r) r->checkShowFullFlag(false);
        if (engine::GameObject* o = object.get()) {
            if (auto* f = foodOf(o)) f->bIdle = true;
            engine::destroy(o);
        }
        if (r) mgrGame::repositionCarryObject(r->guandianCarryOb.get());
        if (action) action(r);
        // Cleared last, so a drop attempted from within the action is still refused.
        if (auto* s = self.get()) s->bDroping = false;
    });
    dropjump::announceMainRoleDrop(*scriptRole, foodId);
    return foodId;
}

const engine::FieldList* eggDropHoleScript::templateFields() const {
    // The slot number and the super flag come from the template; presence, claim and poll state
    // are built up at run time.
    static const engine::FieldList f{engine::field("eggIndex", &eggDropHoleScript::eggIndex),
                                     engine::field("bSuper", &eggDropHoleScript::bSuper)};
    return &f;
}
