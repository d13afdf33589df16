#pragma once
// The owner's four callbacks of an advertisement handle (error, show, click, close), shared
// by the banner, custom and native handles. Interface is the family's handle interface.
#include <utility>

#include "sdk/ads/MavAdvCallbacks.h"

template <class Interface>
class MavAdvHandleCallbacks : public Interface {
public:
    void onError(MavAdvErrorCallback callback) override { onErrorCallback = std::move(callback); }
    void onShow(MavAdvCallback callback) override { onShowCallback = std::move(callback); }
    void onClick(MavAdvCallback callback) override { onClickCallback = std::move(callback); }
    void onClose(MavAdvCallback callback) override { onCloseCallback = std::move(callback); }

    MavAdvErrorCallback onErrorCallback;
    MavAdvCallback onShowCallback;
    MavAdvCallback onClickCallback;
    MavAdvCallback onCloseCallback;

protected:
    void reportError(const MavError& error) const {
        if (onErrorCallback) onErrorCallback(error);
    }
    static void report(const MavAdvCallback& callback) {
        if (callback) callback();
    }
};
