#pragma once
// The native family's records and its two interfaces: the channel side a channel module
// supplies to load native data from its network, and the handle the module's callers hold.
#include <functional>
#include <string>

#include "sdk/ads/MavAdvCallbacks.h"
#include "sdk/core/MavJson.h"

// Advertisement data that the game draws itself.
struct MavAdvNativeData {
    std::string title;
    std::string desc;
    std::string icon;
    std::string url;
    std::string targetTitle;
    std::string adSource;

    // {"title", "desc", "icon", "url", "targetTitle", "adSource"}
    MavJson toJson() const;
};

// Who draws the advertisement.
enum class MavAdvNativeAdShowType { game = 0, sdk = 1 };

// (data, error): data on success, the error otherwise.
using MavAdvNativeLoadCallback = std::function<void(const MavAdvNativeData* data, const MavError* error)>;

class MavChannelNativeAd {
public:
    virtual ~MavChannelNativeAd() = default;
    virtual void Init(const std::string& arg) = 0;
    virtual void load(MavAdvNativeLoadCallback callback) = 0;
    virtual void click() = 0;
    virtual void show() = 0;
};

class MavAdvNativeAd {
public:
    virtual ~MavAdvNativeAd() = default;
    virtual bool showing() const = 0;
    virtual void onError(MavAdvErrorCallback callback) = 0;
    virtual void onShow(MavAdvCallback callback) = 0;
    virtual void onClick(MavAdvCallback callback) = 0;
    virtual void onClose(MavAdvCallback callback) = 0;
    virtual void click() = 0;
    virtual void show(const MavJson& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};
