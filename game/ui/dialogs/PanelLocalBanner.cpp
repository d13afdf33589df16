/*
 * Fills a banner strip with a native advertisement and passes its clicks and closes on to mgrAdv.
 * Data arrives through loadFromData or the loaded event, and both end in fillIcon. The root node's
 * visibility doubles as the "filled" flag: fillIcon and fillEmpty set it and onAdvClick tests it.
 * The two ways of closing share one report flag, so whichever runs first decides what is reported.
 */
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/helpers/ObjExtentions.h"
#include "game/channel/mgrAdv.h"
#include "game/ui/dialogs/NativeAdvPicture.h"
#include "platform/engine/Log.h"

void PanelLocalBanner::onWeight() {
    PanelBase::onWeight();
    if (auto* strip = comBanner.get()) ObjExtentions::WidgetBottom(strip);
}

void PanelLocalBanner::onLoaded() {
    engine::Log::info("打开原生banner...");
    if (auto* b = buttonFull.get()) b->setVisible(false);
    fillEmpty();
    MavEventDispatcher::RegisterEvent<NativeAdvLoadedData>(
        BASE_MSG::NATIVE_ADV_LOADED, this, [this](const NativeAdvLoadedData& d) { onNativeAdvLoaded(d); });
    MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_CLICK_SUC, this,
                                                   [this](const AdvUserData& d) { onAdvClickSuc(d); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::ADV_NATIVE_BANNER, this, [this] { closePanelOnly(); });
    pictureCheck_ = Timer::callLoopFrame(
        [this] {
            NativeAdvPicture::checkPicture(
                {advIcon.get(), spriteDefaultAdvIcon.get(), labelDefaultAdvDesc.get(), advDesc.get()});
        },
        this);
}

// Leaves advName and userData as they are, so later clicks and closes are still reported for the
// ad point set before.
void PanelLocalBanner::loadFromData(SdkStruct::NativeData* nativeData) { fillIcon(nativeData); }

void PanelLocalBanner::onNativeAdvLoaded(const NativeAdvLoadedData& loaded) {
    // The panel takes over the ad point of the newest advertisement, so click success and close
    // reports follow it from now on.
    advName = loaded.userData.advName.value_or("");
    userData = loaded.userData;
    // fillIcon rewrites the url inside the record it is given, so it gets a copy and the event's
    // const data stays unchanged.
    SdkStruct::NativeData data = loaded.nativeData;
    fillIcon(&data);
}

void PanelLocalBanner::fillIcon(SdkStruct::NativeData* nativeData) {
    if (!nativeData) {
        engine::Log::info("PanelNativeBanner nativeData is nil");
        fillEmpty();
        return;
    }
    if (auto* root = resNode.get()) root->setVisible(true);
    if (nativeData->url && !nativeData->url->empty()) NativeAdvPicture::rewriteUrl(*nativeData->url);
    if (auto* icon = advIcon.get()) icon->setUrl(nativeData->url.value_or(""));
    if (auto* t = advTitle.get()) t->setText(nativeData->title.value_or(""));
    if (auto* d = advDesc.get()) d->setText(nativeData->desc.value_or(""));
    engine::Log::info("PanelNativeBanner fill native icon");
}

void PanelLocalBanner::fillEmpty() {
    if (auto* root = resNode.get()) root->setVisible(false);
    engine::Log::info("PanelNativeBanner fill native empty");
}

void PanelLocalBanner::onAdvClickSuc(const AdvUserData& data) {
    // A pending timer also blocks further ones, so repeated success events plan one close. Closing
    // by timer keeps the panel open until the event's handlers are done.
    if (data.advName.value_or("") != advName || clickSucClose_) return;
    clickSucClose_ = Timer::callLater(CLICK_SUC_CLOSE_DELAY, [this] { close(false); }, this);
}

bool PanelLocalBanner::takeCloseReport() {
    if (closeReported_) return false;
    closeReported_ = true;
    return true;
}

void PanelLocalBanner::close(bool bManualClose) {
    // The report is claimed before the base close, so a nested call finds it taken. The name is
    // copied for the same stretch, so the reports below do not depend on the member after closing.
    const bool report = takeCloseReport();
    const std::string name = advName;
    PanelBase::close(false);
    if (!report) return;
    mgrAdv::closeAdv(name);
    mgrAdv::closeNativeAdv(name, bManualClose);
}

// Unlike close, this leaves out closeAdv. If it runs first, a later close sends nothing at all,
// because the shared flag is already used up.
void PanelLocalBanner::closePanelOnly() {
    const bool report = takeCloseReport();
    const std::string name = advName;
    PanelBase::close(false);
    if (report) mgrAdv::closeNativeAdv(name, false);
}

void PanelLocalBanner::onAdvClick() {
    const auto* root = resNode.get();
    if (!root || !root->visible()) return;
    // userData is empty when the strip was filled by loadFromData alone; the click is then
    // reported with the name and a null record.
    mgrAdv::onNativeAdvClick(advName, userData ? &*userData : nullptr);
}

void PanelLocalBanner::on_click_buttonFull() { engine::Log::info("---> on_click_buttonFull"); }

void PanelLocalBanner::on_click_buttonPanel() { onAdvClick(); }

void PanelLocalBanner::on_click_button_close() { close(true); }

REGISTER_PANEL(PanelLocalBanner);
