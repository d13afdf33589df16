#pragma once
// The screen-recording share panel ("ui://main/PanelShare"): shows the recorded picture
// given as its context, stops the recording, and shares the last video from its share and
// play buttons; a successful share closes it. The panel owns the picture: it lets go of
// it once, when it is disposed.
#include <memory>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/hud/CustomMaskLoader.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Button.h"

class PanelShare : public PanelBase {
public:
    using Picture = std::shared_ptr<engine::Texture2D>;

    PanelShare() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://main/PanelShare"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onLoaded() override;
    void dispose() override;

    void on_click_btn_share();
    void on_click_button_play();
    void on_click_button_close();

    Picture texture2d;
    engine::Ref<ui::Button> btn_share;
    engine::Ref<CustomMaskLoader> maskLoader;
    engine::Ref<ScaleButton> button_close;
    engine::Ref<ScaleButton> button_play;

    EXPORT_NODES(PanelShare, EXPORT_CLICK(cc, btn_share), EXPORT_NODE(cc, maskLoader), EXPORT_CLICK(cc, button_close),
                 EXPORT_CLICK(cc, button_play))
};
