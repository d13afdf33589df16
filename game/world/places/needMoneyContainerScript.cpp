/*
 * Lays out a price tag from the width of its number. Any of the three parts may be missing: a
 * missing number counts as width 0, and a missing icon or background is skipped.
 */
#include "game/world/places/needMoneyContainerScript.h"

#include <algorithm>

#include "game/ui/hud/CustomNumberScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(needMoneyContainerScript);

const engine::FieldList* needMoneyContainerScript::templateFields() const {
    static const engine::FieldList f{engine::field("needMoneyIcon", &needMoneyContainerScript::needMoneyIcon),
                                     engine::field("scriptNumber", &needMoneyContainerScript::scriptNumber),
                                     engine::field("rendererBg", &needMoneyContainerScript::rendererBg)};
    return &f;
}

void needMoneyContainerScript::adaptUi() {
    CustomNumberScript* number = scriptNumber.get();
    const float w = number ? number->totalNumberWidth() : 0;
    if (engine::SpriteRenderer* bg = rendererBg.get())
        bg->size.x = std::max(1.0f, w + needIconWidth + iconWithNumberGap + marginLR);
    // Icon and number are placed by their centres. With a number 0.54 wide the group is 1.0 wide
    // and half is 0.5: the icon goes to -0.32 and the number to 0.23, leaving the 0.1 gap between
    // them.
    const float half = (w + iconWithNumberGap + needIconWidth) * 0.5f;
    if (engine::GameObject* icon = needMoneyIcon.get()) icon->transform().setLocalPosition({needIconWidth * 0.5f - half, 0, 0});
    if (number) number->transform().setLocalPosition({half - w * 0.5f, 0, 0});
}
