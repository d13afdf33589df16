#pragma once
// The web-page adapter holder: the adapter in use (MavSdkHandler once the web back end
// starts), null until set.
#include <string>

namespace MavSDK::Wasm {

// What the hosting page provides to the SDK.
class MavIBridge {
public:
    virtual ~MavIBridge() = default;
    // Configuration text given by the hosting page ("" without one).
    virtual std::string GetOutConfig() = 0;
};

class MavBridge {
public:
    // Not owned; the adapter keeps itself alive while set.
    static MavIBridge* Instance() { return _instance; }
    static void setInstance(MavIBridge* bridge) { _instance = bridge; }

private:
    static inline MavIBridge* _instance = nullptr;
};

}  // namespace MavSDK::Wasm
