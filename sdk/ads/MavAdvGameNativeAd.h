#pragma once
// The native handle: the calls its manager binds to the argument's item, and the owner's
// callbacks. A show loads the data (or takes the loaded data), sends it to the game as
// "/c/openNativeAdvResult" and, with data, shows it; after a failed load the handle stays
// showing until it is closed.
#include <memory>
#include <string>

#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvHandleCallbacks.h"
#include "sdk/ads/MavAdvNativeAd.h"

class MavAdvGameNativeAd : public MavAdvHandleCallbacks<MavAdvNativeAd>,
                           public std::enable_shared_from_this<MavAdvGameNativeAd> {
public:
    static inline const std::string TAG = "nativeAd/MavAdvGameNativeAd";
    static constexpr const char* RESULT_CMD = "/c/openNativeAdvResult";

    MavAdvGameNativeAd(MavAdvEnum::AdvType type, std::string arg_) : adType(type), arg(std::move(arg_)) {}

    bool showing() const override { return showing_; }
    void click() override;
    void show(const MavJson& data) override;
    void close() override;
    void destroy() override;

    // The reply to the game for a show with this request data.
    static MavJson result(const MavJson& request, MavAdvEnum::AdvType type, const MavAdvNativeData* data,
                          const MavError* error);

    // ---- state, in the order of the handle's fields ----
    bool showing_ = false;
    MavAdvEnum::AdvType adType;
    std::string arg;
    std::function<void(MavAdvNativeLoadCallback)> loadCall;
    MavAdvCallback clickCall;
    MavAdvCallback showCall;
    MavAdvCallback closeCall;
    MavAdvCallback destroyCall;
    // The owner's callbacks are those of MavAdvHandleCallbacks.
};
