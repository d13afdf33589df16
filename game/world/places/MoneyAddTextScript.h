#pragma once
// The floating "+N" text of the map. Declared ahead with setNum, which only remembers
// what it was given; the number, its rise and the return to the pool come later.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

class MoneyAddTextScript : public engine::Component {
public:
    // Shows a text such as "+120" with the icon of an item id.
    void setNum(const std::string& numValue, int32_t headIconItemId) {
        shownText = numValue;
        shownHeadIconItemId = headIconItemId;
    }

    std::string shownText;
    int32_t shownHeadIconItemId = 0;
};
