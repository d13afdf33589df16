#pragma once
// The room classes the building templates name: the queen's room, the incubators and the
// food store. Declared ahead as plain buildings; their own rules come with their rooms.
#include "game/world/places/baseBuildingScript.h"

class baseQueneDeliveryBuildingScript : public baseBuildingScript {};
class baseIncubateBuildingScript : public baseBuildingScript {};
class baseFoodStoreBuildingScript : public baseBuildingScript {};
