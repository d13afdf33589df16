#pragma once
// Grandfather characters: a holder on the stage decides when and where its character
// shows up (a spot of the coin holder's rings around the main ant, never one another
// kind holds in mgrGame::grandFatherPosUsedDict), shows it for 30 s and sends it off,
// later while the main ant stands in its area. Three kinds: the chest grandfather (first
// due 50 s after its holder became active, then 80 s after each appearance), the diamond
// grandfather (40 s, 70 s) and the coin grandfather, which comes only on
// "MSG_ALERT_COIN_GRAND_FATHER". Due times are seconds of the monotonic clock. A
// character that left stays active in its last pose until "MSG_GRANDFATHER_OUT_COMPLETE".
// An appearance drops the leave still held off from the one before (the main ant stood in
// the area past the next due time), so it does not leave the moment it has moved.
#include <any>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/core/Timer.h"
#include "game/state/records/ItemInfo.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

// What tells the three kinds apart.
struct GrandfatherKind {
    int32_t posUseType;
    const char* templatePath;
    int64_t firstDueSeconds;      // after the holder first became active; < 0: never
    int64_t nextDueSeconds;       // after an appearance begins
    int64_t alertDueSeconds;      // on the coin alert; < 0: comes at once
    const char* enterAreaMsg;
    const char* exitAreaMsg;
    const char* startGetOutMsg;
    const char* showMsg;
    const char* hideMsg;
    int saChildIndex;             // child of "Guadian_sa" lit on the sa event; -1: 1 or 0 at 50 %
    static const GrandfatherKind& coin();
    static const GrandfatherKind& chest();
    static const GrandfatherKind& diamond();
};

class AdGrandfatherBase : public engine::Component, public IEventListener {
public:
    static constexpr float EFFECT_DUR = 3.0f;

    engine::Ref<engine::GameObject> inEffObject;
    ItemInfo _currItemInfo;
    bool bMarkedHideAd = false;
    bool bEnterArea = false;
    bool bOutStatus = false;
    Timer::Ptr inEffCloseTimer;

    virtual const GrandfatherKind& kind() const = 0;
    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void showInEffect();
    void showOutEffect(bool bAded, std::function<void()> outCompleteCall);
    void hideEffectSa();
    void regenItem() {}
    const ItemInfo& getItemInfo() const { return _currItemInfo; }
    bool hasDiamondReward() const { return _currItemInfo.itemId == "1"; }
    void onMsgGrandfatherSaStart(const std::any& e);
    // The character's animator (the first one below it), or null.
    void playClip(const char* clip);

    const engine::FieldList* templateFields() const override;
};

class AdGrandfatherScript : public AdGrandfatherBase {
public:
    const GrandfatherKind& kind() const override { return GrandfatherKind::coin(); }
};
class AdGrandfatherChestScript : public AdGrandfatherBase {
public:
    const GrandfatherKind& kind() const override { return GrandfatherKind::chest(); }
};
class AdGrandfatherDiamondScript : public AdGrandfatherBase {
public:
    const GrandfatherKind& kind() const override { return GrandfatherKind::diamond(); }
};

class grandfatherHolderBase : public engine::Component, public IEventListener {
public:
    static constexpr float CHECK_INTERVAL = 5.0f;
    static constexpr float STAY_SECONDS = 30.0f;
    static constexpr int64_t LOADING_SECONDS = 1000;
    static constexpr int64_t AFTER_LEAVE_SECONDS = 30;

    engine::Ref<engine::GameObject> grandfatherObject;
    int64_t nextGenAdGrandfatherTime = 0;
    bool bOutEffectCompleted = false;
    bool bOutAniCompleted = false;

    virtual const GrandfatherKind& kind() const = 0;
    // Seconds of the monotonic clock.
    static int64_t now();
    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;

    void genGrandfather();
    virtual bool getGenGrandfatherPos(engine::Vector3& position);
    void tryHideAd(bool bAded);
    void onOutEffectCompleted();
    void adaptOutComplete();
    void onMsgExitAdGrandfatherArea(const std::any& e);
    void onMsgGrandfatherStartGetOut(const std::any& e);
    void onMsgGrandfatherOutComplete(const std::any& e);
    virtual void onMsgAlertCoinGrandfather(const std::any& e);
    void onMsgGuideCompleteClickShop(const std::any& e) { (void)e; }
    AdGrandfatherBase* character() const;

protected:
    virtual void onCheckTick();
    void show(engine::Vector3 position);
    Timer::Ptr checkTimer_;
    tween::SequencePtr staySeq_;
};

class grandfatherHolderScript : public grandfatherHolderBase {
public:
    static constexpr int64_t WAIT_SECONDS = 30;

    std::vector<engine::Vector2> holderPosXZList;

    const GrandfatherKind& kind() const override { return GrandfatherKind::coin(); }
    void start() override;
    bool getGenGrandfatherPos(engine::Vector3& position) override;
    // The spot search every kind uses: a spot of the innermost ring (5, 8, 12 units
    // about the main ant) that no other kind holds; records it for needTypeValue.
    bool getGenGrandfatherPos(int32_t needTypeValue, engine::Vector3& position);
    std::set<int32_t> getOtherUsedIndexDict(int32_t exceptTypeValue) const;
    void onMsgAlertCoinGrandfather(const std::any& e) override;

protected:
    void onCheckTick() override;
};

class grandfatherChestHolderScript : public grandfatherHolderBase {
public:
    bool bOrderFulled = false;
    const GrandfatherKind& kind() const override { return GrandfatherKind::chest(); }
};

class grandfatherDiamondHolderScript : public grandfatherHolderBase {
public:
    bool bOrderFulled = false;
    const GrandfatherKind& kind() const override { return GrandfatherKind::diamond(); }
};
