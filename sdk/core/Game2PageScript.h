#pragma once
// An empty marker component for the hosting page's scripts.
#include "platform/engine/Component.h"

class Game2PageScript : public engine::Component {};
