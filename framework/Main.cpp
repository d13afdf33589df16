#include "framework/Main.h"

#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("Main", [] { Main::reset(); });
}

void Main::awake() {
    if (isInited) return;
    isInited = true;
    Inst = this;
    gameObject()->setPersistent(true);
}

void Main::update() { MavEventDispatcher::Update(); }

void Main::onDestroy() {
    if (Inst != this) return;
    Inst = nullptr;
    isInited = false;
}

void Main::reset() {
    Inst = nullptr;
    isInited = false;
}
