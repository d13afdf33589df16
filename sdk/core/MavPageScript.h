#pragma once
// The hosting web page's script functions that the SDK calls. Without a page (the default)
// every call does nothing and Mav_Config gives "". The page answers through
// MavSdkHandler::InitCallback / ReadFileCallback and MavJSBridge's "recieveFromJS".
#include <memory>
#include <string>

namespace MavSDK::Wasm {

class MavPage {
public:
    virtual ~MavPage() = default;
    virtual void Mav_Init(const std::string& callbackId) = 0;
    virtual void Mav_Request(const std::string& cmd) = 0;
    virtual void Mav_ReadFile(const std::string& param, const std::string& callbackId) = 0;
    virtual void Mav_WriteFile(const std::string& file, const std::string& data) = 0;
    virtual void Mav_DeleteFile(const std::string& file) = 0;
    virtual std::string Mav_Config() = 0;
};

struct MavPageScript {
    static void setPage(std::shared_ptr<MavPage> page);
    static MavPage* page();

    static void Mav_Init(const std::string& callbackId);
    static void Mav_Request(const std::string& cmd);
    static void Mav_ReadFile(const std::string& param, const std::string& callbackId);
    static void Mav_WriteFile(const std::string& file, const std::string& data);
    static void Mav_DeleteFile(const std::string& file);
    static std::string Mav_Config();
};

}  // namespace MavSDK::Wasm
