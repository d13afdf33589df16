#pragma once
// The yes/no dialog ("通用提示窗"), opened by the alert service with a DialogContext. It
// shows the context's desc (a null desc keeps the package's text); yes and no first close
// the dialog, then call onYes or onNo. The close button only logs. Opened with anything
// else, it closes at once.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/DialogContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class PanelDialog : public PanelBase {
public:
    PanelDialog() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::UI_TOP;
    }
    std::string getSourceName() override { return "ui://main/PanelDialog"; }
    std::string PANEL_NAME() const override { return "通用提示窗"; }
    void onLoaded() override;

    void on_click_buttonClose();
    void on_click_buttonNativeBannerGo();
    void on_click_button_yes();
    void on_click_button_no();

    std::optional<DialogContext> ctx;
    engine::Ref<ui::TextField> labelTitle;
    engine::Ref<ui::TextField> text_desc;
    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonNativeBannerGo;
    engine::Ref<ui::Button> button_yes;
    engine::Ref<ui::Button> button_no;

    EXPORT_NODES(PanelDialog, EXPORT_NODE(cc, labelTitle), EXPORT_NODE(cc, text_desc), EXPORT_CLICK(cc, buttonClose),
                 EXPORT_CLICK(CC, buttonNativeBannerGo), EXPORT_CLICK(cc, button_yes), EXPORT_CLICK(cc, button_no))
};
