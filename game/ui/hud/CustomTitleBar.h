#pragma once
// The HUD's top bar holding the coin and diamond bars ("ui://base/CustomTitleBar"). Declared ahead as a node of the main game panel; its
// behaviour comes later.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomTitleBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://base/CustomTitleBar"; }

    EXPORT_NODES(CustomTitleBar)
};
