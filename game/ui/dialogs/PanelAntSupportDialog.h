#pragma once
// The ant-support ad offer (context: the reward ItemInfo), queued through the Director's panel queue the first time its feature room can
// be dug. Declared ahead with its source; its pages come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelAntSupportDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://supoort/PanelAntSupportDialog"; }

    EXPORT_NODES(PanelAntSupportDialog)
};
