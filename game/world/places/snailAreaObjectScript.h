#pragma once
// Where the player hires the snail nanny. It waits below the map (y -10) until every main
// stage guide is done, then stands at its place; the main ant walking in queues
// PanelHireNannyDialog. Its collider and first child (the marker) are on exactly while the
// snail is not owned; once owned it spawns the snail (role "2311") at its place under the
// stage root, once per component.
#include <string>

#include "framework/core/IEventListener.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class snailAreaObjectScript : public engine::Component, public IEventListener {
public:
    static constexpr const char* SNAIL_ROLE_ID = "2311";
    static constexpr float HIDDEN_Y = -10;

    bool bAreaShowing = false;
    engine::Vector3 originPos{0, 0, 0};
    bool bSnailLoaded = false;

    void start() override;
    bool isListenerValid() override { return alive(); }
    void onTriggerEnter(engine::Collider& other) override;

    // Stands at its place once every main stage guide is done.
    void checkShowArea();
    // Collider and marker follow the ownership; an owned snail is spawned once.
    void adaptSnailOwned();
};
