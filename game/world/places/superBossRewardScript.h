#pragma once
// The boss visit after a stage level above 0 is cleared: when the enemy-clean dialog has
// finished ("MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED") the boss rises from y -30 in 3 s
// ("run", then "attack"), each blow of its attack clip ("MSG_ROLE_PLAY_ATTTACK_ANI" with
// the boss as payload) pays the level's bossHitPerRewardCount coins with a "+N" text and
// sound "10232", and after ten blows it turns and sinks back in 3 s ("run", then "idle").
// startCome is ignored while rising and startBack while sinking; neither clears more.
// Neither stops the other's move: a rise that starts while the boss still sinks runs
// beside the sink, which ends as ever (idle, bBacking cleared), so the visit that follows
// pays its ten blows and sinks again.
#include <cstdint>
#include <string>

#include "framework/core/IEventListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class baseRoleScript;

class superBossRewardScript : public engine::Component, public IEventListener {
public:
    static constexpr float MOVE_DUR = 3;
    static constexpr float HIDDEN_Y = -30;
    static constexpr const char* BLOW_SOUND = "10232";

    engine::Ref<baseRoleScript> scriptBoss;  // template field

    bool bComing = false;
    bool bSited = false;
    bool bBacking = false;
    int32_t totalRewardCount = 10;
    int32_t currRewardCount = 0;

    void start() override;
    bool isListenerValid() override { return alive(); }

    void startCome();
    void startBack();
    std::string genDownItemId() const { return "2"; }
    void onMsgRoleAttack(const std::any& e);

    const engine::FieldList* templateFields() const override;

private:
    void playBoss(const char* clip);
};
