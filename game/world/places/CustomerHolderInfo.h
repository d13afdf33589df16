#pragma once
// A customer's stand position and its index; no operation fills one yet.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct CustomerHolderInfo {
    engine::Ref<engine::GameObject> holder;
    int32_t holderIndex = 0;
};
