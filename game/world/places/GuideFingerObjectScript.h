#pragma once
// The stage guide finger: runs by itself from the map-ready event. Declared ahead as the
// stage root's template field; its behaviour comes later.
#include "platform/engine/Component.h"

class GuideFingerObjectScript : public engine::Component {};
