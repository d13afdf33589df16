#pragma once
// The add-to-desktop prompt ("添加到桌面提示弹窗"): go asks the platform to add the
// desktop shortcut and closes; close only closes. Nothing in the game opens it.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"

class PanelAddDeskTop : public PanelBase {
public:
    PanelAddDeskTop() {
        panelLayer = PANEL_LAYER::UI_TOP;
        panelStyle = PANEL_STYLE::DIALOG;
        bOpenAndCloseAnim = true;
    }
    std::string getSourceName() override { return "ui://PanelAddDeskTop/PanelAddDeskTop"; }
    std::string PANEL_NAME() const override { return "添加到桌面提示弹窗"; }

    void on_click_buttonClose();
    void on_click_buttonGo();

    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonGo;

    EXPORT_NODES(PanelAddDeskTop, EXPORT_CLICK(CC, buttonClose), EXPORT_CLICK(CC, buttonGo))
};
