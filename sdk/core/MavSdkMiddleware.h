#pragma once
// The SDK facade: the game's one entry point to the SDK. It starts the chosen back end,
// passes command texts to it, hands every reply text to one reply sink and offers the
// game's file operations through the back end. Two interfaces share the back end: the
// older one (lower camel case) always forwards; the newer one (upper camel case) refuses
// with a warning until the back end reported itself ready after InitSdk.
// The back end at class start is the in-process NativeBridge (this build has no platform
// side); the phone build sets AndroidBridge with setSdkBridge before the first call.
// Game files are named by a plain file name (no "/", "\" or ".."); other names are refused
// with an error log (reads give "" or nothing, writes and deletes do nothing).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/MavBytes.h"
#include "sdk/core/MavSDKBridge.h"

class MavSdkMiddleware {
public:
    using Bytes = MavBytes;
    using TextCallback = std::function<void(const std::string&)>;
    using BoolCallback = std::function<void(bool)>;

    static constexpr const char* TAG = "MavSdkMiddleware";

    struct InitOption {
        bool debug = false;
        BoolCallback initAction;
    };

    // False until the back end answered initMavsdk, then that answer; the splash polls it.
    static inline bool isAllowStartGame = false;
    // The reply sink; null at class start.
    static inline TextCallback responeCallBack;

    static bool initState() { return initState_; }
    static bool bInit() { return bInit_; }

    static MavSDKBridge& sdkBridge();
    static void setSdkBridge(std::shared_ptr<MavSDKBridge> bridge);

    // ---- older interface: forwards whatever the flags say ----
    static void initMavsdk();
    static bool init();
    static void initSDK(BoolCallback callback);
    static void respone(TextCallback callback);
    // Sends {"cmd":"/c/setVersion","data":{}}; the argument is not used.
    static void setVersion(TextCallback unused);
    static void request(const std::string& cmd, TextCallback callback = nullptr);
    // Passes the file's text to `action` ("" when missing) when the back end answers; the
    // platform-side and in-process back ends answer before readFile returns.
    static void readFile(const std::string& file, const TextCallback& action);
    // False when the file could not be written (or the name is refused).
    static bool writeFile(const std::string& file, const std::string& data);
    // Writes the text `bytes` makes; `done` gets whether it was written, on the main thread
    // (a refused name: false at once). Back ends with a background writer return before the
    // write and may call `bytes` on their writer thread.
    static void writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                      std::function<void(bool)> done);
    static void deleteFile(const std::string& file);
    static void readFile(const std::string& file, const MavSDKBridge::FileBytesCallback& action);
    // The bytes stored under the game file name, or null when there are none.
    static std::optional<Bytes> readFileByteSync(const std::string& file);
    static bool writeFile(const std::string& file, const Bytes& data);
    static void recieveFromSdk(const std::string& jsonStr);

    static void log(const std::string& tag, const std::string& msg);
    static void logWarning(const std::string& tag, const std::string& msg);
    static void logError(const std::string& tag, const std::string& msg);

    // ---- newer interface ----
    static void InitSdk(const InitOption* option);
    static void InitSdk(const InitOption& option) { InitSdk(&option); }
    // Sets the sink only when none is set.
    static void Respone(TextCallback callback);
    static void Request(const std::string& msg);
    static void ReadFile(const std::string& file, const TextCallback& callback);
    // False when not initialised or the write failed.
    static bool WriteFile(const std::string& file, const std::string& data);
    static void DeleteFile(const std::string& file);
    static std::string ReadFileSync(const std::string& file);
    static void ReadFile(const std::string& file, const MavSDKBridge::FileBytesCallback& callback);
    static std::optional<Bytes> ReadFileByteSync(const std::string& file);
    static bool WriteFile(const std::string& file, const Bytes& data);

    // Where the in-process back end keeps a game file; empty for a name that is not plain.
    static std::string gameFilePath(const std::string& file);
    static bool isPlainFileName(const std::string& file);

    static void reset();

private:
    static bool checkName(const char* op, const std::string& file);
    static bool ready(const std::string& what);

    static inline bool initState_ = false;
    static inline bool bInit_ = false;
};
