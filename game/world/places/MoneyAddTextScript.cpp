/*
 * Shows a value on the number script, tweens that number's transform upward, and uses the end of
 * the tween to undo the move and hand the whole object back to the pool.
 */
#include "game/world/places/MoneyAddTextScript.h"

#include "framework/core/Pool.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(MoneyAddTextScript);

const engine::FieldList* MoneyAddTextScript::templateFields() const {
    static const engine::FieldList f{engine::field("numberScript", &MoneyAddTextScript::numberScript)};
    return &f;
}

void MoneyAddTextScript::setNum(const std::string& numValue, int32_t headIconItemId) {
    shownText = numValue;
    shownHeadIconItemId = headIconItemId;
    CustomNumberScript* number = numberScript.get();
    if (!number) return;
    number->setHeadIconItemId(headIconItemId);
    number->setNumberValue(numValue);
    engine::Transform& t = number->transform();
    engine::Ref<MoneyAddTextScript> self(this);
    // Only the number's transform rises, so the callback sets its local position back to zero;
    // otherwise the next use from the pool would start where this one ended. The callback resolves
    // self again because the object may be gone by then.
    tween::moveY(t, t.position().y + RISE, RISE_DUR)->onComplete([self] {
        MoneyAddTextScript* s = self.get();
        if (!s) return;
        if (CustomNumberScript* n = s->numberScript.get()) {
            n->transform().setLocalPosition({0, 0, 0});
            n->resetNumber();
        }
        s->transform().setParent(nullptr, false);
        s->gameObject()->setActive(false);
        Pool::Inst().putByKey(POOL_KEY_TYPE::moneyAddText, engine::Ref<engine::GameObject>(s->gameObject()));
    });
}
