/*
 * Collects coins in two ways that share the building's qianObjectList and the received mark.
 * QianScript starts from a collision: it empties the list at once, scatters the coins and credits
 * each coin's own moneyValue when its flight ends. baseReceiveMoneyAreaScript starts a timer loop
 * on trigger entry and stops it on exit; a tick works out the amount first, then empties the list
 * or the box's children, and credits that amount in one sum later, so its coin flights are only
 * for show. Both paths end in putAway, which hands the coin to the pool.
 */
#include "game/world/places/QianScript.h"

#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "game/state/constants/BUILDING_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(QianScript);
ENGINE_REGISTER_COMPONENT(baseReceiveMoneyAreaScript);

namespace {
constexpr const char* kCoinItem = "2";
constexpr int32_t kCreditReason = 1;
constexpr int32_t kCreditParam = 1;

void credit(int64_t amount) {
    // Without an mItem instance the amount is dropped silently.
    if (mItem* items = mItem::Inst) items->addItem(kCoinItem, amount, kCreditReason, kCreditParam, false);
}
int32_t sign() { return Tools::random(1, 100) <= 50 ? -1 : 1; }
float angle(int32_t lo, int32_t hi) { return static_cast<float>(Tools::random(lo, hi)); }
engine::Vector3 parentPos(engine::GameObject* obj) {
    engine::Transform* p = obj->transform().parent();
    return p ? p->position() : engine::Vector3{0, 0, 0};
}
}  // namespace

const engine::FieldList* QianScript::templateFields() const {
    static const engine::FieldList f{engine::field("moneyValue", &QianScript::moneyValue),
                                     engine::field("targetBuildingScript", &QianScript::targetBuildingScript)};
    return &f;
}

void QianScript::putAway(engine::GameObject* coin) {
    if (!coin) return;
    coin->transform().setParent(nullptr, false);
    coin->setActive(false);
    Pool::Inst().putByKey(baseBuildingScript::QIAN_POOL_KEY, engine::Ref<engine::GameObject>(coin));
}

void QianScript::onCollisionEnter(engine::Collider& other) {
    if (auto* player = other.gameObject()->getComponent<playerScript>()) onPlayerTouch(player);
}

// One touched coin collects for the whole list: the loop marks the coins it takes as received, so
// a later contact with one of them returns early and nothing is credited twice.
void QianScript::onPlayerTouch(playerScript* player) {
    hitedPlayerScript = engine::Ref<playerScript>(player);
    baseBuildingScript* building = targetBuildingScript.get();
    if (bReceived || !building) return;
    // Only MONEY_CAN_GET falls back to IDLE; a building in another status keeps it, though its
    // coins are still collected.
    if (building->buildingStatus == BUILDING_STATUS::MONEY_CAN_GET) building->buildingStatus = BUILDING_STATUS::IDLE;

    int64_t total = 0;
    std::vector<engine::Ref<QianScript>> flying;
    auto& list = building->qianObjectList;
    // Taking from the back leaves the list empty at the end. Entries whose object is gone or whose
    // coin is already received are dropped without adding to the total.
    while (!list.empty()) {
        engine::GameObject* obj = list.back().get();
        list.pop_back();
        QianScript* coin = obj ? obj->getComponent<QianScript>() : nullptr;
        if (!coin || coin->isReceived()) continue;
        coin->markReceived(true);
        engine::Transform& t = obj->transform();
        // Ends tweens still running on the coin, which would otherwise pull it away from the jump
        // started below.
        tween::kill(&t);
        total += coin->moneyValue;
        const engine::Vector3 to = parentPos(obj) + engine::Vector3{static_cast<float>(sign() * Tools::random(1, 2)),
                                                                    Tools::random(),
                                                                    static_cast<float>(sign() * Tools::random(1, 2))};
        // Both scatter tweens last 0.8 s and the timer below waits 0.816 s, so they have ended
        // before the second pair takes over the same transform.
        tween::jump(t, to, 1.3f, 1, 0.8f);
        tween::rotateQuaternion(t, engine::Quaternion::identity(), 0.8f);
        flying.emplace_back(coin);
    }

    engine::Ref<playerScript> ant = hitedPlayerScript;
    // After the scatter each coin jumps onto the ant remembered at the touch.
    Timer::callLater(
        0.8f + 0.016f,
        [flying, ant] {
            for (const auto& ref : flying) {
                QianScript* coin = ref.get();
                playerScript* p = ant.get();
                if (!coin) continue;
                engine::Transform& t = coin->transform();
                // If the ant is gone, the coin keeps its parent, but it still plays the jump and
                // is credited.
                if (p) t.setParent(&p->transform(), true);
                tween::localJump(t, {0, 1.5f, 0}, 1.3f, 1, 0.3f);
                tween::localRotate(t, {angle(0, 720), angle(0, 720), angle(0, 720)}, 0.3f, tween::RotateMode::FastBeyond360)
                    ->onComplete([ref] {
                        QianScript* c = ref.get();
                        if (!c) return;
                        credit(c->moneyValue);
                        putAway(c->gameObject());
                    });
            }
        },
        gameObject());
    // The notice is due at 0.8 s, while the coins are credited at about 1.1 s (0.816 + 0.3), so a
    // listener should take the amount from the payload and not from the item count.
    if (total > 0) {
        Timer::callLater(
            NOTICE_DELAY,
            [total] {
                mgrSound::playSoundById("10051");
                MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, total);
            },
            gameObject());
    }
}

// ---- receive area ----

const engine::FieldList* baseReceiveMoneyAreaScript::templateFields() const {
    static const engine::FieldList f{
        engine::field("bDirectReceiveBox", &baseReceiveMoneyAreaScript::bDirectReceiveBox),
        engine::field("receiveGuideMoneyKey", &baseReceiveMoneyAreaScript::receiveGuideMoneyKey)};
    return &f;
}

void baseReceiveMoneyAreaScript::start() {
    // A non-zero key makes the area a one-time reward: once a tick has marked the key as received,
    // the area switches itself off at its next start. Key 0 means that nothing is recorded.
    if (receiveGuideMoneyKey != 0 && mgrGame::isReceiveGuideMoney(std::to_string(receiveGuideMoneyKey)))
        gameObject()->setActive(false);
}

void baseReceiveMoneyAreaScript::onDestroy() {
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

baseBuildingScript* baseReceiveMoneyAreaScript::getBuilding() {
    // The flag also remembers a failed lookup, so the search through the parents runs once at
    // most. An area moved under another building later keeps its first result.
    if (!buildingLooked_) {
        buildingLooked_ = true;
        scriptBuilding = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
    }
    return scriptBuilding.get();
}

void baseReceiveMoneyAreaScript::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->getComponent<playerScript>();
    if (!player) return;
    // A direct box works without a building; other areas need one whose status is known.
    if (!bDirectReceiveBox) {
        baseBuildingScript* building = getBuilding();
        if (!building || building->buildingStatus == BUILDING_STATUS::UNKNOWN) return;
    }
    // bHiting keeps a repeated entry from adding a second loop, whose uid would overwrite the
    // first and leave that loop impossible to stop. The entry time and the ant are still refreshed
    // on each entry.
    if (!bHiting) {
        engine::Ref<baseReceiveMoneyAreaScript> self(this);
        currTimerUid = mgrGame::addTimerLoopCallByParam(
            gameObject(),
            [self](float) {
                if (auto* s = self.get()) s->onTimerTick();
            },
            {}, TICK_MS, 0, true);
        bHiting = true;
    }
    lastHandleHitTime = Tools::monotonicMillisecond();
    hitedPlayerScript = engine::Ref<playerScript>(player);
}

void baseReceiveMoneyAreaScript::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    bHiting = false;
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

// Does not change the coins. Two uncollected coins worth 5 each give min(10, 1) = 1; without a
// building the result is 0.
int64_t baseReceiveMoneyAreaScript::getTotalMoney() {
    baseBuildingScript* building = getBuilding();
    if (!building) return 0;
    int64_t total = 0;
    for (const auto& ref : building->qianObjectList) {
        engine::GameObject* obj = ref.get();
        QianScript* coin = obj ? obj->getComponent<QianScript>() : nullptr;
        if (coin && !coin->isReceived()) total += coin->moneyValue;
    }
    return std::min(total, getMaxSaveMoney());
}

void baseReceiveMoneyAreaScript::onTimerTick() {
    // Measured from the latest entry: a tick 60 ms after it returns (60 < 100), one 100 ms or more
    // after it collects.
    if (Tools::monotonicMillisecond() < lastHandleHitTime + HandleHitGap) return;
    if (receiveGuideMoneyKey != 0) mgrGame::markReceiveGuideMoney(std::to_string(receiveGuideMoneyKey));
    // Has to be read before the coins are taken: the code below empties the list, and
    // collectWithEffect sets moneyValue to 0.
    const int64_t amount = getTotalMoney();
    if (bDirectReceiveBox) {
        engine::Transform& t = transform();
        // Runs backwards because collectWithEffect can move a child to the stage, which shifts the
        // indexes of the children after it.
        for (int i = t.childCount() - 1; i >= 0; --i)
            if (engine::Transform* c = t.getChild(i)) collectWithEffect(c->gameObject());
    } else if (baseBuildingScript* building = getBuilding()) {
        auto& list = building->qianObjectList;
        int n = 0;
        while (!list.empty()) {
            engine::GameObject* obj = list.back().get();
            list.pop_back();
            if (!obj) continue;
            // Limits the animation, not the money: of 25 live coins, 20 go to collectWithEffect
            // and 5 go straight to the pool, while the amount is already fixed.
            if (++n <= MAX_EFFECT_COINS)
                collectWithEffect(obj);
            else
                QianScript::putAway(obj);
        }
    }
    // One credit for the whole tick, 0.8 s later, just after the coin flights end at about 0.7 s
    // (0.5 + 0.2).
    if (amount > 0) {
        Timer::callLater(
            CREDIT_DELAY,
            [amount] {
                credit(amount);
                mgrSound::playSoundById("10231");
                MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, static_cast<int32_t>(amount));
            },
            gameObject());
    }
}

void baseReceiveMoneyAreaScript::collectWithEffect(engine::GameObject* obj) {
    QianScript* coin = obj->getComponent<QianScript>();
    if (!coin || coin->isReceived()) return;
    coin->markReceived(true);
    engine::Transform& t = obj->transform();
    tween::kill(&t);
    // The tick credits the amount it worked out earlier, so the coin must not carry its value back
    // into the pool.
    coin->moneyValue = 0;
    // The target is worked out around the coin's current parent, so this must come before the move
    // to the stage below. Draws of 6 to 20 divided by 10 give a sideways offset of 0.6 to 2.0
    // units in either direction.
    const engine::Vector3 to =
        parentPos(obj) + engine::Vector3{static_cast<float>(sign() * Tools::random(6, 20)) / 10, Tools::random(),
                                         static_cast<float>(sign() * Tools::random(6, 20)) / 10};
    if (engine::GameObject* stage = mgrGame::currStageObject.get()) t.setParent(&stage->transform(), true);
    engine::Ref<QianScript> ref(coin);
    engine::Ref<playerScript> ant = hitedPlayerScript;
    tween::jump(t, to, 1.5f, 1, 0.5f);
    tween::rotate(t, {angle(45, 200), angle(200, 400), angle(300, 500)}, 0.5f)->onComplete([ref, ant] {
        QianScript* c = ref.get();
        if (!c) return;
        engine::Transform& ct = c->transform();
        // The ant is resolved only now, after the scatter; if it is gone, the coin finishes its
        // move under the parent it has and is still put away.
        if (playerScript* p = ant.get()) ct.setParent(&p->transform(), true);
        tween::localMove(ct, {0, 1.5f, 0}, 0.2f);
        tween::localRotate(ct, {angle(100, 720), angle(20, 360), angle(300, 720)}, 0.2f,
                           tween::RotateMode::FastBeyond360)
            ->onComplete([ref] {
                if (QianScript* q = ref.get()) QianScript::putAway(q->gameObject());
            });
    });
}
