// Advertisements that belong to panels: the custom advertisement that follows the topmost
// listed panel, the local banner panel of banner plays, native advertisement results,
// clicks and closes.
#include "framework/config/db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/view/Director.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStructCommands.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrAdvInternal.h"
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "game/ui/dialogs/PanelLocalInterstitial.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

namespace {

// std::any_cast matches the stored type exactly, so a std::string and a const char* have to be
// tried one after the other. A null character pointer, an empty any or any other type gives
// nullopt, while an empty text is still returned as a name.
std::optional<std::string> viewNameOf(const std::any& payload) {
    if (const auto* s = std::any_cast<std::string>(&payload)) return *s;
    if (const auto* c = std::any_cast<const char*>(&payload); c && *c) return std::string(*c);
    return std::nullopt;
}

// The owner is recorded before the play and stays recorded even if dispatchAdv returns false, so
// refreshCustomAd does not try again for the same panel. The check is skipped because
// bCustomEnabled already holds its outcome, and checkActive would draw at random a second time.
void openCustomAd(std::string viewName) {
    const auto* row = db::get_ad_banner_int_ui_db(viewName);
    if (!row) return;
    mgrAdv::currCustomAdOwnerViewName = std::move(viewName);
    mgrAdv::dispatchAdv(row->customEventId.value_or(""), {}, true);
}

// The owner is cleared even when its row cannot be found; otherwise refreshCustomAd would go on
// believing that an advertisement is open.
void closeCustomAd() {
    if (!mgrAdv::currCustomAdOwnerViewName) return;
    const auto* row = db::get_ad_banner_int_ui_db(*mgrAdv::currCustomAdOwnerViewName);
    if (row) mgrAdv::closeAdv(row->customEventId.value_or(""));
    mgrAdv::currCustomAdOwnerViewName.reset();
}

// The first visible panel, topmost first, that is listed and takes custom advertisements.
const mgrAdv::OpeningPanelInfo* topPanel() {
    // A panel with bIgnoreCustom is looked through rather than ending the search, so the listed
    // panel beneath it keeps or receives the advertisement.
    for (PanelBase* p : Director::getPanels()) {
        auto it = mgrAdv::openingPanelInfo.find(p->viewName);
        if (it != mgrAdv::openingPanelInfo.end() && !it->second.bIgnoreCustom) return &it->second;
    }
    return nullptr;
}

// Brings the open advertisement in line with the panel list and can be called at any time: when
// the owner is already the top panel, nothing is closed or reopened. Owners are compared by view
// name, not by panel instance.
void refreshCustomAd() {
    // The last listed panel closed: its custom advertisement goes with it.
    if (mgrAdv::openingPanelInfo.empty()) {
        closeCustomAd();
        return;
    }
    const mgrAdv::OpeningPanelInfo* top = topPanel();
    if (!top) {
        closeCustomAd();
        return;
    }
    if (!mgrAdv::currCustomAdOwnerViewName) {
        engine::Log::info("  没有自定义广告开启");
        if (top->bCustomEnabled) {
            engine::Log::info("  开启新自定义广告");
            openCustomAd(top->viewName);
        }
        return;
    }
    engine::Log::info("  已有自定义广告开启");
    if (*mgrAdv::currCustomAdOwnerViewName == top->viewName) {
        engine::Log::info("  顶层面板是当前自定义广告的面板，忽略");
        return;
    }
    engine::Log::info("  顶层面板发生了改变");
    if (top->bCustomEnabled) {
        engine::Log::info("  顶层面板有自定义广告");
        engine::Log::info("  关闭当前自定义广告");
        // The name is copied first because top points into openingPanelInfo, and closing sends
        // commands and events; the copy stays valid whatever happens to the map meanwhile.
        const std::string next = top->viewName;
        closeCustomAd();
        engine::Log::info("  开启新自定义广告");
        openCustomAd(next);
    } else {
        engine::Log::info("  顶层面板没有自定义广告，关闭当前自定义广告");
        closeCustomAd();
    }
}

}  // namespace

void mgrAdvLocal::openBannerNativeAdv() {
    if (auto* banner = Director::findPanel<PanelLocalBanner>(-1)) banner->show();
    else Director::openPanel<PanelLocalBanner>();
}

// Hiding takes effect at once, but emptying has to wait for the panel's content. The callback
// holds a Ref and tests it, since the panel may be gone by the time loading ends. The native close
// is sent even when no banner panel exists.
void mgrAdvLocal::closeBannerNativeAdv(const std::string& advName) {
    if (auto* banner = Director::findPanel<PanelLocalBanner>(-1)) {
        banner->hide();
        engine::Ref<PanelLocalBanner> ref(banner);
        banner->callIfLoaded([ref] {
            if (auto* b = ref.get()) b->fillEmpty();
        });
    }
    mgrAdv::closeNativeAdv(advName, false);
}

// Views without a row in the banner table are ignored. The draw made by checkActive happens once,
// when the name is first listed; a repeated open message for a listed name keeps that outcome and
// only refreshes.
void mgrAdv::onMsgViewManagerViewOpen(const std::any& payload) {
    auto viewName = viewNameOf(payload);
    if (!viewName) return;
    const auto* row = db::get_ad_banner_int_ui_db(*viewName);
    if (!row) return;
    if (!openingPanelInfo.count(*viewName)) {
        OpeningPanelInfo info;
        info.viewName = *viewName;
        info.bCustomEnabled = checkActive(row->customEventId.value_or(""));
        info.bIgnoreCustom = row->customAdMode < 0;
        openingPanelInfo.emplace(*viewName, info);
    }
    refreshCustomAd();
}

// The entry is erased at once, so topPanel no longer finds this name even if Director still lists
// the panel. The refresh is left to a zero-delay timer instead of running inside the close
// message.
void mgrAdv::onMsgViewManagerViewClose(const std::any& payload) {
    auto viewName = viewNameOf(payload);
    if (!viewName || !db::get_ad_banner_int_ui_db(*viewName)) return;
    openingPanelInfo.erase(*viewName);
    Timer::callLater(0, [] { refreshCustomAd(); });
}

// closeType is 1 for a manual close and 0 for one made by the game. ADV_CLOSE_NATIVE goes out
// right after the command, without waiting for an answer from the SDK.
void mgrAdv::closeNativeAdv(const std::string& advName, bool bManualClose) {
    if (advName.empty()) return;
    const auto* row = getAdvDb(advName);
    if (!row) return;
    AdvUserData userData;
    userData.advName = advName;
    SdkStruct::C_closeNativeAdv cmd;
    cmd.advId = row->advId;
    cmd.closeType = bManualClose ? 1 : 0;
    cmd.userData = userData.toJsonText();
    SdkBridge::sendToSdk("/c/closeNativeAdv", cmd);
    MavEventDispatcher::DispatchEventImm("ADV_CLOSE_NATIVE", advName);
}

void mgrAdv::onNativeAdvClick(const std::string& advName, AdvUserData* userData) {
    const auto* row = getAdvDb(advName);
    if (!row) return;
    // The mark is set on the caller's own record before it is turned into text below, so it
    // outlives this call.
    if (userData) userData->bClick = true;
    SdkStruct::C_clickNativeAdv cmd;
    cmd.advId = row->advId;
    cmd.tag = row->tag;
    if (userData) cmd.userData = userData->toJsonText();
    SdkBridge::sendToSdk("/c/clickNativeAdv", cmd);
}

// The point's name travels inside userData, and its row decides the route: an interstitial opens
// its own panel, an embedded one is announced by event, and any other type goes to the local
// banner panel. With no banner panel open, that last kind of result is dropped.
void mgrAdv::openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& data) {
    engine::Log::info("mgrAdv:openNativeAdvResult code:" + std::to_string(data.code));
    if (data.code != 1) {
        engine::Log::info("打开原生广告失败:" + engine::cutForLog(data.msg.value_or("")));
        return;
    }
    NativeAdvLoadedData loaded;
    loaded.userData = AdvUserData::parse(data.userData.value_or(""));
    loaded.nativeData = data.nativeData.value_or(SdkStruct::NativeData{});
    const auto* row = getAdvDb(loaded.userData.advName.value_or(""));
    if (!row) {
        engine::Log::error("mgrAdv.openNativeAdvResult userData数据异常");
        return;
    }
    const std::string type = row->advType.value_or("");
    if (type == AdvType::interstitial) {
        Director::openPanelWithSingleton<PanelLocalInterstitial>(loaded);
    } else if (type == AdvType::embedded) {
        MavEventDispatcher::DispatchEventImm("NATIVE_ADV_LOADED", loaded);
    } else if (auto* banner = Director::findPanel<PanelLocalBanner>(-1)) {
        // The event waits until the panel is loaded, and loaded is captured by value because the
        // callback may run after this method has returned.
        banner->callIfLoaded([loaded] { MavEventDispatcher::DispatchEventImm("NATIVE_ADV_LOADED", loaded); });
    }
}

void mgrAdv::clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult&) {
    engine::Log::info("这个消息好像没有作用");
}

void mgrAdv::clickAdvResult_V6(const SdkStruct::R_clickAdvResult& data) {
    engine::Log::info("mgrAdv:clickAdvResult code:" + std::to_string(data.code));
    if (data.code == 1)
        MavEventDispatcher::DispatchEventImm("ADV_CLICK_SUC", AdvUserData::parse(data.userData.value_or("")));
}
