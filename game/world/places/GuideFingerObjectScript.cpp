/*
 * Leads the player through the rows of the stage guide table, one at a time, with a bobbing arrow
 * and start and complete events. Once the map resources are adapted, a timer calls onTick(), which
 * either tests the running row with checkComplete() or finds the next one and hands it to
 * startGuide(). bGuiding tells these two states apart, while the current row id and the completed
 * rows are kept by mgrGame. Drop and kill events only raise counters, which checkComplete() reads
 * on a later tick.
 */
#include "game/world/places/GuideFingerObjectScript.h"

#include <cstdint>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/guideStepScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(GuideFingerObjectScript);

namespace {
using D = MavEventDispatcher;
// Low and high point of the bob in local units and the seconds for each half, so a full up and
// down takes 1 s.
constexpr float kBobLow = 0.2f, kBobHigh = 0.4f, kBobHalf = 0.5f;

// The initializer runs once at static initialization and registers the state text for the world
// dump; the bool exists only to trigger it.
const bool kDescribed = [] {
    engine::WorldDump::describe<GuideFingerObjectScript>([](const GuideFingerObjectScript& g) {
        return "row=" + std::to_string(mgrGame::getCurrStageGuidingId()) + (g.bGuiding ? " running" : " between") +
               (g.bCompleteAllGuide ? " ended" : "") + " markers=" + std::to_string(g.guideScriptStepArr.size());
    });
    return true;
}();

const db_d::stage_guide_db* rowOf(int32_t id) { return db::get_stage_guide_db(std::to_string(id)); }

// [id, n] of a condition column; nullopt when there is no condition.
std::optional<std::pair<int32_t, int32_t>> pairOf(const db_d::IntList& list) {
    // A 0 in either place means no condition: {0, 5} and {7, 0} give nullopt, {7, 3} asks for 3 of
    // id 7. Entries after the second are ignored.
    if (!list || list->size() < 2 || (*list)[0] == 0 || (*list)[1] == 0) return std::nullopt;
    return std::make_pair((*list)[0], (*list)[1]);
}

int32_t countIn(const std::map<std::string, int32_t>& dict, int32_t id) {
    auto it = dict.find(std::to_string(id));
    return it == dict.end() ? 0 : it->second;
}

playerScript* mainAnt() {
    stageBase* s = mgrGame::currStageBase.get();
    return s ? s->mainRoleScript.get() : nullptr;
}

// Without an mItem instance the amount is 0, so a condition with a positive need stays unmet
// instead of failing on a null pointer.
int64_t itemAmount(const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id, true) : 0; }

// The food id text of a food event: a whole number or decimal text; nullopt for others.
std::optional<std::string> foodIdText(const std::any& e) {
    // Accepts digits with one optional leading minus: "12" and "-3" pass, while "", "-" and "1a"
    // give nullopt. The text itself becomes the counter key.
    if (const auto* s = std::any_cast<std::string>(&e)) {
        const std::string& t = *s;
        const size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
        if (t.size() > start && t.find_first_not_of("0123456789", start) == std::string::npos) return t;
        return std::nullopt;
    }
    // Numbers become the same decimal text, so a drop sent as 12 and one sent as "12" raise the
    // same counter.
    if (const auto* i = std::any_cast<int32_t>(&e)) return std::to_string(*i);
    if (const auto* l = std::any_cast<int64_t>(&e)) return std::to_string(*l);
    return std::nullopt;
}
}  // namespace

const engine::FieldList* GuideFingerObjectScript::templateFields() const {
    (void)kDescribed;
    static const engine::FieldList f{
        engine::field("guideArrowObject", &GuideFingerObjectScript::guideArrowObject),
        engine::field("guideStepContainerObject", &GuideFingerObjectScript::guideStepContainerObject),
        engine::field("lineArrowGuideObject", &GuideFingerObjectScript::lineArrowGuideObject)};
    return &f;
}

void GuideFingerObjectScript::start() {
    // Kept from before the first move, because placeArrowAt() adds it to each target's height;
    // read later, it would already contain a target.
    if (engine::GameObject* arrow = guideArrowObject.get()) originGuideArrowObjectPosY = arrow->transform().position().y;
    if (engine::GameObject* c = guideStepContainerObject.get()) {
        c->setActive(true);
        for (auto* marker : c->getComponentsInChildren<guideStepScript>(false)) guideScriptStepArr.emplace_back(marker);
    }
    if (engine::GameObject* line = lineArrowGuideObject.get()) line->setActive(true);
    D::RegisterEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, this, [this] { startLoop(); });
    D::RegisterEvent(BASE_MSG::MSG_CANCEL_STAGE_GUIDE, this, [this] { cancel(); });
    D::RegisterEvent(BASE_MSG::MSG_MAIN_ROLE_CARRYED_FOOD, this, [this](const std::any& e) { onFoodEvent(e, false); });
    D::RegisterEvent(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD, this, [this](const std::any& e) { onFoodEvent(e, true); });
    // Kills also count between rows; the counter goes back to 0 only when a row completes.
    D::RegisterEvent(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD, this, [this] { ++killedEnemyCount; });
}

void GuideFingerObjectScript::startLoop() {
    // A repeated start message replaces the running timer, so ticks never come from two loops at
    // once.
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    engine::Ref<GuideFingerObjectScript> self(this);
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float) {
            // The callback reaches the component through a Ref instead of this, so a tick after
            // its destruction does nothing.
            if (auto* s = self.get()) s->onTick();
        },
        {}, TICK_MS, 0, false);
}

void GuideFingerObjectScript::onFoodEvent(const std::any& e, bool dropped) {
    auto id = foodIdText(e);
    if (!id) {
        engine::Log::warning(std::string("GuideFingerObjectScript: food event without a food id (") + e.type().name() + ")");
        return;
    }
    // If a row completes after the second of five drops of one food, dropedFoodDict ends at 3 and
    // historyDropedFoodDict at 5.
    if (dropped) {
        ++dropedFoodDict[*id];
        ++historyDropedFoodDict[*id];
    } else {
        ++carryedFoodDict[*id];
    }
}

void GuideFingerObjectScript::cancel() {
    bGuiding = false;
    if (engine::GameObject* c = guideStepContainerObject.get()) c->setActive(false);
    setArrowShown(false);
    gameObject()->setActive(false);
}

// ---- arrow ----

bool GuideFingerObjectScript::arrowShown() const {
    engine::GameObject* arrow = guideArrowObject.get();
    return arrow && arrow->activeSelf();
}

// Switches the arrow and the line arrow together, since arrowShown() looks at the arrow alone.
void GuideFingerObjectScript::setArrowShown(bool on) {
    if (engine::GameObject* arrow = guideArrowObject.get()) arrow->setActive(on);
    if (engine::GameObject* line = lineArrowGuideObject.get()) line->setActive(on);
}

void GuideFingerObjectScript::killArrowAni() {
    for (auto& seq : arrowAniList)
        if (seq) seq->kill();
    arrowAniList.clear();
}

void GuideFingerObjectScript::startArrowAni() {
    // The bobs loop without end, so those of the previous row must be killed before new ones move
    // the same sprites.
    killArrowAni();
    engine::GameObject* arrow = guideArrowObject.get();
    if (!arrow) return;
    for (int i = 0; i < arrow->childCount(); ++i) {
        engine::GameObject* child = arrow->child(i);
        if (child->childCount() == 0) continue;
        engine::Transform& sprite = child->child(0)->transform();
        // Starting at the low point makes the first rise run from 0.2 to 0.4 and lets each loop
        // begin where the last one ended.
        sprite.setLocalPosition({0, kBobLow, 0});
        auto seq = tween::sequence();
        seq->setTarget(&sprite, child->child(0)->lifeToken());
        seq->append(tween::localMoveY(sprite, kBobHigh, kBobHalf));
        seq->append(tween::localMoveY(sprite, kBobLow, kBobHalf));
        seq->setLoops(-1);
        arrowAniList.push_back(seq);
    }
}

// The height is a sum: a target at 0.5, an offset of 1 and an original arrow height of 0.3 put the
// arrow at 1.8. dz shifts it along world z.
void GuideFingerObjectScript::placeArrowAt(engine::Vector3 target, float offsetY, float dz) {
    if (engine::GameObject* arrow = guideArrowObject.get())
        arrow->transform().setPosition({target.x, target.y + offsetY + originGuideArrowObjectPosY, target.z + dz});
}

guideStepScript* GuideFingerObjectScript::markerOf(int32_t id) const {
    // Destroyed markers are passed over; if two share a stepId, the first one collected wins.
    for (const auto& ref : guideScriptStepArr)
        if (guideStepScript* m = ref.get(); m && m->stepId == id) return m;
    return nullptr;
}

// ---- the chain ----

void GuideFingerObjectScript::onTick() {
    // A running row is only tested here. Even if it completes in this tick, the next row starts on
    // a later one.
    if (bGuiding) {
        if (guideUILastCompleteTime != 0 && Tools::nowSecond() > guideUILastCompleteTime && arrowShown())
            setArrowShown(false);
        checkComplete();
        // Comes after checkComplete(), which may just have shown the arrow: in the first row it is
        // kept off while bPlayerTouchStarted is false. bGuiding is read again because the row may
        // have completed a moment ago.
        if (bGuiding && !mgrGame::bPlayerTouchStarted && mgrGame::getCurrStageGuidingId() == FIRST_ROW)
            setArrowShown(false);
        return;
    }
    int32_t id = mgrGame::getCurrStageGuidingId();
    // Id 0 means that no row is current. Either the whole guide is done, and the timer, the bobs
    // and the object are shut down, or the chain begins at FIRST_ROW.
    if (id == 0) {
        if (bCompleteAllGuide) return;
        if (mgrGame::isAllStageGuideCompleted()) {
            bCompleteAllGuide = true;
            killArrowAni();
            setArrowShown(false);
            if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
            currTimerUid.clear();
            gameObject()->setActive(false);
            return;
        }
        id = FIRST_ROW;
    }
    // A completed row hands over to its nextId, one step per tick: row 4 with nextId "5" starts 5.
    // A row that is current but not completed is started itself, which picks up a guide that was
    // left in the middle.
    if (mgrGame::isCompletedStageGuideId(id)) {
        const db_d::stage_guide_db* row = rowOf(id);
        const std::string next = row ? row->nextId.value_or("") : std::string();
        // An empty nextId, or an id without a table row, ends the chain; with 0 as the current
        // row, later ticks take the branch above.
        if (next.empty()) {
            if (engine::GameObject* arrow = guideArrowObject.get()) arrow->setActive(false);
            mgrGame::startStageGuide(0);
            D::DispatchEvent(BASE_MSG::MSG_ROAD_GUIDE_ARROW_STOP);
            return;
        }
        id = std::atoi(next.c_str());
    }
    startGuide(id);
}

void GuideFingerObjectScript::startGuide(int32_t id) {
    // Markers destroyed since start() are dropped first. If none is left, bGuiding stays false and
    // the next tick tries again.
    std::erase_if(guideScriptStepArr, [](const engine::Ref<guideStepScript>& r) { return !r; });
    if (guideScriptStepArr.empty()) return;
    bGuiding = true;
    mgrGame::startStageGuide(id);
    guideStepScript* marker = markerOf(id);
    const db_d::stage_guide_db* row = rowOf(id);
    // A table row without a marker still runs and is tested for completion, but it sends no start
    // events and places no arrow.
    if (!marker || !row) return;
    // The payload must be exactly an engine::Ref<engine::GameObject>: GuideArrowScript reads it
    // with any_cast and clears its target on any other type.
    D::DispatchEventImm(BASE_MSG::MSG_ROAD_GUIDE_ARROW_START, engine::Ref<engine::GameObject>(marker->gameObject()));
    D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_START);
    const std::string startMsg = row->startGuideMsg.value_or("");
    if (!startMsg.empty()) D::DispatchEventImm(startMsg, row->id.value_or(""));
    setArrowShown(!row->bDisableShowArrow);
    if (engine::GameObject* arrow = guideArrowObject.get())
        arrow->transform().setLocalRotation(
            engine::Quaternion::euler(static_cast<float>(row->guideTargetArrowRotX), 0, 0));
    // 0 means no time limit. A limit of 5 set at second 100 stores 105, and onTick() hides the
    // arrow once nowSecond() is greater than that.
    guideUILastCompleteTime = row->guideUILastTime != 0 ? Tools::nowSecond() + row->guideUILastTime : 0;
    if (!row->bDisableShowArrow) {
        placeArrowAt(marker->transform().position(), row->arrowOffsetY, 0);
        startArrowAni();
    }
}

// Goes through the conditions in order and returns at the first unmet one, so those that are set
// must all hold in the same tick. Conditions left empty or 0 are skipped. Some unmet conditions
// also switch the arrow on or off before returning.
void GuideFingerObjectScript::checkComplete() {
    const int32_t id = mgrGame::getCurrStageGuidingId();
    const db_d::stage_guide_db* row = rowOf(id);
    if (!row) return;
    playerScript* ant = mainAnt();

    // Moves the marker onto the first enemy found, on each tick. The ground trail has the marker
    // as its target and so follows the enemy too. With no enemy in the stage the marker stays
    // where it was.
    if (id == ENEMY_ROW) {
        if (guideStepScript* marker = markerOf(id)) {
            engine::GameObject* stage = mgrGame::currStageObject.get();
            for (auto* role : stage ? stage->getComponentsInChildren<baseRoleScript>(false) : std::vector<baseRoleScript*>{}) {
                if (role->roleType != ROLE_TYPE::ENEMY) continue;
                marker->transform().setPosition(role->transform().position());
                placeArrowAt(marker->transform().position(), row->arrowOffsetY, 0.5f);
                break;
            }
        }
    }
    // 1. rooms unlocked
    for (int32_t b : row->completeUnlockBuildingIdArr.value_or(std::vector<int32_t>{})) {
        // While a listed room is locked the arrow is shown, but it gives way when the ant carries
        // something, unless bDisableCarryHideArrow is set.
        if (mgrBuilding::isUnlockedBuildingId(b)) continue;
        if (!row->bDisableCarryHideArrow && ant && ant->isCarrying())
            setArrowShown(false);
        else if (!row->bDisableShowArrow && !arrowShown())
            setArrowShown(true);
        return;
    }
    // 2. food carried now
    if (auto p = pairOf(row->completeCarryingFoodIdCount); p && (!ant || ant->getCarryingFoodCount(p->first) < p->second))
        return;
    // 3. and 4. food dropped in this row and ever
    if (auto p = pairOf(row->completeDropedFoodIdCount); p && countIn(dropedFoodDict, p->first) < p->second) return;
    if (auto p = pairOf(row->historyCompleteDropedFoodIdCount); p && countIn(historyDropedFoodDict, p->first) < p->second)
        return;
    // 5. tutorial guide
    if (row->completeUIGuideId != 0 && !mgrGuide::isFinished(std::to_string(row->completeUIGuideId))) return;
    // 6. coins for a room
    if (int32_t b = row->enoughCoinForUnlockBuildingId; b != 0) {
        const db_d::building_db* bRow = db::get_building_db(std::to_string(b));
        // Coins already paid into the room lower the need: a cost of 100 with 30 paid asks for 70
        // in hand.
        const int64_t need = (bRow ? bRow->costMoney : 0) - mgrBuilding::getUnlockBuildingCostedMoney(b);
        if (itemAmount("2") < need) return;
    }
    // 7. ants owned
    if (auto p = pairOf(row->ownAssistantCount); p && mgrIncubateBuilding::getIncubateAntCountById(p->first) < p->second)
        return;
    // 8. enemies killed
    if (row->killEnemyCount > 0 && killedEnemyCount < row->killEnemyCount) {
        // While kills are missing, the arrow shows only with the ant at negative z, or with no ant
        // at all; from z 0 upward it is hidden.
        if (ant && ant->transform().position().z >= 0)
            setArrowShown(false);
        else if (!row->bDisableShowArrow && !arrowShown())
            setArrowShown(true);
        return;
    }
    // 9. and 10. meat stored, queen level
    if (row->storeFoodCount > 0 && mgrFoodStoreBuilding::getMeatCount() < row->storeFoodCount) return;
    if (row->queneNeedArrivedLevel > 0 && mgrQueneDeliveryBuilding::getQueneLevel() < row->queneNeedArrivedLevel) return;
    // 11. items
    if (auto p = pairOf(row->ownItemCount); p && itemAmount(std::to_string(p->first)) < p->second) return;

    // Reached only when no condition is unmet. The counters are cleared so that the next row
    // counts afresh; historyDropedFoodDict is left out because its condition spans rows.
    killedEnemyCount = 0;
    dropedFoodDict.clear();
    carryedFoodDict.clear();
    mgrGame::markCompletedStageGuideId(id);
    // Cleared before the events go out, so handlers that run at once already see the row as
    // finished. The next tick then finds it completed and follows its nextId.
    bGuiding = false;
    D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE);
    const std::string doneMsg = row->completedGuideMsg.value_or("");
    if (!doneMsg.empty()) D::DispatchEventImm(doneMsg, row->id.value_or(""));
}
