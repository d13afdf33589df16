/*
 * Holds the SDK configuration as layers and serves lookups from their merged result. The local
 * layer comes from the bundled file or from whatever is passed to SetLocalJsonData; MavTez
 * supplies remote values and setOverride the top layer. Init loads the local layer and rebuilds
 * the merge on each "/sdk/tez_did_change". RequestConfig is a routine that obtains a complete
 * configuration from the hosting page or the resource host, and falls back to the bundled file
 * when that fails.
 */
#include "sdk/core/MavConfig.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/OutsideText.h"
#include "platform/net/Url.h"
#include "sdk/core/MavBridge.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavModuleRegistry.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"

namespace {

const MavJson& emptyObject() {
    static const MavJson empty = MavJson::object();
    return empty;
}

bool isHttpUrl(const std::string& s) {
    // unsigned char matters: with a signed char, bytes above 0x7F would be negative and be refused
    // as control characters.
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    auto url = net::Url::parse(s);
    return url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty();
}

bool isStorageId(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Splits at commas and stops at the first unknown name. For "a,b" it checks "a", moves start to 2,
// then checks "b" to the end. An empty list or a doubled comma produces an empty name, which
// isKnown also has to accept.
bool isKnownModuleList(const std::string& list) {
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!MavModuleRegistry::isKnown(name)) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Shared by the routine and the HTTP completion, which may outlive it.
struct PendingRequest {
    bool done = false;
    bool ok = false;
    std::string text;
};

}  // namespace

// ---------------------------------------------------------------- instance

void MavConfig::Init() {
    MavLog::logInfo(TAG, "MavConfig Init");
    auto holder = std::make_shared<MavEvent::MavEventCallBack>([](MavEvent&) { Instance().trimMergeJsonData(); });
    MavSDKEventDispatcher::getInstance().addEventListener("/sdk/tez_did_change", 2147483647, holder);
    // Merges at once, so the getters have values before the first change event.
    setLocalJsonData(loadLocalConfig());
}

void MavConfig::setLocalJsonData(MavJson data) {
    _localJsonData = std::move(data);
    trimMergeJsonData();
}

void MavConfig::trimMergeJsonData() {
    MavLog::logInfo(TAG, "trimMergeJsonData");
    // Later layers win: local 1, remote 2 and override 3 for one key give 3. Overrides are applied
    // last so that no remote update can displace them.
    MavJson merged = _localJsonData.is_object() ? _localJsonData : MavJson::object();
    // With exceptions turned off, malformed text yields a discarded value that is not an object,
    // and the remote layer is skipped.
    MavJson remote = MavJson::parse(MavTez::mergeJsonString(), nullptr, false);
    if (remote.is_object()) {
        for (auto& [key, value] : remote.items()) {
            if (!isAcceptedRemoteValue(key, value)) {
                MavLog::logWarning(TAG, "remote value refused: key:" + key + " value:" + engine::cutForLog(value.dump()));
                // Skipping the key leaves the local value, if there is one, in the merge.
                continue;
            }
            merged[key] = value;
        }
    }
    for (auto& [key, value] : _overrides.items()) merged[key] = value;
    _mergeJsonData = std::move(merged);
}

void MavConfig::setOverride(const std::string& key, MavJson value) {
    MavConfig& c = Instance();
    // Stored as a copy for future rebuilds, then moved into the current merge so that getters see
    // it without a rebuild. The copy must come first, since the move gives the value away.
    c._overrides[key] = value;
    if (!c._mergeJsonData.is_object()) c._mergeJsonData = MavJson::object();
    c._mergeJsonData[key] = std::move(value);
}

// ---------------------------------------------------------------- getters

namespace {
const MavJson& effective() {
    MavConfig& c = MavConfig::Instance();
    // Returns a reference into the instance, which the next merge replaces, so it should be used
    // at once and not kept. Before any merge the local data answers, and without that an empty
    // object.
    if (c.mergeJsonData().is_object()) return c.mergeJsonData();
    if (c.localJsonData().is_object()) return c.localJsonData();
    return emptyObject();
}
}  // namespace

int MavConfig::getIntValue(const std::string& key, int def) { return MavTools::getIntValue(effective(), key, def); }
int64_t MavConfig::getLongValue(const std::string& key, int64_t def) {
    return MavTools::getLongValue(effective(), key, def);
}
bool MavConfig::getBoolValue(const std::string& key, bool def) { return MavTools::getBoolValue(effective(), key, def); }
std::optional<std::string> MavConfig::getStringValue(const std::string& key) {
    return MavTools::getStringValue(effective(), key);
}
std::string MavConfig::getStringValue(const std::string& key, const std::string& def) {
    return MavTools::getStringValue(effective(), key, def);
}
MavJson MavConfig::GetJsonData(const std::string& key) {
    const MavJson* v = MavTools::GetJsonData(effective(), key);
    return v ? *v : MavJson();
}

std::string MavConfig::localJsonString() {
    const MavJson& j = Instance().localJsonData();
    return j.is_null() ? "{}" : j.dump();
}
std::string MavConfig::mergeJsonString() {
    MavJson& j = Instance().mergeJsonData();
    return j.is_null() ? "{}" : j.dump();
}

void MavConfig::SetLocalJsonData(MavJson data) { Instance().setLocalJsonData(std::move(data)); }

// ---------------------------------------------------------------- remote values

bool MavConfig::isAcceptedRemoteValue(const std::string& key, const MavJson& value) {
    // Only the keys named here are checked; others pass with any type. is_string comes first
    // because get<std::string> throws on other types.
    if (key == "s_sdk_tez_addr" || key == "s_sdk_vastrel_url" || key == "s_sdk_cdk_url")
        return value.is_string() && isHttpUrl(value.get<std::string>());
    if (key == "s_sdk_module_list") return value.is_string() && isKnownModuleList(value.get<std::string>());
    if (key == "s_sdk_vastrel_game_id") return value.is_string() && isStorageId(value.get<std::string>());
    return true;
}

void MavConfig::guardRemoteConfig(MavJson& remote, const MavJson& local) {
    for (auto it = remote.begin(); it != remote.end();) {
        if (isAcceptedRemoteValue(it.key(), it.value())) {
            ++it;
            continue;
        }
        std::string key = it.key();
        MavLog::logWarning(TAG, "remote value refused: key:" + key + " value:" + it.value().dump());
        // The remote object is handed on as the whole configuration, so a refused key needs the
        // local value written into it. Without a local value the key is removed, and getters fall
        // back to their defaults.
        if (const MavJson* fallback = MavTools::GetJsonData(local, key)) {
            it.value() = *fallback;
            ++it;
        } else {
            // erase returns the following element, so this branch must not advance the iterator
            // itself.
            it = remote.erase(it);
        }
    }
}

// ---------------------------------------------------------------- loading

MavJson MavConfig::loadLocalConfig() {
    MavJson local = MavTools::Readjson(CONFIG_FILE_NAME);
    return local.is_object() ? local : MavJson::object();
}

std::optional<std::string> MavConfig::ReadBuildInfo() {
    auto asset = engine::Resources::loadText(BUILD_INFO_NAME);
    if (!asset) {
        MavLog::logWarning(TAG, "找不到" + BUILD_INFO_NAME + "文件.");
        return std::nullopt;
    }
    return asset->text();
}

std::string MavConfig::remoteConfigUrl(const std::string& buildInfo) {
    // The hash covers the whole build info text, so changing even one character of it selects a
    // different folder.
    return MavSettings::host(MavSettings::RESOURCE_HOST) + "/h5_games_res/sdkres/" + MavTools::MD5(buildInfo) + "/cConfig.json";
}

namespace {
uint8_t scrambleKey(size_t index, size_t bodyLength, size_t infoLength, size_t md5Length) {
    // With lengths 4, 10 and 32 the base is 124 + 170 + 224 = 518. Index 0 gives 518 & 0xFF = 6,
    // made 7 by the low bit; index 1 gives 19. The low bit keeps the key from being zero, so every
    // byte changes.
    size_t base = bodyLength * 31 + infoLength * 17 + md5Length * 7;
    return static_cast<uint8_t>(((base + index * 13) & 0xFF) | 0x01);
}
}  // namespace

std::string MavConfig::scrambleRemoteConfig(const std::string& text, const std::string& buildInfo,
                                            const std::string& buildInfoMd5) {
    // Reverses first and then applies the key by position in the reversed text. The inverse must
    // therefore apply the key first and reverse last. Only the lengths of the build info and its
    // MD5 enter the key.
    std::string out(text.rbegin(), text.rend());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^
                                   scrambleKey(i, out.size(), buildInfo.size(), buildInfoMd5.size()));
    return out;
}

std::string MavConfig::unscrambleRemoteConfig(const std::string& body, const std::string& buildInfo,
                                              const std::string& buildInfoMd5) {
    std::string out = body;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^
                                   scrambleKey(i, out.size(), buildInfo.size(), buildInfoMd5.size()));
    return std::string(out.rbegin(), out.rend());
}

engine::Routine MavConfig::RequestConfig(std::function<void(MavJson)> action, std::function<void()> After) {
    // Each path that runs to its end calls After once, as the last step. action runs only when the
    // page or the remote host answered; the other paths install the local file directly or, in the
    // editor, leave the configuration alone.
    std::optional<std::string> buildInfo = ReadBuildInfo();
    if (!buildInfo || buildInfo->empty()) {
        SetLocalJsonData(loadLocalConfig());
        if (After) After();
        co_return;
    }
    if (engine::Application::platform() == engine::RuntimePlatform::Editor) {
        if (After) After();
        co_return;
    }

    MavSDK::Wasm::MavIBridge* bridge = MavSDK::Wasm::MavBridge::Instance();
    std::string jsConfig = bridge ? bridge->GetOutConfig() : "";
    MavLog::logInfo(TAG, "jsConfig:" + engine::cutForLog(jsConfig));
    // Page text takes precedence over the HTTP request. If it does not parse to an object, action
    // still runs, with the bundled configuration.
    if (!jsConfig.empty()) {
        MavJson parsed = engine::parseLimitedJsonOrDiscarded<MavJson>(jsConfig, "MavConfig jsConfig");
        if (!parsed.is_object()) {
            MavLog::logError(TAG, "jsConfig解析失败");
            parsed = loadLocalConfig();
        }
        if (action) action(std::move(parsed));
        if (After) After();
        co_return;
    }

    std::string md5 = MavTools::MD5(*buildInfo);
    std::string url = remoteConfigUrl(*buildInfo);
    MavLog::logInfo(TAG, "RequestConfig:" + url);
    auto pending = std::make_shared<PendingRequest>();
    if (!net::Url::parse(url)) {
        MavLog::logError(TAG, "RequestConfig url error:" + url);
        // Marks the request finished without ok, so a bad address or a missing MavHttp joins the
        // same fallback as a failed download.
        pending->done = true;
        pending->text = "invalid url: " + url;
    } else if (!MavHttp::Inst) {
        pending->done = true;
        pending->text = "MavHttp not initialised";
    } else {
        // The loop after this call checks once per frame and does not suspend if the answer is
        // already there. The callbacks set done before the other fields, so they have to run on
        // the routine's thread.
        MavHttp::Inst->GetString(
            url,
            [pending](const std::string& body) {
                pending->done = true;
                pending->ok = true;
                pending->text = body;
            },
            [pending](const std::string& error) {
                pending->done = true;
                pending->text = error;
            });
        while (!pending->done) co_await engine::WaitFrame{};
    }

    if (!pending->ok) {
        MavLog::logInfo(TAG, engine::cutForLog(pending->text));
        SetLocalJsonData(loadLocalConfig());
        if (After) After();
        co_return;
    }

    MavLog::logInfo(TAG, "request remote config success");
    MavJson remote;
    try {
        // Undoes the layers from the outside in: scramble, Base64, then JSON. A Base64 format
        // error becomes null and so shares the handling of unusable JSON below.
        std::string decoded = MavTools::Base64Decode(unscrambleRemoteConfig(pending->text, *buildInfo, md5));
        remote = engine::parseLimitedJsonOrDiscarded<MavJson>(decoded, "MavConfig remote config");
    } catch (const MavFormatError&) {
        remote = nullptr;
    }
    MavJson local = loadLocalConfig();
    if (!remote.is_object()) {
        MavLog::logError(TAG, "远端Config解析失败");
        // Unlike a failed request, an unreadable answer still goes through action, carrying the
        // local configuration.
        remote = std::move(local);
    } else {
        guardRemoteConfig(remote, local);
    }
    if (action) action(std::move(remote));
    if (After) After();
}
