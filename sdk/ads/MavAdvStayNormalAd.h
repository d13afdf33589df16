#pragma once
// The handle of the banner and custom families (MavAdvBannerNormalAd and
// MavAdvCustomNormalAd): the calls its manager binds to an item, and the owner's
// callbacks. F::Handle is the family's handle interface.
//
// Each show answers once: an error ends it and goes to onError, success goes to onShow.
// The custom family's close-back, run when the item closes, ends the handle's show and
// runs onClose; the banner family never runs onClick.
#include <memory>
#include <string>

#include "sdk/ads/MavAdvCallbacks.h"
#include "sdk/ads/MavAdvHandleCallbacks.h"
#include "sdk/core/MavJson.h"

template <class F>
class MavAdvStayNormalAd : public MavAdvHandleCallbacks<typename F::Handle>,
                           public std::enable_shared_from_this<MavAdvStayNormalAd<F>> {
public:
    // (request data, answer, close-back); the banner family's items take no close-back.
    using ShowCall = std::function<void(const MavJson& data, MavAdvResultCallback answer, MavAdvCallback closeBack)>;

    static inline const std::string TAG = F::kHandleTag;

    explicit MavAdvStayNormalAd(std::string arg_) : arg(std::move(arg_)) {}

    void show(const MavJson& data) override {
        if (isShowing || !showCall) return;
        isShowing = true;
        std::weak_ptr<MavAdvStayNormalAd> weak = this->weak_from_this();
        auto answered = std::make_shared<bool>(false);
        auto answer = [weak, answered](const MavError* error) {
            if (*answered) return;
            *answered = true;
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                self->isShowing = false;
                self->reportError(*error);
            } else {
                report(self->onShowCallback);
            }
        };
        MavAdvCallback closeBack;
        if constexpr (F::kCloseBack) {
            closeBack = [weak] {
                auto self = weak.lock();
                if (!self || !self->isShowing) return;
                self->isShowing = false;
                report(self->onCloseCallback);
            };
        }
        ShowCall call = showCall;  // the call may destroy this handle's bindings
        call(data, answer, closeBack);
    }

    void close() override {
        if (!isShowing) return;
        isShowing = false;
        report(closeCall);
        report(this->onCloseCallback);
    }

    void destroy() override {
        MavAdvCallback call = std::move(destroyCall);
        isShowing = false;
        showCall = nullptr;
        closeCall = nullptr;
        destroyCall = nullptr;
        if (call) call();
    }

    // ---- state, in the order of the handle's fields ----
    bool isShowing = false;
    std::string arg;
    ShowCall showCall;
    MavAdvCallback closeCall;
    MavAdvCallback destroyCall;
    // The owner's callbacks are those of MavAdvHandleCallbacks.

private:
    using MavAdvHandleCallbacks<typename F::Handle>::report;
};
