/*
 * Shows one native advertisement at a time and guards it with a small state machine: fillIcon does
 * nothing once an advertisement is in place, so a replacement must pass through fillEmpty first.
 * The first data comes from the opening context, later data from the loaded event of the same ad
 * point. Both fill methods call initClickType first, so the click areas are chosen even if no
 * advertisement arrives.
 */
#include "game/ui/dialogs/PanelLocalInterstitial.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrAdv.h"
#include "game/ui/dialogs/NativeAdvPicture.h"
#include "platform/engine/Log.h"

void PanelLocalInterstitial::onLoaded() {
    engine::Log::info("打开原生插屏广告...");
    // The context is used before the listeners are registered, so advName is already set when the
    // event handlers compare against it. A context of another type gives an empty fill.
    if (const auto* ctx = std::any_cast<NativeAdvLoadedData>(&context)) {
        userData = ctx->userData;
        advName = ctx->userData.advName.value_or("");
        SdkStruct::NativeData data = ctx->nativeData;
        fillIcon(&data);
    } else {
        fillIcon(nullptr);
    }
    MavEventDispatcher::RegisterEvent<NativeAdvLoadedData>(
        BASE_MSG::NATIVE_ADV_LOADED, this, [this](const NativeAdvLoadedData& d) { onNativeAdvLoaded(d); });
    MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_CLICK_SUC, this,
                                                   [this](const AdvUserData& d) { onAdvClickSuc(d); });
    pictureCheck_ = Timer::callLoopFrame(
        [this] {
            NativeAdvPicture::checkPicture(
                {advIcon.get(), spriteDefaultAdvIcon.get(), labelDefaultAdvDesc.get(), advDesc.get()});
        },
        this);
}

void PanelLocalInterstitial::onNativeAdvLoaded(const NativeAdvLoadedData& loaded) {
    // advName is fixed when the panel loads, so advertisements for other ad points are dropped
    // here, and userData always belongs to the one shown.
    if (loaded.userData.advName.value_or("") != advName) return;
    userData = loaded.userData;
    SdkStruct::NativeData data = loaded.nativeData;
    loadFromData(&data);
}

void PanelLocalInterstitial::loadFromData(SdkStruct::NativeData* nativeData) {
    show();
    // Without this step fillIcon would return at its FILLED check and the old advertisement would
    // stay on screen.
    fillEmpty();
    fillIcon(nativeData);
}

void PanelLocalInterstitial::initClickType() {
    // The mode is read once per panel, so a later change of the configuration does not move the
    // click areas of an open one. Mode 4, for example, shows buttonPanelSmall and hides
    // buttonFull; buttonPanel is hidden in every mode.
    if (bInited) return;
    bInited = true;
    const int32_t mode = db::tez_db::native_insert_mode;
    const bool small = mode == 2 || mode == 4;
    const bool full = mode == 3;
    if (auto* b = buttonPanel.get()) b->setVisible(false);
    if (auto* b = buttonPanelSmall.get()) b->setVisible(small);
    if (auto* b = buttonFull.get()) b->setVisible(full);
}

void PanelLocalInterstitial::fillIcon(SdkStruct::NativeData* nativeData) {
    initClickType();
    // A direct second call keeps the first advertisement. A disposed panel is left untouched,
    // which covers data that arrives late.
    if (state == FILLED || isDisposed()) return;
    if (!nativeData) {
        engine::Log::info("插屏PanelNativeAdv nativeData is nil");
        fillEmpty();
        return;
    }
    // fillEmpty hides the icon, so it has to be shown again before a refill can be seen.
    if (auto* icon = advIcon.get()) icon->setVisible(true);
    if (nativeData->url && !nativeData->url->empty()) NativeAdvPicture::rewriteUrl(*nativeData->url);
    if (auto* icon = advIcon.get()) icon->setUrl(nativeData->url.value_or(""));
    if (auto* t = advTitle.get()) t->setText(nativeData->title.value_or(""));
    if (auto* d = advDesc.get()) d->setText(nativeData->desc.value_or(""));
    // From here on clicks are reported, since onAdvClick checks this state and not the visibility
    // of a node.
    state = FILLED;
    engine::Log::info("PanelNativeAdv fill native icon");
}

void PanelLocalInterstitial::fillEmpty() {
    initClickType();
    // Repeated empty fills stop here; the first one also moves a panel that was never filled out
    // of NOT_FILLED.
    if (state == FILLED_EMPTY || isDisposed()) return;
    if (auto* icon = advIcon.get()) icon->setVisible(false);
    if (auto* t = advTitle.get()) t->setText("");
    if (auto* d = advDesc.get()) d->setText("");
    state = FILLED_EMPTY;
    engine::Log::info("PanelNativeAdv fill native empty");
}

void PanelLocalInterstitial::onAdvClickSuc(const AdvUserData& data) {
    // Success events of other ad points are ignored, and the stored timer keeps a second event
    // from planning another close.
    if (data.advName.value_or("") != advName || clickSucClose_) return;
    clickSucClose_ = Timer::callLater(CLICK_SUC_CLOSE_DELAY, [this] { close(false); }, this);
}

void PanelLocalInterstitial::close(bool bManualClose) {
    // Claimed before the base close, so a click success that follows a manual close, or the
    // reverse, adds no second report. The first close also decides the manual flag that is sent.
    const bool report = !closeReported_;
    closeReported_ = true;
    const std::string name = advName;
    PanelBase::close(false);
    if (!report) return;
    mgrAdv::closeAdv(name);
    mgrAdv::closeNativeAdv(name, bManualClose);
}

void PanelLocalInterstitial::onAdvClick() {
    if (state != FILLED) return;
    mgrAdv::onNativeAdvClick(advName, &userData);
}

// All click areas lead to the same report; the mode only decides which of them can be touched.
void PanelLocalInterstitial::on_click_buttonFull() { onAdvClick(); }
void PanelLocalInterstitial::on_click_buttonPanel() { onAdvClick(); }
void PanelLocalInterstitial::on_click_buttonPanelSmall() { onAdvClick(); }
void PanelLocalInterstitial::on_click_btnClick() { onAdvClick(); }
void PanelLocalInterstitial::on_click_button_close() { close(true); }

REGISTER_PANEL(PanelLocalInterstitial);
