#pragma once
// The in-process SDK's advertisement slot manager. Declared ahead with what the SDK
// manager and the advertisement objects call; slots, schemes and templates come with the
// advertisement framework. Until then no slot exists: every request fails with
// ADV_SLOT_NOT_FOUND.
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvItem.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSingleton.h"

class MavAdvManager : public MavSingleton<MavAdvManager> {
public:
    static inline const std::string TAG = "Adv/MavAdvManager";

    MavAdvManager();

    static void startWork();
    static bool started() { return started_; }
    // `callback` gets the request once it succeeded or failed.
    static void openAdv(const std::string& advId, const MavJson& advData, std::function<void(MavAdvItem&)> callback);
    static void closeAdv(const std::string& advId, bool isUserClose);
    static void clickAdv(const std::string& advId);

    // The launch cool-down: true once more milliseconds than the type's launch cool-down
    // have passed since the manager was made.
    static bool isAllowPlay(MavAdvEnum::AdvType type);
    // One count of a template and of its advertisement type, for each period t, d, w, m, y.
    static void updateExp(const std::string& templateId, MavAdvEnum::AdvType type, MavAdvEnum::CountExp count);

    // Milliseconds on the frame clock (real time, never going back) when the manager was made.
    int64_t initTime = 0;
    static int64_t nowMs();

    static void reset() { started_ = false; }

protected:
    void Init() override;

private:
    static inline bool started_ = false;
};
