#pragma once
// One egg hole of an incubator building (a child of the building object). The slot's state
// comes from mgrIncubateBuilding by the building id (text) and eggIndex:
//   closed      a super slot whose ant is a fight ant while research 11 is below 1, or a
//               dig ant while research 14 is below 1: takes nothing, shows no marker;
//   locked      takes eggs (7002) from the main ant, one per 160 ms poll step while the
//               stick is released; a super slot needs three, booked at the start of the
//               flight; enough eggs start the incubation;
//   incubating  takes nothing; the main ant entering opens the incubating dialog 2 ms
//               later when it still stands in the hole and the slot still incubates;
//               leaving closes it;
//   hatched     takes meat (7003) only while its own ant stands in it tired (hit points
//               0 or less): from the main ant (stick released) or else from the feed ants
//               inside, the claiming feed ant only when the hole is claimed; the meat
//               revives the own ant.
// Before all stage guides are done only the holes of building "8001" take anything.
// Children 0-2 are markers: 0 the hole wants something, 1 locked, 2 incubating. A super
// slot's count label (first CustomNumberScript below) shows "{0}G{1}" (eggs in, eggs
// needed). One object flies into the hole at a time.
//
// Feed-ant claims are handles: a claim whose ant is gone reads as no claim, and a feed
// ant releases its claim with releaseFeedClaim when it is destroyed or moves on.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseBuildingScript;
class baseRoleScript;
class playerScript;
class baseAssistantPlayerScript;

class eggDropHoleScript : public engine::Component, public IEventListener {
public:
    using EffectCompleteAction = std::function<void(baseRoleScript*)>;
    static constexpr int32_t HIT_HANDLE_FRAME_COUNT = 10;
    // Research types that open the super slots of fight ants and dig ants.
    static constexpr int32_t SUPER_FIGHT_ANT_RESEARCH = 11;
    static constexpr int32_t SUPER_DIG_ANT_RESEARCH = 14;
    // The incubator whose holes work before all stage guides are done.
    static constexpr const char* FIRST_INCUBATOR_ID = "8001";
    static constexpr float INCUBATING_DIALOG_DELAY_MS = 2;

    // ---- template fields ----
    int32_t eggIndex = 0;
    bool bSuper = false;

    // ---- state ----
    engine::Ref<baseBuildingScript> buildingScript;
    const db_d::role_db* superAntRoleData = nullptr;
    bool bHiting = false;
    std::string currTimerUid;
    engine::Ref<playerScript> hitedPlayerScript;
    engine::Ref<baseAssistantPlayerScript> scriptAssistant;
    std::vector<engine::Ref<baseAssistantPlayerScript>> scriptFeedAssistantList;
    // Unique id of the claiming feed ant, 0 = none; read through feedClaimUniqueId().
    int32_t feedHelperAssistantUniqueId = 0;
    engine::Ref<baseAssistantPlayerScript> feedHelperAssistant;
    bool bDroping = false;
    // Times the markers were refreshed.
    int32_t adaptHoleUiCount = 0;

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void onEnable() override;
    bool isListenerValid() override { return alive(); }
    void onTriggerEnter(engine::Collider& other) override { innerCollisEnter(other); }
    void onTriggerExit(engine::Collider& other) override { innerCollisExit(other); }

    // ---- slot state ----
    bool isClosed();
    bool isLocked();
    bool isIncubating();
    bool isHatched();
    // The own ant stands in the hole with 0 hit points or less.
    bool isAntTiredWaittingMeat();

    // ---- feed-ant claims ----
    // The claiming ant's unique id; 0 when unclaimed or when the claiming ant is gone
    // (the claim is then dropped).
    int32_t feedClaimUniqueId();
    // The ant claims the hole (a claim held by another live ant is taken over).
    void claimByFeedAnt(baseAssistantPlayerScript* ant);
    // Drops the claim when that ant holds it.
    void releaseFeedClaim(const baseAssistantPlayerScript* ant);

    // ---- drops ----
    // One poll step.
    void doHitedHandle();
    // Drops one acceptable object of the role (searched from the top) into the hole; its
    // food id, 0 when nothing was dropped or an object is still flying.
    int32_t tryDoHitDropObject(baseRoleScript* scriptRole, EffectCompleteAction effCompleteAction);
    // Meat for a hatched slot, else eggs.
    bool filterValidDropObject(engine::GameObject* go);
    engine::GameObject* getValidDropHolderObject() { return gameObject(); }

    // ---- display ----
    void adaptHoleUi();
    void updateIncubateEggCount();

    // The building's id as text ("0" without a building), made again only when the id changed.
    const std::string& buildingIdText();
    int32_t buildingId();

    const engine::FieldList* templateFields() const override;

private:
    void findBuilding();
    void lookUpSuperAntRole();
    bool isWorkingHole();
    void innerCollisEnter(engine::Collider& other);
    void innerCollisExit(engine::Collider& other);
    void startPoll();
    void stopPoll();
    void openIncubatingDialogLater(playerScript* player);
    void onOwnAntFed();
    bool bInited = false;
    std::string idText_;  // buildingIdText() of idTextOf_
    int32_t idTextOf_ = 0;
};
