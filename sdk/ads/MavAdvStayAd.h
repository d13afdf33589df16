#pragma once
// What the banner and custom families' interfaces share: the channel advertisement's
// calls other than its show (whose form differs by family), and the whole handle.
#include <string>

#include "sdk/ads/MavAdvCallbacks.h"
#include "sdk/core/MavJson.h"

class MavChannelStayAd {
public:
    virtual ~MavChannelStayAd() = default;
    virtual void Init(const std::string& arg) = 0;
    virtual void load(MavAdvResultCallback callback) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

class MavAdvStayAd {
public:
    virtual ~MavAdvStayAd() = default;
    virtual void onError(MavAdvErrorCallback callback) = 0;
    virtual void onShow(MavAdvCallback callback) = 0;
    virtual void onClick(MavAdvCallback callback) = 0;
    virtual void onClose(MavAdvCallback callback) = 0;
    virtual void show(const MavJson& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};
