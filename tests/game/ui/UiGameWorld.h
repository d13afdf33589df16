#pragma once
// Dialog and HUD test world: the game-state world with a 720 x 1280 UI, the Director's
// layers and the demo content's UI packages.
#include <string>

#include "game/state/StateWorld.h"
#include "platform/ui/UI.h"

namespace colony::test {

class UiGameWorld : public StateWorld {
protected:
    void SetUp() override;
    // Registers the content package "Assets/Game/kev/<name>/<name>".
    static void addContentPackage(const std::string& name);
};

}  // namespace colony::test
