/*
 * Brings a boss up out of the ground, pays the player for its attacks and sends it back down after
 * enough of them. The cycle runs through three flags: bComing during the rise, bSited while
 * attacks pay, and bBacking during the way down. Messages drive it: one starts the rise, and the
 * boss's attack messages advance currRewardCount until startBack ends the visit. Tween callbacks
 * switch the flags, so a phase lasts as long as its movement.
 */
#include "game/world/places/superBossRewardScript.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/ManagerBase.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/world/actors/baseRoleScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(superBossRewardScript);

namespace {
using D = MavEventDispatcher;
// Places the reward text beside the boss, 1 along x and 1.5 along z.
const engine::Vector3 kTextOffsetCoin{1, 0, 1.5f};
}  // namespace

void superBossRewardScript::start() {
    D::RegisterEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, this, [this](const std::any& e) { onMsgRoleAttack(e); });
    D::RegisterEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED, this, [this] {
        // On level id 0 the message is ignored and the boss stays down.
        if (mgrGame::getCurrLevelId() != 0) startCome();
    });
}

// Does nothing when the boss or its animator is missing, so callers need no check of their own.
void superBossRewardScript::playBoss(const char* clip) {
    baseRoleScript* boss = scriptBoss.get();
    engine::Animator* anim = boss ? boss->gameObject()->getComponentInChildren<engine::Animator>(true) : nullptr;
    if (anim) anim->play(clip);
}

void superBossRewardScript::startCome() {
    if (bComing) return;
    baseRoleScript* boss = scriptBoss.get();
    if (!boss) return;
    bComing = true;
    playBoss("run");
    auto& t = boss->transform();
    // Starts from the hidden depth and resets the half turn that startBack left on the boss.
    t.setLocalPosition({0, HIDDEN_Y, 0});
    t.setLocalEulerAngles({0, 0, 0});
    engine::Ref<superBossRewardScript> self(this);
    auto rise = tween::localMoveY(t, 0, MOVE_DUR);
    // The tween is tied to the boss's life, because it moves the boss's transform; the callback
    // checks this component separately.
    rise->setTarget(&t, boss->gameObject()->lifeToken());
    rise->onComplete([self] {
        superBossRewardScript* s = self.get();
        if (!s) return;
        s->playBoss("attack");
        s->bComing = false;
        // From here on attacks are paid.
        s->bSited = true;
    });
}

void superBossRewardScript::startBack() {
    if (bBacking) return;
    baseRoleScript* boss = scriptBoss.get();
    if (!boss) return;
    // Cleared before the movement starts, so attack messages that arrive on the way down pay
    // nothing.
    bSited = false;
    bBacking = true;
    // The next visit counts from zero again.
    currRewardCount = 0;
    playBoss("run");
    auto& t = boss->transform();
    // Half a turn about z makes the boss head the other way as it sinks.
    t.setLocalEulerAngles({0, 0, 180});
    engine::Ref<superBossRewardScript> self(this);
    auto sink = tween::localMoveY(t, HIDDEN_Y, MOVE_DUR);
    sink->setTarget(&t, boss->gameObject()->lifeToken());
    sink->onComplete([self] {
        superBossRewardScript* s = self.get();
        if (!s) return;
        s->playBoss("idle");
        s->bBacking = false;
    });
}

void superBossRewardScript::onMsgRoleAttack(const std::any& e) {
    const auto* who = D::payloadAs<engine::Ref<baseRoleScript>>(e);
    if (!who) {
        engine::Log::warning("superBossRewardScript: MSG_ROLE_PLAY_ATTTACK_ANI without an actor");
        return;
    }
    baseRoleScript* boss = scriptBoss.get();
    // The message is sent for other actors too; only this boss counts, and only while it is up.
    if (!bSited || !boss || who->get() != boss) return;
    // The attack counts even when the level has no row, so the boss still leaves after its usual
    // number.
    ++currRewardCount;
    const std::string level = std::to_string(mgrGame::getCurrLevelId());
    const auto* row = db::get_stage_level_db(level);
    if (!row) {
        ManagerLog::missingRow("stage_level_db", level);
    } else {
        const std::string item = genDownItemId();
        const int64_t count = row->bossHitPerRewardCount;
        if (mItem::Inst) mItem::Inst->addItem(item, count, -1, 0, false);
        engine::Vector3 pos = boss->transform().position() + kTextOffsetCoin;
        // Item "2" shows its text on the +x side, other items on the -x side: for a boss at x = 0,
        // that is 1 or -1.
        if (item != "2") pos.x -= 2;
        pos.y = 0;
        mgrGame::showAddText(count, pos, std::stoi(item));
    }
    mgrSound::playSoundById(BLOW_SOUND);
    // Checked after paying, so the last attack is rewarded as well: with a total of 5, the fifth
    // pays and then sends the boss back.
    if (currRewardCount >= totalRewardCount) startBack();
}

const engine::FieldList* superBossRewardScript::templateFields() const {
    static const engine::FieldList f{engine::field("scriptBoss", &superBossRewardScript::scriptBoss),
                                     engine::field("totalRewardCount", &superBossRewardScript::totalRewardCount)};
    return &f;
}
