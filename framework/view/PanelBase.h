#pragma once
// Base of every screen-level panel. Opened through the Director, which places it on the
// stack of its layer (panelLayer) and applies its style (panelStyle).
//
// Creation, create(callback): full-screen; the mask (when bShowMask: a black graph under
// the content, fading to panelMaskAlpha in 0.3 s of real time); Director::addPanel (the
// panel gets the focus before its content exists); the view's creation; its result goes
// to CustomDely and from there to the opener (straight to the opener when the panel is
// gone by then).
//
// Set-up, in this order: the opener's callback, "VIEW_MANAGER_VIEW_OPEN" (payload
// viewName), the jump-widget and interstitial hooks, batching, onWeight(), onLoaded(),
// then onOpenComplete() (at once, or after the 0.46 s open animation when
// bOpenAndCloseAnim). Animations and delays run on real time (also at time scale 0).
//
// Closing, close(imm): at once when imm or without animations; else the mask fades out
// in 0.15 s and the close animation (0.2 s) runs first. The finish disposes a panel that
// has not loaded, or lets the Director close it. "VIEW_MANAGER_VIEW_CLOSE" (payload
// viewName) goes out once per panel, after its removal, however it closed (close, the
// Director, or disposal). A panel whose close has begun never gets onOpenComplete; no
// delayed callback touches a disposed panel.
#include <functional>
#include <optional>
#include <string>

#include "framework/core/Timer.h"
#include "framework/view/PanelTypes.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewEffects.h"
#include "platform/ui/Graph.h"

class PanelBase : public ViewBase {
public:
    static constexpr float kMaskFadeIn = 0.3f;
    static constexpr float kMaskFadeOut = 0.15f;
    static constexpr float kOpenDelay = 0.05f;
    static constexpr float kOpenScaleTime = 0.4f;
    static constexpr float kOpenFadeTime = 0.35f;
    static constexpr float kOpenCompleteTime = 0.46f;
    static constexpr float kCloseTime = 0.2f;

    using EffectCallback = ViewEffects::Callback;

    PanelBase() = default;
    ~PanelBase() override = default;

    void create(SuccessCallback callback) override;
    void onCreate() override;
    void setTop() override;
    void setBottom() override;
    void dispose() override;

    // A human-readable name of the panel.
    virtual std::string PANEL_NAME() const { return {}; }
    // Delays the opener's notice; the base calls back at once.
    virtual void CustomDely(std::function<void()> callback) {
        if (callback) callback();
    }
    virtual void onWeight() {}
    virtual void onLoaded() {}
    virtual void onOpenComplete() {}
    // Records the focus, then runs the banner and statistics hooks.
    virtual void onFocus(bool focus);
    virtual void close(bool imm = false);
    virtual void onPanelOpenAnim(std::function<void()> onComplete);
    virtual void onPanelCloseAnim(std::function<void()> onComplete);

    // Effects
    void addEffect(const std::string& url, ui::Graph* holder, float duration, float scale,
                   EffectCallback callback = {}) {
        effs.add(this, url, holder, duration, scale, std::nullopt, std::move(callback));
    }
    void addEffect2(const std::string& url, ui::Graph* holder, float duration, float scale, float rotation,
                    EffectCallback callback = {}) {
        effs.add(this, url, holder, duration, scale, rotation, std::move(callback));
    }
    void removeEffect(const std::string& url, const ui::Graph* holder) { effs.remove(url, holder); }
    void removeAllEffects() { effs.removeAll(); }

    // Advertisement and statistics hooks (driven by the tables keyed by viewName).
    void adaptJumpOtherGame();
    void adaptInsertAdv();
    void adaptBannerAdv();
    void adaptStatisDuration();

    int32_t panelLayer = PANEL_LAYER::UI;
    PANEL_STYLE panelStyle = PANEL_STYLE::DIALOG;
    bool isFocus = false;
    bool bOpenAndCloseAnim = false;
    bool bResetRootNode = true;
    bool bShowMask = true;
    bool bMaskClose = false;
    bool bResNodeBatch = true;
    engine::Ref<ui::Graph> panelMask;
    float panelMaskAlpha = 0.7f;
    ViewEffects effs;

    // The banner shown for the focused panel, shared by all panels.
    static inline std::string showingBannerAdvId;
    static inline double lastShowingNativeBannerTime = 0;
    static inline float NATIVE_BANNER_REFRESH_INTERVALE = 0;
    static void resetStatics();

    bool isClosing() const { return closing_; }

private:
    friend class Director;
    void _close();
    void sendCloseNotice();
    // The banner-button updater (one per panel at a time).
    void startBannerButtonUpdater();

    bool createStarted_ = false;
    bool closing_ = false;
    bool closeSent_ = false;
    TimerPtr bannerUpdater_;
    bool bannerClickAdded_ = false;
};
