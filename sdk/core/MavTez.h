#pragma once
// Client of the remote configuration service: asks once per start (and again 30 s after
// each transfer failure), merges the answer over the defaults of t_sdk_tez_default_tez,
// types text values by key prefix and announces "/sdk/tez_did_change". Callers waiting
// for the first answer (or the decision not to ask) are called back in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/MavJson.h"
#include "sdk/core/MavSingleton.h"

class MavTimer;

class MavTez : public MavSingleton<MavTez> {
public:
    static inline const std::string TAG = "Base/MavTez";
    static constexpr float kRetrySeconds = 30.0f;

    using TrimCallback = std::function<void(const std::string&)>;

    const MavJson& localJsonData() const { return _localJsonData; }
    void setLocalJsonData(MavJson data);
    const MavJson& serviceJsonData() const { return _serviceJsonData; }
    // Stores the answer, merges and announces the change.
    void setServiceJsonData(MavJson data);
    const MavJson& mergeJsonData() const { return _mergeJsonData; }
    bool trimedTez() const { return _trimedTez; }
    // Setting true releases the waiting callbacks.
    void setTrimedTez(bool on);

    static std::string localJsonString();
    static std::string serviceJsonString();
    static std::string mergeJsonString();
    static std::string tezGameId();
    static std::string tezChannelId();
    static std::string tezVersion();

    static void startWork();
    // Calls back with the merged JSON text now when trimmed, else when it becomes so.
    static void getTrimTezString(TrimCallback callback);

    // Getters on the merged object.
    static MavJson GetJsonData(const std::string& key);
    static std::optional<std::string> getStringValue(const std::string& key);
    static bool getBoolValue(const std::string& key, bool def);
    static int getIntValue(const std::string& key, int def);
    static int64_t getLongValue(const std::string& key, int64_t def);

    // Address and ordered query of the next request (debug values read afresh).
    struct RequestSpec {
        std::string url;
        std::vector<std::pair<std::string, std::string>> params;
    };
    static RequestSpec buildRequest();

    void trimMergeJsonData();

protected:
    void Init() override;

private:
    void sendRequest();
    void onAnswer(bool ok, const std::string& text);
    void fail(const std::string& message);

    MavJson _localJsonData = MavJson::object();
    MavJson _serviceJsonData;
    MavJson _mergeJsonData = MavJson::object();
    bool _trimedTez = false;
    std::vector<TrimCallback> callbackList;
    std::shared_ptr<MavTimer> retryTimer;
};
