/*
 * Brings grandfather characters onto the stage near the main ant, keeps them for a while and sends
 * them off. A holder polls its due time, asks the coin holder for a spot, loads the prefab on
 * first use and then reuses the same object. The character announces the ant entering or leaving
 * its area through messages of its kind, and the holder uses the exit to finish a postponed
 * departure. Deactivation waits for both the out effect and the out animation. Spots are shared
 * through a table in mgrGame, so a stage without a coin holder gives the other kinds no spot.
 */
#include "game/world/actors/grandfatherScripts.h"

#include <map>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/Tools3D.h"
#include "framework/res/mgrDownload.h"
#include "game/state/constants/GRANDFATHER_POS_USE_TYPE.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/world/EffectShow.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(AdGrandfatherScript);
ENGINE_REGISTER_COMPONENT(AdGrandfatherChestScript);
ENGINE_REGISTER_COMPONENT(AdGrandfatherDiamondScript);
ENGINE_REGISTER_COMPONENT(grandfatherHolderScript);
ENGINE_REGISTER_COMPONENT(grandfatherChestHolderScript);
ENGINE_REGISTER_COMPONENT(grandfatherDiamondHolderScript);

namespace {
using D = MavEventDispatcher;
constexpr const char* kOutName = "Guandian_out";
constexpr const char* kSaName = "Guadian_sa";
constexpr const char* kSaSound = "10233";
// Half side lengths of squares about the ant, not radii. They must stay in ascending order,
// because the search stops at the first square that contains a spot.
constexpr float kRings[] = {5, 8, 12};
}  // namespace

const GrandfatherKind& GrandfatherKind::coin() {
    // The initializer is positional, so its order must follow the fields of GrandfatherKind. The
    // coin holder overrides both the tick and the alert handler, so the -1 for the alert is not
    // read there.
    static const GrandfatherKind k{GRANDFATHER_POS_USE_TYPE::grandfather,
                                   "Assets/Game/res/role/AdGrandfather.prefab",
                                   grandfatherHolderScript::WAIT_SECONDS,
                                   60,
                                   -1,
                                   BASE_MSG::MSG_ENTER_AD_GRANDFATHER_AREA,
                                   BASE_MSG::MSG_EXIT_AD_GRANDFATHER_AREA,
                                   BASE_MSG::MSG_GRANDFATHER_START_GET_OUT,
                                   BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER,
                                   BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER,
                                   0};
    return k;
}
const GrandfatherKind& GrandfatherKind::chest() {
    // With saChildIndex -1 the choice between the two sa children is drawn anew on each event,
    // while the coin and diamond kinds have a fixed child.
    static const GrandfatherKind k{GRANDFATHER_POS_USE_TYPE::grandfatherChest,
                                   "Assets/Game/res/role/AdGrandfatherChest.prefab",
                                   50,
                                   80,
                                   50,
                                   BASE_MSG::MSG_ENTER_AD_GRANDFATHER_CHEST_AREA,
                                   BASE_MSG::MSG_EXIT_AD_GRANDFATHER_CHEST_AREA,
                                   BASE_MSG::MSG_GRANDFATHER_START_GET_OUT_CHEST,
                                   BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_CHEST,
                                   BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_CHEST,
                                   -1};
    return k;
}
const GrandfatherKind& GrandfatherKind::diamond() {
    static const GrandfatherKind k{GRANDFATHER_POS_USE_TYPE::grandfatherDiamond,
                                   "Assets/Game/res/role/AdGrandfatherDiamond.prefab",
                                   40,
                                   70,
                                   40,
                                   BASE_MSG::MSG_ENTER_AD_GRANDFATHER_DIAMOND_AREA,
                                   BASE_MSG::MSG_EXIT_AD_GRANDFATHER_DIAMOND_AREA,
                                   BASE_MSG::MSG_GRANDFATHER_START_GET_OUT_DIAMOND,
                                   BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_DIAMOND,
                                   BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_DIAMOND,
                                   1};
    return k;
}

// ---- character ----

const engine::FieldList* AdGrandfatherBase::templateFields() const {
    static const engine::FieldList f{engine::field("inEffObject", &AdGrandfatherBase::inEffObject)};
    return &f;
}

void AdGrandfatherBase::start() {
    D::RegisterEvent(BASE_MSG::MSG_GRANDFATHER_SA_START, this, [this](const std::any& e) { onMsgGrandfatherSaStart(e); });
}

void AdGrandfatherBase::onDestroy() {
    // The registered handler captures a raw this, so it has to be gone before the object is.
    D::RemoveEvent(this);
    if (inEffCloseTimer) inEffCloseTimer->stop();
}

void AdGrandfatherBase::onTriggerEnter(engine::Collider& other) {
    // Entering is ignored during a departure, so an ant that walks up to a leaving character does
    // not mark it as visited.
    if (!other.gameObject()->getComponent<playerScript>() || bOutStatus) return;
    bEnterArea = true;
    D::DispatchEvent(kind().enterAreaMsg, engine::Ref<AdGrandfatherBase>(this));
}

void AdGrandfatherBase::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    // Cleared before the dispatch: the holder's exit handler calls tryHideAd(false), which would
    // postpone the departure again if the flag were still set.
    bEnterArea = false;
    D::DispatchEvent(kind().exitAreaMsg, engine::Ref<AdGrandfatherBase>(this));
}

void AdGrandfatherBase::playClip(const char* clip) {
    if (auto* anim = gameObject()->getComponentInChildren<engine::Animator>(true)) anim->play(clip);
}

void AdGrandfatherBase::showInEffect() {
    effect_show::playFor(inEffObject.get(), EFFECT_DUR, inEffCloseTimer, gameObject());
    D::DispatchEvent(kind().showMsg, engine::Ref<AdGrandfatherBase>(this));
}

// Child 0 of the out node is the effect for a departure with bAded, child 1 the one for a plain
// departure. The completion call must come in either case, since the holder does not deactivate
// the character without it.
void AdGrandfatherBase::showOutEffect(bool bAded, std::function<void()> outCompleteCall) {
    engine::GameObject* out = Tools3D::findChild(gameObject(), kOutName);
    const int index = bAded ? 0 : 1;
    engine::GameObject* eff = out && index < out->childCount() ? out->child(index) : nullptr;
    if (eff) {
        effect_show::playFor(eff, EFFECT_DUR, inEffCloseTimer, gameObject(), std::move(outCompleteCall));
    } else {
        // No effect object was found, so a bare timer of the same 3 s stands in for it. The
        // earlier timer is stopped first because its handle is about to be overwritten.
        if (inEffCloseTimer) inEffCloseTimer->stop();
        inEffCloseTimer = Timer::callLater(EFFECT_DUR, std::move(outCompleteCall), gameObject());
    }
    D::DispatchEvent(kind().hideMsg, engine::Ref<AdGrandfatherBase>(this));
}

void AdGrandfatherBase::hideEffectSa() {
    engine::GameObject* sa = Tools3D::findChild(gameObject(), kSaName);
    if (!sa) return;
    for (int i = 0; i < sa->childCount(); ++i) sa->child(i)->setActive(false);
}

// The message is not tied to a kind, so each character that is registered reacts to it. A missing
// effect child does not silence the sound, which depends only on the character being in the
// player's eye area.
void AdGrandfatherBase::onMsgGrandfatherSaStart(const std::any& e) {
    (void)e;
    engine::GameObject* sa = Tools3D::findChild(gameObject(), kSaName);
    const int index = kind().saChildIndex >= 0 ? kind().saChildIndex : (Tools::randomEnable(50) ? 1 : 0);
    if (sa && index < sa->childCount()) effect_show::play(sa->child(index));
    if (mgrGame::isPosInPlayerEyeArea(transform().position())) mgrSound::playSoundById(kSaSound);
}

// ---- holders ----

int64_t grandfatherHolderBase::now() { return Tools::monotonicMillisecond() / 1000; }

// Null until the first load has finished, and again if the object has been destroyed. Looking up
// the base class lets one lookup serve the three kinds.
AdGrandfatherBase* grandfatherHolderBase::character() const {
    engine::GameObject* obj = grandfatherObject.get();
    return obj ? obj->getComponent<AdGrandfatherBase>() : nullptr;
}

void grandfatherHolderBase::start() {
    // For the chest kind a start at second 100 gives 150. The check runs every 5 s, so the
    // appearance can come a few seconds after the due time.
    nextGenAdGrandfatherTime = now() + kind().firstDueSeconds;
    engine::Ref<grandfatherHolderBase> self(this);
    checkTimer_ = Timer::callLoop(
        CHECK_INTERVAL,
        [self] {
            if (auto* s = self.get()) s->onCheckTick();
        },
        gameObject());
    // The first two messages come from the kind, so a holder hears only its own character there;
    // the remaining three are the same for each holder.
    D::RegisterEvent(kind().exitAreaMsg, this, [this](const std::any& e) { onMsgExitAdGrandfatherArea(e); });
    D::RegisterEvent(kind().startGetOutMsg, this, [this](const std::any& e) { onMsgGrandfatherStartGetOut(e); });
    D::RegisterEvent(BASE_MSG::MSG_GRANDFATHER_OUT_COMPLETE, this,
                     [this](const std::any& e) { onMsgGrandfatherOutComplete(e); });
    D::RegisterEvent(BASE_MSG::MSG_ALERT_COIN_GRAND_FATHER, this,
                     [this](const std::any& e) { onMsgAlertCoinGrandfather(e); });
    D::RegisterEvent(BASE_MSG::MSG_GUIDE_COMPLETE_CLICK_SHOP, this,
                     [this](const std::any& e) { onMsgGuideCompleteClickShop(e); });
}

void grandfatherHolderBase::onDestroy() {
    D::RemoveEvent(this);
    if (checkTimer_) checkTimer_->stop();
    if (staySeq_) staySeq_->kill();
}

void grandfatherHolderBase::onCheckTick() {
    // If no spot is found the due time stays in the past, so the search is repeated on the next
    // tick.
    if (now() >= nextGenAdGrandfatherTime) genGrandfather();
}

bool grandfatherHolderBase::getGenGrandfatherPos(engine::Vector3& position) {
    // Only the coin holder knows the spots. The other kinds borrow its search and pass their own
    // type, under which the result is recorded.
    engine::GameObject* root = mgrGame::currStageObject.get();
    auto* coin = root ? root->getComponentInChildren<grandfatherHolderScript>(true) : nullptr;
    return coin && coin->getGenGrandfatherPos(kind().posUseType, position);
}

void grandfatherHolderBase::genGrandfather() {
    engine::Vector3 pos;
    if (!getGenGrandfatherPos(pos)) return;
    // Pushing the due time 1000 s ahead keeps later ticks from starting a second load while this
    // one runs. show() replaces it with the real value; after a failed load it remains.
    nextGenAdGrandfatherTime = now() + LOADING_SECONDS;
    if (grandfatherObject) {
        show(pos);
        return;
    }
    engine::Ref<grandfatherHolderBase> self(this);
    const std::string path = kind().templatePath;
    mgrDownload::loadRes<engine::PrefabAsset>(path, [self, pos, path](std::shared_ptr<engine::PrefabAsset> asset) {
        grandfatherHolderBase* s = self.get();
        if (!s) return;
        if (!asset) {
            engine::Log::error("grandfather template " + path + " could not be loaded");
            return;
        }
        // Parented to the holder and stored before show(), which reads grandfatherObject and would
        // return at once if it were empty.
        s->grandfatherObject = engine::Ref<engine::GameObject>(engine::instantiate(asset->root, s->gameObject()));
        s->show(pos);
    });
}

void grandfatherHolderBase::show(engine::Vector3 position) {
    engine::GameObject* obj = grandfatherObject.get();
    if (!obj) return;
    // Both flags are still true from the last departure. Left that way, the first of the two
    // signals would already deactivate the character next time.
    bOutEffectCompleted = bOutAniCompleted = false;
    nextGenAdGrandfatherTime = now() + kind().nextDueSeconds;
    // Moved while still inactive, so that it does not turn up at its old spot first.
    obj->transform().setPosition(position);
    obj->setActive(true);
    AdGrandfatherBase* c = character();
    if (c) {
        c->regenItem();
        c->bOutStatus = false;
        // A leave the main ant held off belongs to the appearance before: the new one
        // stays its own 30 s.
        c->bMarkedHideAd = false;
        c->playClip(c->hasDiamondReward() ? "in_zuan" : "in_qian");
        c->showInEffect();
    }
    // A sequence left from the previous appearance would send the new one off before its own stay
    // is over.
    if (staySeq_) staySeq_->kill();
    engine::Ref<grandfatherHolderBase> self(this);
    staySeq_ = tween::sequence();
    staySeq_->appendInterval(STAY_SECONDS).appendCallback([self] {
        if (auto* s = self.get()) s->tryHideAd(false);
    });
}

// Starts a departure, or postpones it while the ant is in the area. With bAded the area does not
// matter. It does nothing for a character that is missing or inactive.
void grandfatherHolderBase::tryHideAd(bool bAded) {
    engine::GameObject* obj = grandfatherObject.get();
    AdGrandfatherBase* c = character();
    if (!obj || !c || !obj->activeSelf()) return;
    if (c->bEnterArea && !bAded) {
        // The stay sequence does not fire again, so this mark is what lets the exit message resume
        // the departure.
        c->bMarkedHideAd = true;
        return;
    }
    c->bMarkedHideAd = false;
    c->playClip(bAded ? "out_aded" : (c->hasDiamondReward() ? "out_zuan" : "out_qian"));
    engine::Ref<grandfatherHolderBase> self(this);
    c->showOutEffect(bAded, [self] {
        if (auto* s = self.get()) s->onOutEffectCompleted();
    });
    c->hideEffectSa();
    c->bOutStatus = true;
    // Overrides the due time set by show(). A chest shown at second 100 is due at 180, but leaving
    // at 130 moves that to 160. If the departure is held off, 180 stands.
    nextGenAdGrandfatherTime = now() + AFTER_LEAVE_SECONDS;
}

void grandfatherHolderBase::onOutEffectCompleted() {
    bOutEffectCompleted = true;
    adaptOutComplete();
}

// The two signals may arrive in either order; whichever comes second deactivates the object, which
// is kept for reuse.
void grandfatherHolderBase::adaptOutComplete() {
    if (bOutEffectCompleted && bOutAniCompleted)
        if (engine::GameObject* obj = grandfatherObject.get()) obj->setActive(false);
}

void grandfatherHolderBase::onMsgExitAdGrandfatherArea(const std::any& e) {
    (void)e;
    AdGrandfatherBase* c = character();
    if (c && c->bMarkedHideAd) tryHideAd(false);
}

void grandfatherHolderBase::onMsgGrandfatherStartGetOut(const std::any& e) {
    (void)e;
    AdGrandfatherBase* c = character();
    if (!c) return;
    // The ant may still be standing there. Clearing the flag keeps an old visit from holding off
    // the departure of the next appearance.
    c->bEnterArea = false;
    tryHideAd(true);
}

void grandfatherHolderBase::onMsgGrandfatherOutComplete(const std::any& e) {
    (void)e;
    bOutAniCompleted = true;
    adaptOutComplete();
}

void grandfatherHolderBase::onMsgAlertCoinGrandfather(const std::any& e) {
    (void)e;
    // Counts from the alert and can move the due time either way: 50 s for the chest kind, 40 s
    // for the diamond kind.
    nextGenAdGrandfatherTime = now() + kind().alertDueSeconds;
}

// ---- coin holder and the spot search ----

void grandfatherHolderScript::start() {
    // Flattens the grandchildren into one list, so indices run on across the children: after a
    // first child with four points, the second starts at 4. These indices are what the shared
    // table stores. The list is filled before the base start registers the alert handler that
    // searches it.
    holderPosXZList.clear();
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.getChild(i);
        for (int j = 0; j < child->childCount(); ++j) {
            const engine::Vector3 p = child->getChild(j)->position();
            holderPosXZList.emplace_back(p.x, p.z);
        }
    }
    grandfatherHolderBase::start();
}

// Keeps moving the due time ahead, so the coin kind never appears by the clock.
void grandfatherHolderScript::onCheckTick() { nextGenAdGrandfatherTime = now() + WAIT_SECONDS; }

void grandfatherHolderScript::onMsgAlertCoinGrandfather(const std::any& e) {
    (void)e;
    genGrandfather();
}

bool grandfatherHolderScript::getGenGrandfatherPos(engine::Vector3& position) {
    return getGenGrandfatherPos(kind().posUseType, position);
}

// The caller's own entry is left out, so a kind may get the same spot twice running.
std::set<int32_t> grandfatherHolderScript::getOtherUsedIndexDict(int32_t exceptTypeValue) const {
    std::set<int32_t> used;
    for (const auto& [type, index] : mgrGame::grandFatherPosUsedDict)
        if (type != exceptTypeValue) used.insert(index);
    return used;
}

bool grandfatherHolderScript::getGenGrandfatherPos(int32_t needTypeValue, engine::Vector3& position) {
    stageBase* stage = mgrGame::currStageBase.get();
    playerScript* ant = stage ? stage->mainRoleScript.get() : nullptr;
    if (!ant) return false;
    const engine::Vector3 p = ant->transform().position();
    const std::set<int32_t> excluded = getOtherUsedIndexDict(needTypeValue);
    std::vector<int32_t> rings[3];
    for (size_t i = 0; i < holderPosXZList.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (excluded.count(index)) continue;
        const engine::Vector2 s = holderPosXZList[i];
        for (int r = 0; r < 3; ++r) {
            const float d = kRings[r];
            // The y of the stored pair is the world z. The upper x edge is exclusive and the upper
            // z edge inclusive: with the ant at the origin, (5, 0) falls to the 8 square but (0,
            // 5) belongs to the 5 square. The break files a spot under its innermost square only.
            if (p.x - d <= s.x && s.x < p.x + d && p.z - d <= s.y && s.y <= p.z + d) {
                rings[r].push_back(index);
                break;
            }
        }
    }
    // A wider square is used only when those inside it have no free spot, so the character comes
    // as near as possible.
    for (auto& ring : rings) {
        if (ring.empty()) continue;
        const int32_t chosen = Tools::randomFromArr(ring);
        const engine::Vector2 s = holderPosXZList[static_cast<size_t>(chosen)];
        position = {s.x, 0, s.y};
        // Claimed before the prefab is loaded, so another kind cannot choose the same spot in the
        // meantime. When no spot is found the table is left as it was.
        mgrGame::grandFatherPosUsedDict[needTypeValue] = chosen;
        return true;
    }
    return false;
}
