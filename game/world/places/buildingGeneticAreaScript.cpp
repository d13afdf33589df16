/*
 * Opens and closes the research dialog as the main ant crosses the area, with both directions
 * passing the same test of who crossed and whether the building is unlocked.
 */
#include "game/world/places/buildingGeneticAreaScript.h"

#include "framework/view/Director.h"
#include "game/state/mgrBuilding.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(buildingGeneticAreaScript);

void buildingGeneticAreaScript::start() {
    scriptBuilding = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
}

bool buildingGeneticAreaScript::isMainAntAtUnlockedBuilding(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return false;
    // The building is looked up again at each crossing, so the test does not depend on what start
    // found. A missing building or an id of 0 counts as not unlocked.
    scriptBuilding = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
    const baseBuildingScript* b = scriptBuilding.get();
    return b && b->getBuildingId() != 0 && mgrBuilding::isUnlockedBuildingId(b->getBuildingId());
}

void buildingGeneticAreaScript::onTriggerEnter(engine::Collider& other) {
    if (isMainAntAtUnlockedBuilding(other)) Director::openPanelByQuene<PanelResearchDialog>();
}

void buildingGeneticAreaScript::onTriggerExit(engine::Collider& other) {
    if (isMainAntAtUnlockedBuilding(other)) Director::closePanel<PanelResearchDialog>();
}
