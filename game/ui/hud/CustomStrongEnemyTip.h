#pragma once
// The HUD's strong-enemy banner ("ui://main/CustomStrongEnemyTip"). Declared ahead as a node of the main game panel; its
// behaviour comes later.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomStrongEnemyTip : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomStrongEnemyTip"; }

    EXPORT_NODES(CustomStrongEnemyTip)
};
