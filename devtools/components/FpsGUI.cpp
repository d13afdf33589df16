#include "devtools/components/FpsGUI.h"

#include <cmath>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

ENGINE_REGISTER_COMPONENT(FpsGUI);

void FpsGUI::awake() {
    (void)kReset;
    _time = engine::Time::unscaledTime();
}

void FpsGUI::update() {
    _loop += 1;
    double now = engine::Time::unscaledTime();
    double elapsed = now - _time;
    if (elapsed < kInterval) return;
    value = static_cast<int32_t>(std::lround(_loop / elapsed));
    _loop = 0;
    _time = now;
}

void FpsGUI::onGUI() {
    engine::Gui::space(static_cast<float>(offsetSpace));
    engine::Gui::label("FPS:" + std::to_string(value), engine::GuiStyle{kFontSize, engine::Color::black()});
}

const engine::FieldList* FpsGUI::templateFields() const {
    static const engine::FieldList f{engine::field("offsetSpace", &FpsGUI::offsetSpace)};
    return &f;
}
