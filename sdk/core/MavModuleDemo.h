#pragma once
// The demo channel: declares the channel capabilities and answers the game's channel
// commands at once with success (purchases and advertisements included), so the game
// runs without a platform side. It is also the SDK's storage back end: key-value
// storage and the game's text files in the engine's preferences, byte files under
// <persistent>/game/.
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/core/MavCacheStorage.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSdkModule.h"
#include "sdk/core/MavStorageInterface.h"

class MavChoiceDialog;

class MavModuleDemo : public MavSdkModule, public MavStorageInterface {
public:
    static inline const std::string TAG = "MavModuleDemo";
    static inline const std::string SHORTCUT_KEY = "MavModuleDemo_shortcut";

    std::string className() const override { return "MavSDK.Modules.MavModuleDemo.MavModuleDemo"; }
    void OnInitModule() override;

    std::optional<std::string> hook_getStorage(const std::string& key) override;
    bool hook_setStorage(const std::string& key, const std::string& data) override;
    void hook_readFile(const std::string& file, const TextCallback& callback) override;
    void hook_readFile(const std::string& file, const BytesCallback& callback) override;
    bool hook_writeFile(const std::string& file, const std::string& data) override;
    bool hook_writeFile(const std::string& file, const MavBytes& data) override;
    void hook_writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                    std::function<void(bool)> done) override;
    void hook_deleteFile(const std::string& file) override;
    std::optional<std::string> hook_readFileSync(const std::string& file) override;
    std::optional<MavBytes> hook_readFileByteSync(const std::string& file) override;

    // The answer to "/c/recorderGameVideo" (times in SDK milliseconds).
    MavJson recorderAnswer(const MavJson& data);

    bool userIsLogin = false;
    bool followOfficialAccountState = false;
    std::string cloudData;
    int64_t recordStartTime = 0;
    int64_t recordStopTime = 0;
    int checkNum = 0;
    std::shared_ptr<MavChoiceDialog> launchRewardDialog;

private:
    void registerCommands();
    MavCacheStorage files_;
};
