/*
 * Keeps a trail of arrow copies at the main ant's position and turns it toward the guide target.
 * Events only set or clear guideTargetObject; update() reads it each frame, follows the ant and
 * chooses between show() and hide() by distance. show() creates the copies once and afterwards
 * spaces them along the trail's local z.
 */
#include "game/world/places/GuideArrowScript.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/world/actors/playerScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"

ENGINE_REGISTER_COMPONENT(GuideArrowScript);

namespace {
// Squared distances, which spare the square root: 4 stands for 2 units, 1.5 for about 1.22.
constexpr float kShowDistanceSq = 4;
constexpr float kCopyNearTargetSq = 1.5f;
constexpr float kTargetY = 0.1f;

const bool kDescribed = [] {
    engine::WorldDump::describe<GuideArrowScript>([](const GuideArrowScript& a) {
        return std::string(a.bHiding ? "hidden" : "shown") + " target=" +
               (a.guideTargetObject ? a.guideTargetObject->name() : std::string("none"));
    });
    return true;
}();
}  // namespace

const engine::FieldList* GuideArrowScript::templateFields() const {
    (void)kDescribed;
    static const engine::FieldList f{engine::field("arrowObject", &GuideArrowScript::arrowObject)};
    return &f;
}

void GuideArrowScript::awake() {
    // Keeps the trail far below the ground until update() has both an ant and a target to place it
    // by.
    transform().setPosition({0, -100, 0});
    bHiding = false;
}

void GuideArrowScript::start() {
    using D = MavEventDispatcher;
    D::RegisterEvent(BASE_MSG::MSG_ROAD_GUIDE_ARROW_START, this, [this](const std::any& e) {
        if (const auto* t = std::any_cast<engine::Ref<engine::GameObject>>(&e))
            guideTargetObject = *t;
        else
            guideTargetObject.reset();
    });
    D::RegisterEvent(BASE_MSG::MSG_ROAD_GUIDE_ARROW_STOP, this, [this] { guideTargetObject.reset(); });
    D::RegisterEvent(BASE_MSG::MSG_CANCEL_STAGE_GUIDE, this, [this] {
        hide();
        gameObject()->setActive(false);
    });
}

void GuideArrowScript::update() {
    // Repeated each frame while there is no ant, so one that appears later under the same parent
    // is still found.
    if (!mainRoleScript)
        if (engine::GameObject* parent = gameObject()->parent())
            mainRoleScript = engine::Ref<playerScript>(parent->getComponentInChildren<playerScript>(true));
    playerScript* ant = mainRoleScript.get();
    engine::GameObject* target = guideTargetObject.get();
    if (!ant || !target) {
        if (!bHiding) hide();
        return;
    }
    const engine::Vector3 a = ant->transform().position();
    transform().setPosition({a.x, 0, a.z});
    const engine::Vector3 t = target->transform().position();
    const engine::Vector3 d = transform().position() - t;
    if (d.x * d.x + d.y * d.y + d.z * d.z >= kShowDistanceSq) {
        // Aims at a fixed low height instead of the target's own, so a tall target does not tilt
        // the trail upward.
        transform().lookAt({t.x, kTargetY, t.z});
        show();
    } else if (!bHiding) {
        hide();
    }
}

void GuideArrowScript::show() {
    engine::GameObject* tmpl = arrowObject.get();
    if (!tmpl) return;
    // The first call only creates the copies; they are spaced and filtered from the next call on.
    if (arrowObjectList.empty()) {
        for (int j = 0; j < COPY_COUNT; ++j) arrowObjectList.emplace_back(engine::instantiate(*tmpl, gameObject()));
        return;
    }
    const engine::Vector3 base = tmpl->transform().localPosition();
    engine::Vector3 target;
    if (engine::GameObject* g = guideTargetObject.get()) target = g->transform().position();
    target.y = kTargetY;
    bool hiding = false;
    for (size_t j = 0; j < arrowObjectList.size(); ++j) {
        engine::GameObject* copy = arrowObjectList[j].get();
        if (!copy) continue;
        copy->transform().setLocalPosition({base.x, base.y, base.z + arrowGap * static_cast<float>(j + 1)});
        const engine::Vector3 d = copy->transform().position() - target;
        // Once one copy is near the target, it and the copies after it are hidden, as they would
        // reach past it. With a level target 2.5 units ahead and copies at 0.5, 1, 1.5 and 2, the
        // last two are hidden.
        if (!hiding && d.x * d.x + d.y * d.y + d.z * d.z < kCopyNearTargetSq) hiding = true;
        copy->setActive(!hiding);
    }
    transform().setLocalScale({1, 1, 1});
    bHiding = false;
}

void GuideArrowScript::hide() {
    // Scales to zero and leaves the object active, so that update() can bring the trail back.
    transform().setLocalScale({0, 0, 0});
    bHiding = true;
}
