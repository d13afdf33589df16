#include "game/world/places/MoneyAddTextScript.h"

#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(MoneyAddTextScript);
