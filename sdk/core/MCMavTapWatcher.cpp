/*
 * Looks through the pointer events on each update and reports where the primary pointer was
 * released to MCMavManager. Instance finds or creates the component that does this, and classify
 * turns a position into a tap code.
 */
#include "sdk/core/MCMavTapWatcher.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MCMavManager.h"

namespace {
const bool kReset = engine::StaticReset::add("MCMavTapWatcher", [] { MCMavTapWatcher::reset(); });
}  // namespace

MCMavTapWatcher& MCMavTapWatcher::Instance() {
    if (auto* live = _instance.get()) return *live;
    if (auto* host = engine::Host::current())
        for (auto& obj : host->objects())
            if (obj->alive())
                if (auto* found = obj->getComponent<MCMavTapWatcher>()) {
                    _instance = found;
                    return *found;
                }
    engine::GameObject* obj = engine::GameObject::create(MCMavManager::TAG);
    // Made persistent so that the watcher outlives a scene change.
    obj->setPersistent(true);
    _instance = obj->addComponent<MCMavTapWatcher>();
    return *_instance;
}

std::string MCMavTapWatcher::classify(engine::Vector2 p) {
    // Positions count from the bottom edge: at a height of 1080, a y of 900 is 180 from the top,
    // inside the 250 pixel corner.
    float fromTop = static_cast<float>(engine::Screen::height()) - p.y;
    // The left corner is tested first, so it wins where the corners overlap on a screen narrower
    // than 500 pixels.
    if (p.x < CORNER_SIZE && fromTop < CORNER_SIZE) return MCMavManager::CLICK_POINT_LEFT_TOP;
    if (static_cast<float>(engine::Screen::width()) - p.x < CORNER_SIZE && fromTop < CORNER_SIZE)
        return MCMavManager::CLICK_POINT_RIGHT_TOP;
    return MCMavManager::CLICK_POINT_UNDEFIED;
}

void MCMavTapWatcher::update() {
    for (auto& e : engine::Input::pointerEvents())
        if (e.fingerId == 0 && e.phase == engine::TouchPhase::Ended) {
            MCMavManager::ClickListener(classify(e.position));
            // At most one release is reported per update.
            return;
        }
}
