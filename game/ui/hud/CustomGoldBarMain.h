#pragma once
// The HUD's coin bar ("ui://base/CustomGoldBarMain"), a child of the title bar. Declared
// ahead as a node of CustomTitleBar; its display and flying icons come with the currency
// bars' own work.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomGoldBarMain : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://base/CustomGoldBarMain"; }

    EXPORT_NODES(CustomGoldBarMain)
};
