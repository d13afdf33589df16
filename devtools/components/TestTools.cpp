#include "devtools/components/TestTools.h"

#include "framework/core/Format.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(TestTools);

void TestTools::onValidate() {
    if (!refresh) return;
    refresh = false;
    auto* ps = gameObject()->getComponent<engine::ParticleSystem>();
    if (!ps) {
        engine::Log::warning("TestTools: no particle system on " + gameObject()->name());
        return;
    }
    const engine::MinMaxCurve& c = ps->startLifetime;
    engine::Log::info(Format::format("{0} - {1} - {2} - {3}", engine::minMaxCurveModeName(c.mode), c.constant,
                                     c.constantMin, c.constantMax));
}

const engine::FieldList* TestTools::templateFields() const {
    static const engine::FieldList f{engine::field("dis", &TestTools::dis),
                                     engine::field("refresh", &TestTools::refresh)};
    return &f;
}
