#pragma once
// The HUD's diamond bar ("ui://base/CustomDiamondBarMain"), a child of the title bar.
// Declared ahead as a node of CustomTitleBar; its display and flying icons come with the
// currency bars' own work.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomDiamondBarMain : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://base/CustomDiamondBarMain"; }

    EXPORT_NODES(CustomDiamondBarMain)
};
