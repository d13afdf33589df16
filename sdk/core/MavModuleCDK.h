#pragma once
// Redeems gift codes: answers "/c/useCdkey" by asking the gift-code service
// (GET ?userId=&cdkStr=&appId=&channelId=&platform=h5) and replying
// {"code":1,"message":"兑换成功","data":[items]} or {"code":0,"message":reason}.
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/MavError.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSdkModule.h"

class MavModuleCDK : public MavSdkModule {
public:
    static inline const std::string TAG = "MavModuleCDK";
    static inline const std::string SERVICE_PATH = "/commoncdk/usecdk";

    using Answer = std::function<void(const std::optional<MavError>& error, const MavJson& items)>;

    std::string className() const override { return "MavSDK.Modules.MavModuleCDK.MavModuleCDK"; }
    void OnInitModule() override;

    // Calls `action` exactly once: no error and the item list, or an error with code 0.
    static void requestUseCdk(const MavJson& data, Answer action);
    // Maps the service's body: code text "0" with the list under "message" is success.
    static void readServiceBody(const std::string& body, const Answer& action);
    // The service address: "s_sdk_cdk_url", else the gift-code host + SERVICE_PATH ("" without one).
    static std::string serviceUrl();
    static void answer(const std::optional<MavError>& error, const MavJson& items);
};
