#pragma once
// The privacy consent prompt ("ui://channel/PanelPrivacyTip", layer TOP, animated), opened
// by the last start-up step while the player has not agreed. Yes stores "bAgree" = "1" and
// closes; No asks the channel to end the game and keeps the prompt (shown only while
// "bAgree" is empty); the two links open the policy viewer. The policy documents live on
// the policy host (net::Settings host "policy").
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"

class PanelPrivacyTip : public PanelBase {
public:
    static constexpr const char* AGREE_KEY = "bAgree";
    static constexpr const char* POLICY_SERVICE = "policy";
    static constexpr const char* PRIVACY_POLICY_PATH = "/notice/policy/oppofendrelpolicy.json";
    static constexpr const char* USER_AGREEMENT_PATH = "/notice/policy/fendreluseragreement.json";

    PanelPrivacyTip() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::TOP;
    }
    std::string getSourceName() override { return "ui://channel/PanelPrivacyTip"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onLoaded() override;

    // The document's address on the policy host.
    static std::string policyUrl(const std::string& path);

    void on_click_buttonPrivacy();
    void on_click_buttonNo();
    void on_click_buttonYes();
    void on_click_buttonPrivacy2();

    engine::Ref<ui::Button> buttonPrivacy;
    engine::Ref<ui::Button> buttonNo;
    engine::Ref<ui::Button> buttonYes;
    engine::Ref<ui::Button> buttonPrivacy2;

    EXPORT_NODES(PanelPrivacyTip, EXPORT_CLICK(cc, buttonPrivacy), EXPORT_CLICK(cc, buttonNo),
                 EXPORT_CLICK(cc, buttonYes), EXPORT_CLICK(cc, buttonPrivacy2))
};
