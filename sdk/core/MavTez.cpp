/*
 * Fetches the remote configuration and merges it over local defaults into one object that the
 * getters read. startWork sends the request and onAnswer takes the result: a good answer is
 * merged, announced and reported, a bad one is only reported. Both ways end in setTrimedTez(true),
 * which releases the callbacks queued by getTrimTezString, so waiting callers get the local
 * defaults when the request fails. The merged object is rebuilt whenever the local or the service
 * data is set.
 */
#include "sdk/core/MavTez.h"

#include "platform/engine/OutsideText.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTimer.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the search text, as
// "getdatadebug" contains "getdata", is not replaced again. The search text must not be empty, or
// the loop would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// The service data is null until the first good answer; callers then get "{}" and not "null".
std::string textOf(const MavJson& j) { return j.is_null() ? "{}" : j.dump(); }

}  // namespace

// Merging the defaults here lets the getters work before an answer has come.
void MavTez::Init() {
    MavLog::logInfo(TAG, "MavTez Init");
    MavJson defaults = MavConfig::GetJsonData("t_sdk_tez_default_tez");
    _localJsonData = defaults.is_object() ? std::move(defaults) : MavJson::object();
    trimMergeJsonData();
}

// ---------------------------------------------------------------- properties

void MavTez::setLocalJsonData(MavJson data) {
    _localJsonData = data.is_object() ? std::move(data) : MavJson::object();
    trimMergeJsonData();
}

void MavTez::setServiceJsonData(MavJson data) {
    _serviceJsonData = std::move(data);
    // Listeners of this event already see the new service data, but the getters still give the old
    // merged values until trimMergeJsonData has run.
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/tez_will_change");
    trimMergeJsonData();
    MavLog::logInfo(TAG, "tez_did_change");
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/tez_did_change");
}

void MavTez::setTrimedTez(bool on) {
    // The flag is set before the queue is drained, so a callback that calls getTrimTezString again
    // is answered at once and does not join the queue.
    _trimedTez = on;
    if (!on) return;
    while (!callbackList.empty()) {
        TrimCallback cb = std::move(callbackList.front());
        // Each callback leaves the queue before it runs; a nested setTrimedTez(true) then goes on
        // with the next one and does not call this one twice.
        callbackList.erase(callbackList.begin());
        if (cb) cb(mergeJsonString());
    }
}

std::string MavTez::localJsonString() { return textOf(Instance()._localJsonData); }
std::string MavTez::serviceJsonString() { return textOf(Instance()._serviceJsonData); }
std::string MavTez::mergeJsonString() { return textOf(Instance()._mergeJsonData); }
std::string MavTez::tezGameId() { return MavConfig::getStringValue("s_sdk_tez_game_id", ""); }
std::string MavTez::tezChannelId() { return MavConfig::getStringValue("s_sdk_tez_channel_id", ""); }
std::string MavTez::tezVersion() { return MavConfig::getStringValue("s_sdk_tez_version", ""); }

// ---------------------------------------------------------------- getters

MavJson MavTez::GetJsonData(const std::string& key) {
    // The pointer leads into the merged object, which the next merge replaces, so the caller gets
    // a copy.
    const MavJson* v = MavTools::GetJsonData(Instance()._mergeJsonData, key);
    return v ? *v : MavJson();
}
std::optional<std::string> MavTez::getStringValue(const std::string& key) {
    return MavTools::getStringValue(Instance()._mergeJsonData, key);
}
bool MavTez::getBoolValue(const std::string& key, bool def) {
    return MavTools::getBoolValue(Instance()._mergeJsonData, key, def);
}
int MavTez::getIntValue(const std::string& key, int def) {
    return MavTools::getIntValue(Instance()._mergeJsonData, key, def);
}
int64_t MavTez::getLongValue(const std::string& key, int64_t def) {
    return MavTools::getLongValue(Instance()._mergeJsonData, key, def);
}

// ---------------------------------------------------------------- merge

void MavTez::trimMergeJsonData() {
    MavLog::logInfo(TAG, "trimMergeJsonData");
    MavJson combined = _localJsonData.is_object() ? _localJsonData : MavJson::object();
    // The merge works on top-level keys only: a service value replaces the local one whole, and
    // nested objects are not combined.
    if (_serviceJsonData.is_object())
        for (auto& [key, value] : _serviceJsonData.items()) combined[key] = value;

    MavJson merged = MavJson::object();
    for (auto& [key, value] : combined.items()) {
        if (!value.is_string()) {
            merged[key] = value;
            continue;
        }
        const std::string& raw = value.get_ref<const std::string&>();
        std::string prefix = key.size() >= 2 ? key.substr(0, 2) : "";
        std::string text = MavTools::trim(raw);
        // For example, "i_a": " 42 " becomes the number 42 and "t_b": "[1,2]" becomes an array,
        // while text under other prefixes is kept untrimmed.
        if (prefix == "i_") {
            if (auto n = MavTools::parseInt32(text)) {
                merged[key] = *n;
                continue;
            }
        } else if (prefix == "t_" || prefix == "o_") {
            MavJson parsed = engine::parseLimitedJsonOrDiscarded<MavJson>(text, "MavTez " + key);
            if (!parsed.is_discarded()) {
                merged[key] = std::move(parsed);
                continue;
            }
        } else {
            merged[key] = value;
            continue;
        }
        // Reached only when a conversion failed. The key is then absent from the merged object,
        // even if the local data had a usable value, because the service value has already
        // replaced that one in combined.
        MavLog::logWarning(TAG, "conversion fail: key:" + key + " value:" + engine::cutForLog(text));
    }
    _mergeJsonData = std::move(merged);
}

// ---------------------------------------------------------------- requests

void MavTez::startWork() {
    MavTez& tez = Instance();
    MavLog::logInfo(TAG, "MavTez startWork");
    if (MavConfig::getBoolValue("s_common_close_tez", false)) {
        MavLog::logInfo(TAG, "service tez is unavailable!");
        // No request will be sent, so the waiting callbacks are released now with the local
        // defaults.
        tez.setTrimedTez(true);
        return;
    }
    tez.sendRequest();
}

void MavTez::getTrimTezString(TrimCallback callback) {
    MavTez& tez = Instance();
    if (tez._trimedTez) {
        if (callback) callback(mergeJsonString());
        return;
    }
    tez.callbackList.push_back(std::move(callback));
}

MavTez::RequestSpec MavTez::buildRequest() {
    RequestSpec spec;
    spec.url = MavConfig::getStringValue("s_sdk_tez_addr", "");
    if (spec.url.empty()) spec.url = MavSettings::host(MavSettings::TEZ_HOST) + "/h5/getdata/";
    spec.params = {{"gameid", tezGameId()},
                   {"version", tezVersion()},
                   {"qudao", tezChannelId()},
                   {"uid", MavUserDevice::uuid()}};
    if (MavDeveloperBuild::debugSwitchOn("isTezDebugOpen")) {
        MavLog::logError(TAG, "tez调试已打开");
        // The address may end with or without a slash: both "/h5/getdata/" and "/h5/getdata"
        // become "/h5/getdatadebug".
        if (!spec.url.empty() && spec.url.back() == '/') replaceAll(spec.url, "getdata/", "getdatadebug");
        else replaceAll(spec.url, "getdata", "getdatadebug");
        spec.params.emplace_back("carrierid", MavStorageManager::getStorage("tezDebugProviderId", "0"));
        spec.params.emplace_back("zoneid", MavStorageManager::getStorage("tezDebugCityId", "0"));
        std::string templateId = MavStorageManager::getStorage("tezDebugTemplateId", "");
        if (!templateId.empty()) spec.params.emplace_back("templateId", templateId);
    }
    return spec;
}

void MavTez::sendRequest() {
    RequestSpec spec = buildRequest();
    if (!MavHttp::Inst) {
        MavLog::logError(TAG, "MavHttp not initialised");
        // Taking the normal failure path releases the waiting callbacks and schedules another try,
        // so a client that is created later is still used.
        onAnswer(false, "MavHttp not initialised");
        return;
    }
    MavHttp::Inst->GetRequest(spec.url, spec.params,
                                [](bool ok, const std::string& text) { Instance().onAnswer(ok, text); });
}

void MavTez::fail(const std::string& message) {
    MavStatisManager::Instance().reportTezResultWithFailMsg(std::nullopt, message);
    setTrimedTez(true);
}

void MavTez::onAnswer(bool ok, const std::string& text) {
    if (!ok) {
        MavLog::logInfo(TAG, "vast fail.");
        fail(text);
        // Every failed transfer schedules one more try, with no limit on their number. The
        // callbacks were already released by fail, so a later success reaches callers through the
        // change events and the getters.
        retryTimer = MavTimer::callLater(kRetrySeconds, [] { Instance().sendRequest(); }, nullptr);
        return;
    }
    MavJson answer = engine::parseLimitedJsonOrDiscarded<MavJson>(text, "MavTez answer");
    if (!answer.is_object()) {
        // Not a JSON object: a failure like code -1 (no merge, no retry).
        MavLog::logWarning(TAG, "tez answer is not a json object");
        fail("answer is not json");
        return;
    }
    // An answer without a code counts as success, because the default is 1.
    if (MavTools::getIntValue(answer, "code", 1) == -1) {
        fail(MavTools::getStringValue(answer, "mess", "code == -1"));
        return;
    }
    // The merge comes before setTrimedTez(true) so that the released callbacks receive the merged
    // text. The whole answer is stored, so its code field also appears among the merged values.
    setServiceJsonData(std::move(answer));
    MavStatisManager::Instance().reportTezResultWithFailMsg(text, "");
    setTrimedTez(true);
}
