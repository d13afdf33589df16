#pragma once
// The research building's area: the main ant entering it at an unlocked building queues
// PanelResearchDialog; leaving it there closes the dialog.
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class baseBuildingScript;

class buildingGeneticAreaScript : public engine::Component {
public:
    engine::Ref<baseBuildingScript> scriptBuilding;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    // The main ant at an unlocked building.
    bool isMainAntAtUnlockedBuilding(engine::Collider& other);
};
