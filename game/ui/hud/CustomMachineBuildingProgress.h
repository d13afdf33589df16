#pragma once
// The construction countdown of a building ("ui://main/CustomMachineBuildingProgress"). Declared ahead as a node of the main game panel; its
// behaviour comes later.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomMachineBuildingProgress : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomMachineBuildingProgress"; }

    EXPORT_NODES(CustomMachineBuildingProgress)
};
