#pragma once
// The game's own banner panel, which draws a native advertisement: a strip on layer
// FUNCTION that full-screen panels never hide, without mask or animation, its strip
// anchored to the bottom edge of the screen. The ad-point manager opens it on a banner
// play, shows and hides it, and fills it (loadFromData or "NATIVE_ADV_LOADED", whatever
// the ad point) or empties it (fillEmpty). The content stays hidden, and the
// advertisement's click area does nothing, until it is filled. Its click success
// ("ADV_CLICK_SUC" of its ad point) closes it 0.01 s later; "ADV_CLOSE_NATIVE_BANNER"
// closes only the panel. Every frame a tiny downloaded picture falls back to the built-in
// icon. Its closes report to the ad-point manager once, however often it is closed.
#include <optional>
#include <string>

#include "framework/core/Timer.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelLocalBanner : public PanelBase {
public:
    static constexpr float CLICK_SUC_CLOSE_DELAY = 0.01f;

    PanelLocalBanner() {
        bShowMask = false;
        panelLayer = PANEL_LAYER::FUNCTION;
        panelStyle = PANEL_STYLE::SPECIAL;
        bOpenAndCloseAnim = false;
    }
    std::string getSourceName() override { return "ui://channel/PanelLocalBanner"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onWeight() override;
    void onLoaded() override;

    // Fills with the advertisement (null: logged, filled empty). A non-empty url has its
    // "jpg.short.webp" rewritten in the record itself.
    void loadFromData(SdkStruct::NativeData* nativeData);
    // Hides the content until the next fill.
    void fillEmpty();
    // The base close, then the ad point's closes (closeAdv, closeNativeAdv with
    // bManualClose); the reports go out once.
    void close(bool bManualClose = false) override;
    // The base close, then closeNativeAdv(advName, false); reports once, as close.
    void closePanelOnly();
    // Reports the advertisement's click, only while the content is shown.
    void onAdvClick();

    void on_click_buttonFull();
    void on_click_buttonPanel();
    void on_click_button_close();

    // The ad point and the native advertisement drawn now, if any.
    std::string advName;
    std::optional<AdvUserData> userData;

    engine::Ref<ui::Button> buttonFull;
    engine::Ref<ui::Component> comBanner;
    engine::Ref<ui::TextField> labelDefaultAdvDesc;
    engine::Ref<ui::TextField> advTitle;
    engine::Ref<ui::TextField> advDesc;
    engine::Ref<ui::Loader> spriteDefaultAdvIcon;
    engine::Ref<ui::Loader> advIcon;
    engine::Ref<ui::Button> buttonPanel;
    engine::Ref<ui::Component> btnClick;
    engine::Ref<ui::Button> button_close;

    EXPORT_NODES(PanelLocalBanner, EXPORT_CLICK(cc, buttonFull), EXPORT_NODE(CC, comBanner),
                 EXPORT_NODE(cc, labelDefaultAdvDesc), EXPORT_NODE(cc, advTitle), EXPORT_NODE(cc, advDesc),
                 EXPORT_NODE(cc, spriteDefaultAdvIcon), EXPORT_NODE(cc, advIcon), EXPORT_CLICK(cc, buttonPanel),
                 EXPORT_NODE(CC, btnClick), EXPORT_CLICK(cc, button_close))

private:
    void fillIcon(SdkStruct::NativeData* nativeData);
    void onNativeAdvLoaded(const NativeAdvLoadedData& loaded);
    void onAdvClickSuc(const AdvUserData& data);
    // True the first time only: the closing reports go out once.
    bool takeCloseReport();

    TimerPtr pictureCheck_;
    TimerPtr clickSucClose_;
    bool closeReported_ = false;
};
