#pragma once
// Facts about the device the app runs on, as the platform reports them; the host program
// (runner or test) may set them.
#include <string>

namespace engine {

struct SystemInfo {
    static const std::string& deviceUniqueIdentifier() { return deviceUniqueIdentifier_; }
    static const std::string& deviceModel() { return deviceModel_; }
    static const std::string& operatingSystem() { return operatingSystem_; }
    static void setDeviceUniqueIdentifier(std::string v) { deviceUniqueIdentifier_ = std::move(v); }
    static void setDeviceModel(std::string v) { deviceModel_ = std::move(v); }
    static void setOperatingSystem(std::string v) { operatingSystem_ = std::move(v); }
    static void reset() {
        deviceUniqueIdentifier_ = "headless-device";
        deviceModel_ = "Headless";
        operatingSystem_ = "Linux";
    }

private:
    static inline std::string deviceUniqueIdentifier_ = "headless-device";
    static inline std::string deviceModel_ = "Headless";
    static inline std::string operatingSystem_ = "Linux";
};

}  // namespace engine
