#pragma once
// Base of the channel modules loaded by name. InitModule offers a module that is also a
// storage back end to the SDK storage (the first one loaded wins), then runs
// InitSDKModule, which by default reports config success at once.
#include <string>

#include "sdk/ads/MavAdvBase.h"
#include "sdk/core/MavModuleBase.h"

class MavSdkModule : public MavModuleBase {
public:
    static constexpr const char* TAG = "MavSdkModule";

    void InitModule() override;
    virtual void InitSDKModule();
    // The module's advertisement class, or null.
    virtual const MavAdvClass* getAdvMainType() const { return nullptr; }
};
