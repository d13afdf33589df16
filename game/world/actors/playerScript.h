#pragma once
// The main ant: the actor the player steers. Adds its own carry limit, the full-stack
// flag "Guadian_full" and the offers a full stack or empty hands make, the super size
// and the speed-up effect driven by items "512" and "511", the no-money bubble, the
// instant send-home, a delayed callback, the dress parts and its clip choice.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Timer.h"
#include "platform/engine/Collider.h"
#include "game/world/actors/baseRoleScript.h"
#include "platform/tween/Sequence.h"


class playerScript : public baseRoleScript {
public:
    static constexpr const char* FULL_FLAG_NAME = "Guadian_full";
    static constexpr const char* TRAIL_SMOKE_NAME = "fx_role_trail_smoke";
    static constexpr int32_t SUPER_REVIVAL_BUILDING_ID = 8002;
    static constexpr float SUPER_SCALE = 1.6f;
    static constexpr float SUPER_ANCHOR_SCALE = 0.625f;

    // ---- template fields ----
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::GameObject> baseBodyObject;
    engine::Ref<engine::GameObject> originMainBody;
    engine::Ref<engine::GameObject> skinMainBody;
    engine::Ref<engine::GameObject> dressBody;
    engine::Ref<engine::GameObject> noMoneyTipObject;

    // ---- state ----
    engine::Ref<engine::GameObject> guandianFullOb;
    std::string currFightTimerUid;
    std::shared_ptr<tween::Sequence> seqNoMoneyTip;
    std::string effAdBigger = "Assets/Art/effect/prefab/943_e_revive_01.prefab";
    engine::Ref<engine::GameObject> adBiggerEffectObject;
    TimerPtr adBiggerEffStopTimer;
    std::string effAdSpeedUp = "Assets/Art/effect/prefab/943_e_loop_line_01.prefab";
    engine::Ref<engine::GameObject> adSpeedUpEffectObject;
    int32_t skinId = 0;
    int32_t driveToolId = 0;
    int32_t wingId = 0;
    int32_t weaponId = 0;
    engine::Ref<engine::GameObject> driveObject;
    engine::Ref<engine::GameObject> wingObject;
    engine::Ref<engine::GameObject> weaponObject;

    // ---- overrides ----
    void awake() override;
    void start() override;
    int32_t getMaxCarryCount() override;
    bool tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId) override;
    void checkShowFullFlag(bool bCarryTrigger) override;
    void onTimerLoopCheck(float dt) override;
    void doPlayIdle() override;
    void doPlayRun() override;
    void doPlayAni(const std::string& aniName, bool bForcePlay) override;
    bool gotoBorn() override;
    void onRoleTypeDead(const std::any& e) override;
    void onMsgDissectionCompleted(const std::any& e) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // (Re)starts the fight timer.
    virtual void startFightTimer();

    // ---- fighting ----
    void stopFightTimer();
    void onFightTimerLoopCheck(float dt);
    void tryToDissection();
    // Releases a held dissection slot and forgets the body.
    void releaseDissection();

    // ---- main ant ----
    void checkPlayerSuperEvolutionStatus();
    void showNoMoneyTip();
    void hideNoMoneyTip(bool bNow);
    // Sends the ant home at once: targets cleared, sound "10307", home point, idle, full.
    void backHome(std::function<void()> callback = {});
    // One call of callback after durMillsec ms of game time (nothing without a callback).
    void startWaitActionProgress(float durMillsec, std::function<void()> callback);
    void stopWaitActionProgress() {}
    void playSuperEffect();
    void showSpeedUpEffect();
    void hideSpeedUpEffect();

    // ---- dress parts ----
    void addSkin(int32_t id);
    void removeSkin(int32_t id);
    void addWeapon(int32_t id);
    void removeWeapon(int32_t dressId);
    void addWing(int32_t id);
    void removeWing(int32_t dressId);
    void addDrive(int32_t id);
    void removeDrive(int32_t driveId, bool bDisableAdaptAni);

    const engine::FieldList* templateFields() const override;

private:
    void onMsgItemChange(const std::any& e);
    void onMsgDressChanged(const std::any& e);
    void onJoyStickerBegin();
    void applySkin(engine::GameObject* model);
    void reattachParts();
    void moveCarryAnchorTo(engine::GameObject* body);
    // Weapon and wing share one attach path.
    using IdField = int32_t playerScript::*;
    using ModelField = engine::Ref<engine::GameObject> playerScript::*;
    void addPart(int32_t id, IdField idField, ModelField modelField, const char* mount);
    void removePart(int32_t dressId, ModelField modelField);
    void attachPart(engine::GameObject* model, const char* mount);
    void attachDrive(engine::GameObject* model);
    // Plays the clip on the animator unless its current state already has that name.
    static void playUnlessCurrent(engine::Animator* anim, const std::string& clip);
    engine::Animator* dressAnimator() const;
    bool driveShown() const;
    void loadEffect(const std::string& key, bool underRoot, std::function<void(engine::GameObject*)> done);
};
