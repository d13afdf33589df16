#pragma once
// The video prompt ("看广告提示弹窗"), opened with a PanelAdDialogContext: the offer text, the
// ad point's statistic; its yes button has no action of its own, so the video is started by
// whoever opens it. The ad point's success closes it and runs sureCallback; the no button
// closes it and runs cancleCallback. Without a context it logs and closes.
#include <optional>

#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelAdDialogContext.h"
#include "platform/ui/TextField.h"

class PanelAdDialog : public OfferDialog {
public:
    PanelAdDialog();
    std::string getSourceName() override { return "ui://main/PanelAdDialog"; }
    std::string PANEL_NAME() const override { return "看广告提示弹窗"; }
    void onPrepareData() override;

    void on_click_button_no();

    std::optional<PanelAdDialogContext> ctx;
    engine::Ref<ui::TextField> text_desc;
    engine::Ref<ScaleButton> button_yes;
    engine::Ref<ui::Button> button_no;

    EXPORT_NODES(PanelAdDialog, EXPORT_NODE(cc, text_desc), EXPORT_NODE(cc, button_yes), EXPORT_CLICK(cc, button_no))

protected:
    bool prepareOffer() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    bool answered_ = false;
};
