#include "game/world/places/RoomBuildingScripts.h"

#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseQueneDeliveryBuildingScript);
ENGINE_REGISTER_COMPONENT(baseIncubateBuildingScript);
ENGINE_REGISTER_COMPONENT(baseFoodStoreBuildingScript);
