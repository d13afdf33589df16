/*
 * Registers the marker component with the engine; it adds no behaviour.
 */
#include "sdk/core/Game2PageScript.h"

#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(Game2PageScript);
