#pragma once
// The in-process back end: commands go to the in-process SDK manager, files to the SDK
// storage (game files under the persistent data folder's "game/" by default; a missing
// file reads as nothing).
#include "sdk/core/MavSDKBridge.h"

class NativeBridge : public MavSDKBridge {
public:
    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    void readFile(const std::string& file, FileTextCallback callback) override;
    void readFile(const std::string& file, FileBytesCallback action) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    std::optional<MavBytes> readFileByteSync(const std::string& file) override;
    bool writeFile(const std::string& file, const std::string& data) override;
    bool writeFile(const std::string& file, const MavBytes& data) override;
    void writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                               std::function<void(bool)> done) override;
    void deleteFile(const std::string& file) override;
};
