#pragma once
// The HUD's quest strip ("ui://main/CustomOnceQuest"). Declared ahead as a node of the main game panel; its
// behaviour comes later.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomOnceQuest : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomOnceQuest"; }

    EXPORT_NODES(CustomOnceQuest)
};
