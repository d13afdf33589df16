#pragma once
// The SDK's effective configuration: the build's configuration (the local "cConfig", or
// the one the web page or the remote "cConfig.json" gives at start-up) with the remote
// configuration service's merged values laid over it. Keys carry a type prefix: i_
// integer, s_ string, t_/o_ JSON object, n_ number.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSingleton.h"

class MavConfig : public MavSingleton<MavConfig> {
public:
    static inline const std::string TAG = "Base/MavConfig";
    static inline const std::string CONFIG_FILE_NAME = "cConfig";
    static inline const std::string BUILD_INFO_NAME = "mav_build_info";

    // The build's configuration; setting it re-merges.
    const MavJson& localJsonData() const { return _localJsonData; }
    void setLocalJsonData(MavJson data);
    // The effective configuration (plain get and set).
    MavJson& mergeJsonData() { return _mergeJsonData; }
    void setMergeJsonData(MavJson data) { _mergeJsonData = std::move(data); }

    // Getters on the effective configuration (the build's before any merge).
    static int getIntValue(const std::string& key, int def);
    static int64_t getLongValue(const std::string& key, int64_t def);
    static bool getBoolValue(const std::string& key, bool def);
    static std::optional<std::string> getStringValue(const std::string& key);
    static std::string getStringValue(const std::string& key, const std::string& def);
    // The raw value; null when absent.
    static MavJson GetJsonData(const std::string& key);

    // JSON texts, "{}" when there is none.
    static std::string localJsonString();
    static std::string mergeJsonString();

    // Stores the build's configuration and re-merges.
    static void SetLocalJsonData(MavJson data);

    // The loading routine (start it on a component): `action` receives the configuration
    // read from the web page or the remote file; `After` runs exactly once at the end.
    static engine::Routine RequestConfig(std::function<void(MavJson)> action, std::function<void()> After);

    // The build information text, or nothing (with a warning).
    static std::optional<std::string> ReadBuildInfo();
    // Address of this build's remote configuration file.
    static std::string remoteConfigUrl(const std::string& buildInfo);

    // The remote file's scrambling (depends only on the lengths of body, build info and
    // its MD5) and its inverse.
    static std::string scrambleRemoteConfig(const std::string& text, const std::string& buildInfo,
                                            const std::string& buildInfoMd5);
    static std::string unscrambleRemoteConfig(const std::string& body, const std::string& buildInfo,
                                              const std::string& buildInfoMd5);

    // Remote values may set the service addresses only to absolute http(s) URLs, the
    // module list only to known modules, and storage-key ids only to [A-Za-z0-9_-]+.
    static bool isAcceptedRemoteValue(const std::string& key, const MavJson& value);

    // Lays the remote configuration service's merged values over the build's configuration,
    // then the overrides.
    void trimMergeJsonData();

    // A value kept over the effective configuration through every later re-merge (the
    // facade's debug module list).
    static void setOverride(const std::string& key, MavJson value);


protected:
    void Init() override;

private:
    static MavJson loadLocalConfig();
    // Refused keys of a downloaded configuration fall back to the local value (or are dropped).
    static void guardRemoteConfig(MavJson& remote, const MavJson& local);

    MavJson _localJsonData;
    MavJson _mergeJsonData;
    MavJson _overrides = MavJson::object();
};
