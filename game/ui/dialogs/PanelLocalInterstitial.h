#pragma once
// The game's own interstitial panel for a native advertisement, opened by the ad-point
// manager with a NativeAdvLoadedData context on layer FUNCTION, animated, never hidden by
// full-screen panels. State 0 (not filled) becomes 1 (an advertisement) or 2 (filled
// empty) on the first fill; a later "NATIVE_ADV_LOADED" of its ad point refills it
// through 2 to 1. The first fill of either kind chooses which click areas show, by the
// remote native_insert_mode (2 and 4: the small panel, 3: the full screen, other: none;
// btnClick and the close button always stay). Clicks report only while state is 1. Its
// click success closes it 0.05 s later; the close button closes it as a manual close; the
// reports to the ad-point manager go out once. Every frame a tiny downloaded picture
// falls back to the built-in icon.
#include <string>

#include "framework/core/Timer.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelLocalInterstitial : public PanelBase {
public:
    static constexpr float CLICK_SUC_CLOSE_DELAY = 0.05f;
    enum State : int32_t { NOT_FILLED = 0, FILLED = 1, FILLED_EMPTY = 2 };

    PanelLocalInterstitial() {
        panelLayer = PANEL_LAYER::FUNCTION;
        panelStyle = PANEL_STYLE::SPECIAL;
        bOpenAndCloseAnim = true;
    }
    std::string getSourceName() override { return "ui://channel/PanelLocalInterstitial"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onLoaded() override;

    // Shows the panel, fills it empty, then with the advertisement (null: logged, empty).
    void loadFromData(SdkStruct::NativeData* nativeData);
    void fillIcon(SdkStruct::NativeData* nativeData);
    void fillEmpty();
    // The base close, then closeAdv and closeNativeAdv(advName, bManualClose), once.
    void close(bool bManualClose = false) override;
    // Not disposed and the click areas chosen.
    bool canFillUi() const { return !isDisposed() && bInited; }
    // Reports the advertisement's click, only while an advertisement is shown.
    void onAdvClick();

    void on_click_buttonFull();
    void on_click_buttonPanel();
    void on_click_buttonPanelSmall();
    void on_click_btnClick();
    void on_click_button_close();

    std::string advName;
    AdvUserData userData;
    int32_t state = NOT_FILLED;
    bool bInited = false;

    engine::Ref<ui::Loader> spriteDefaultAdvIcon;
    engine::Ref<ui::Loader> advIcon;
    engine::Ref<ui::TextField> labelDefaultAdvDesc;
    engine::Ref<ui::TextField> advTitle;
    engine::Ref<ui::TextField> advDesc;
    engine::Ref<ui::Button> buttonFull;
    engine::Ref<ui::Button> buttonPanel;
    engine::Ref<ui::Button> buttonPanelSmall;
    engine::Ref<ui::Button> button_close;
    engine::Ref<ui::Button> btnClick;

    EXPORT_NODES(PanelLocalInterstitial, EXPORT_NODE(cc, spriteDefaultAdvIcon), EXPORT_NODE(cc, advIcon),
                 EXPORT_NODE(cc, labelDefaultAdvDesc), EXPORT_NODE(cc, advTitle), EXPORT_NODE(cc, advDesc),
                 EXPORT_CLICK(cc, buttonFull), EXPORT_CLICK(cc, buttonPanel), EXPORT_CLICK(cc, buttonPanelSmall),
                 EXPORT_CLICK(cc, button_close), EXPORT_CLICK(cc, btnClick))

private:
    void initClickType();
    void onNativeAdvLoaded(const NativeAdvLoadedData& loaded);
    void onAdvClickSuc(const AdvUserData& data);

    TimerPtr pictureCheck_;
    TimerPtr clickSucClose_;
    bool closeReported_ = false;
};
