#pragma once
// The world skin dialog ("广告获得皮肤弹窗"), opened with an AdSkinContext by the skin spot of
// the map, which paused the stage (reason "ad_drive_trigger") for it: the skin's icon, title
// and ability. Every button closes it; after its disposal it queues "MSG_RESUME_STAGE" with
// the same reason, however it closed.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/AdSkinContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelAdSkin : public PanelBase {
public:
    static constexpr const char* PAUSE_REASON = "ad_drive_trigger";

    PanelAdSkin();
    std::string getSourceName() override { return "ui://skin/PanelAdSkin"; }
    std::string PANEL_NAME() const override { return "广告获得皮肤弹窗"; }
    void onPrepareData() override;
    void onLoaded() override;
    void dispose() override;

    void on_click_button_no();
    void on_click_button_ad();
    void on_click_button_close();
    void on_click_buttonNativeBannerGo();

    std::optional<AdSkinContext> ctx;
    int32_t skinId = 0;
    engine::Ref<ui::Button> button_no;
    engine::Ref<ui::Button> button_ad;
    engine::Ref<ScaleButton> button_close;
    engine::Ref<ui::Button> buttonNativeBannerGo;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::Loader> loaderTitle;
    engine::Ref<ui::TextField> labelAbility;
    engine::Ref<ui::TextField> labelAbilityAdd;

    EXPORT_NODES(PanelAdSkin, EXPORT_CLICK(cc, button_no), EXPORT_CLICK(cc, button_ad), EXPORT_CLICK(cc, button_close),
                 EXPORT_CLICK(CC, buttonNativeBannerGo), EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, loaderTitle),
                 EXPORT_NODE(cc, labelAbility), EXPORT_NODE(cc, labelAbilityAdd))
};
