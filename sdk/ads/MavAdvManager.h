#pragma once
// The in-process SDK's advertisement slot manager. Declared ahead with what the SDK
// manager calls; slots, schemes and templates come with the advertisement framework.
// Until then no slot exists: every request fails with ADV_SLOT_NOT_FOUND.
#include <functional>
#include <string>

#include "sdk/ads/MavAdvItem.h"
#include "sdk/core/MavJson.h"

class MavAdvManager {
public:
    static inline const std::string TAG = "Adv/MavAdvManager";

    static void startWork();
    static bool started() { return started_; }
    // `callback` gets the request once it succeeded or failed.
    static void openAdv(const std::string& advId, const MavJson& advData, std::function<void(MavAdvItem&)> callback);
    static void closeAdv(const std::string& advId, bool isUserClose);
    static void clickAdv(const std::string& advId);

    static void reset() { started_ = false; }

private:
    static inline bool started_ = false;
};
