#pragma once
// The web back end: commands, the start and text files go to the hosting page through
// MavSdkHandler. The page answers reads asynchronously, so the synchronous read and the
// byte operations are not offered and raise MavNotImplementedError.
#include "sdk/core/MavSDKBridge.h"

class WebBridge : public MavSDKBridge {
public:
    // Makes MavSdkHandler the adapter in use, then asks the page to start.
    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    void readFile(const std::string& file, FileTextCallback callback) override;
    void readFile(const std::string& file, FileBytesCallback action) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    std::optional<MavBytes> readFileByteSync(const std::string& file) override;
    bool writeFile(const std::string& file, const std::string& data) override;
    bool writeFile(const std::string& file, const MavBytes& data) override;
    void deleteFile(const std::string& file) override;
};
