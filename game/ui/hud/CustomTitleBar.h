#pragma once
// The top bar holding the coin and diamond bars ("ui://base/CustomTitleBar"); the HUD
// binds it as "cc_componentTitleBar", and dialogs that show the currencies bind the same
// item. It listens to the three mode-switch events and does nothing on them.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "game/ui/hud/CustomDiamondBarMain.h"
#include "game/ui/hud/CustomGoldBarMain.h"

class CustomTitleBar : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://base/CustomTitleBar"; }
    void onCreate() override;

    engine::Ref<CustomGoldBarMain> customGoldBar;
    engine::Ref<CustomDiamondBarMain> customDiamondBar;

    EXPORT_NODES(CustomTitleBar, EXPORT_NODE(cc, customGoldBar), EXPORT_NODE(cc, customDiamondBar))
};
