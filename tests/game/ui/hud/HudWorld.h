#pragma once
// Fixture of the HUD widget tests: the stage world with a 720 x 1280 UI, the Director, the
// demo content's "main" and "channel" packages (so the widgets are built from the items the
// game ships), the registered UI classes, a stage template and the tables the widgets read.
#include <any>
#include <string>

#include "game/ui/hud/PanelGame.h"
#include "game/world/StageWorld.h"

namespace colony::test {

class HudWorld : public StageWorld {
protected:
    void SetUp() override;
    // Registers the content package "Assets/Game/kev/<name>/<name>".
    void addContentPackage(const std::string& name);
    // Opens the HUD through the Director's waiting open and lets it load.
    PanelGame* openHud();
    // A component built from a package item by URL (registered classes included).
    template <class T>
    T* build(const std::string& url) {
        return dynamic_cast<T*>(buildNode(url));
    }
    ui::Node* buildNode(const std::string& url);
};

// The same with the HUD open at real speed.
class HudOpenWorld : public HudWorld {
protected:
    void SetUp() override;

    PanelGame* hud = nullptr;
};

}  // namespace colony::test
