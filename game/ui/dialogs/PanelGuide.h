#pragma once
// The tutorial overlay, opened with Director::openPanel and a PanelGuideContext. Declared
// ahead with its source; the highlight, the tip and the tap that sends "clickGuideMask"
// come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelGuideContext.h"

class PanelGuide : public PanelBase {
public:
    std::string getSourceName() override { return "ui://PanelGuide/PanelGuide"; }

    EXPORT_NODES(PanelGuide)
};
