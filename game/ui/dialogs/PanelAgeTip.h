#pragma once
// The age-rating tip ("ui://load/PanelAgeTip", layer UI_TOP, animated), opened by the
// loading panel's age button: the channel's age text, or the remote configuration's before
// the channel has answered.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class PanelAgeTip : public PanelBase {
public:
    PanelAgeTip() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::UI_TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://load/PanelAgeTip"; }
    std::string PANEL_NAME() const override { return "适龄提示"; }
    void onLoaded() override;

    void on_click_buttonClose();
    // Bound to no node.
    void on_click_labelTip();

    engine::Ref<ui::TextField> labelTip;
    engine::Ref<ui::Button> buttonClose;

    EXPORT_NODES(PanelAgeTip, EXPORT_NODE(CC, labelTip), EXPORT_CLICK(CC, buttonClose))
};
