#pragma once
// The UI world's stage driver: the component "StageEngine" on the persistent scene object
// "Stage". While it is switched off (setEnabled(false), as the SDK does while its own
// dialogs are up) the UI takes no touches and its components get no per-frame update.
#include "platform/engine/Component.h"

namespace ui {

class StageEngine : public engine::Component {};

}  // namespace ui
