#pragma once
// Base of the developer panels: panel name "debugbase", on the TOP layer; style and the
// rest are the panel base's defaults.
#include <string>

#include "framework/view/PanelBase.h"

class DebugBase : public PanelBase {
public:
    DebugBase() { panelLayer = PANEL_LAYER::TOP; }
    std::string PANEL_NAME() const override { return "debugbase"; }
};

// A click handler of the shell panels that only writes its debug line.
#define DEVTOOLS_LOG_CLICK(Class, name) \
    void Class::on_click_##name() { engine::Log::info("---> on_click_" #name); }
