#pragma once
// The waiting overlay the Director shows while a wait reason is held (layer TOP, no mask,
// no open/close animation). Its opener hears of its creation 0.3 s after it is built. It
// fades its loading image in over 0.3 s, shows a random loading tip (the role_talk_db
// lines allowed on the loading screen, once the tables are loaded) and counts a fake
// percentage up to 99 % every 0.5 s. Opened with an open number as context it also
// closes itself when that scene load has ended and the fade-in is done; the Director's
// waits open it without context and close it with hideWait.
#include <cstdint>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"

class PanelWait : public PanelBase {
public:
    static constexpr float kCreateDelay = 0.3f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kFakeProgressTick = 0.5f;
    static constexpr int32_t kFakeProgressMax = 99;

    PanelWait() {
        bShowMask = false;
        bOpenAndCloseAnim = false;
        panelLayer = PANEL_LAYER::TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://load/PanelWait"; }
    std::string PANEL_NAME() const override { return "loading"; }
    void CustomDely(std::function<void()> callback) override;
    void onLoaded() override;

    void playInAnimation(std::function<void()> callback);
    bool tryCloseLoadingPanel();
    void onMsgLoadEnd(const std::any& payload);
    void on_click_graphLoading();

    bool bSceneLoadEnded = false;
    bool bAnimPlayEnd = false;
    TimerPtr timerFakeProgress;
    int32_t currFakeProgress = 0;

    engine::Ref<ui::Graph> graphLoading;
    engine::Ref<ui::Image> imageLoading;
    engine::Ref<ui::TextField> labelPropgress;
    engine::Ref<ui::TextField> labelTipInfo;

    EXPORT_NODES(PanelWait, EXPORT_NODE(CC, graphLoading), EXPORT_NODE(CC, imageLoading),
                 EXPORT_NODE(cc, labelPropgress), EXPORT_NODE(cc, labelTipInfo))

private:
    bool closeStarted_ = false;
};
