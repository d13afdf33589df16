#pragma once
// The policy viewer ("ui://channel/PanelPrivacy", layer TOP, animated) with an
// AdvanceSettingData context: it shows a built-in text at once and replaces it with the
// "policyText" of the document fetched from the context's address. A failed or late
// request, or a reply that is no such document, leaves the built-in text.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"

class PanelPrivacy : public PanelBase {
public:
    PanelPrivacy() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::TOP;
    }
    std::string getSourceName() override { return "ui://channel/PanelPrivacy"; }
    std::string PANEL_NAME() const override { return "隐私政策界面"; }
    void onLoaded() override;
    // The reply of the policy request.
    void onPolicyReply(bool ok, const std::string& text);

    void on_click_buttonYes();

    engine::Ref<ui::TextField> labelTitle;
    engine::Ref<ui::TextField> text_desc;
    engine::Ref<ui::TextField> text_desc_oppocorvathpolicy;
    engine::Ref<ui::TextField> text_desc_oppopolicy;
    engine::Ref<ui::TextField> text_desc_oppofendrelpolicy;
    engine::Ref<ui::List> list;
    engine::Ref<ui::Button> buttonYes;

    EXPORT_NODES(PanelPrivacy, EXPORT_NODE(cc, labelTitle), EXPORT_NODE(cc, text_desc),
                 EXPORT_NODE(cc, text_desc_oppocorvathpolicy), EXPORT_NODE(cc, text_desc_oppopolicy),
                 EXPORT_NODE(cc, text_desc_oppofendrelpolicy), EXPORT_NODE(cc, list), EXPORT_CLICK(cc, buttonYes))
};
