#pragma once
// The floating "+N" text of the map (pooled under "moneyAddText"): setNum shows the
// value with the icon of an item id, rises 3 units in 0.8 s, then resets its number,
// detaches and deactivates itself and goes back to the pool.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CustomNumberScript;

class MoneyAddTextScript : public engine::Component {
public:
    static constexpr float RISE = 3;
    static constexpr float RISE_DUR = 0.8f;

    engine::Ref<CustomNumberScript> numberScript;  // template field

    // Shows a text such as "+120" with the icon of an item id.
    void setNum(const std::string& numValue, int32_t headIconItemId);

    // What the last setNum was given.
    std::string shownText;
    int32_t shownHeadIconItemId = 0;

    const engine::FieldList* templateFields() const override;
};
