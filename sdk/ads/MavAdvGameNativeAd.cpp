/*
 * Drives one native advertisement from show to close. A show asks loadCall for data, replies to
 * the game with the outcome, and then runs either the show callbacks or the error callback. Clicks
 * and closes count only while showing_ is set, and the manager's call runs before the owner's
 * callback.
 */
#include "sdk/ads/MavAdvGameNativeAd.h"

#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavTools.h"

MavJson MavAdvGameNativeAd::result(const MavJson& request, MavAdvEnum::AdvType type, const MavAdvNativeData* data,
                                   const MavError* error) {
    const std::string advId = MavTools::getStringValue(request, "advId", "");
    MavJson r = MavJson::object();
    r["code"] = data ? 1 : 0;
    r["msg"] = error ? error->errMsg() : std::string("播放成功");
    r["userData"] = MavTools::getStringValue(request, "userData", "");
    r["advId"] = advId;
    std::string tag = MavTools::getStringValue(request, "tag", "");
    r["tag"] = tag.empty() ? advId : tag;
    r["nativeType"] = MavAdvEnum::name(type);
    // A failed load has no data: the six keys go as empty texts.
    r["nativeData"] = (data ? *data : MavAdvNativeData{}).toJson();
    return r;
}

void MavAdvGameNativeAd::show(const MavJson& data) {
    if (showing_) return;
    showing_ = true;
    if (!loadCall) return;
    std::weak_ptr<MavAdvGameNativeAd> weak = weak_from_this();
    // The callback may run after show has returned, so it keeps its own copy of the request; the
    // weak link lets the handle die while a load is pending.
    const MavJson request = data;
    loadCall([weak, request](const MavAdvNativeData* native, const MavError* error) {
        auto self = weak.lock();
        // A result that arrives once the handle is closed or destroyed is dropped, with no reply
        // to the game.
        if (!self || !self->showing_) return;
        MavSdkManager::SendMsgToGame(RESULT_CMD, result(request, self->adType, native, error), true);
        if (native) {
            report(self->showCall);
            report(self->onShowCallback);
        } else {
            self->reportError(error ? *error : MavAdvErrors::unknown());
        }
    });
}

void MavAdvGameNativeAd::click() {
    if (!showing_) return;
    report(clickCall);
    report(onClickCallback);
}

void MavAdvGameNativeAd::close() {
    if (!showing_) return;
    // Cleared before the callbacks run, so a callback that calls close again returns at once.
    showing_ = false;
    report(closeCall);
    report(onCloseCallback);
}

void MavAdvGameNativeAd::destroy() {
    showing_ = false;
    // Moved out and cleared before it runs, so a repeated or nested destroy does not run it twice.
    MavAdvCallback call = std::move(destroyCall);
    clickCall = nullptr;
    showCall = nullptr;
    closeCall = nullptr;
    destroyCall = nullptr;
    if (call) call();
}
