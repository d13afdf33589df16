#pragma once
// The platform-side back end: command texts go to the platform's class through
// MavAndroidBridge, replies come back through its receiver. The game's text files live
// under <persistent>/.rd/ (a missing file reads as ""); the byte operations are not
// offered and raise MavNotImplementedError. Names that would leave the folder (absolute,
// "..", backslash, NUL) are refused with an error log.
#include <string>

#include "sdk/core/MavSDKBridge.h"

class AndroidBridge : public MavSDKBridge {
public:
    // <persistent>/.rd/, fixed when first asked.
    static const std::string& record_path();

    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    // <record_path> + key; "" for a refused name.
    static std::string getCacheGameFile(const std::string& key);
    void readFile(const std::string& file, FileTextCallback callback) override;
    void readFile(const std::string& file, FileBytesCallback action) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    std::optional<MavBytes> readFileByteSync(const std::string& file) override;
    bool writeFile(const std::string& file, const std::string& data) override;
    bool writeFile(const std::string& file, const MavBytes& data) override;
    void deleteFile(const std::string& file) override;

    static void reset();
};
