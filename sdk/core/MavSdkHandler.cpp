/*
 * Turns the page's answers, which arrive as text, back into calls of the callbacks the SDK passed
 * in. Each start or read stores its callbacks under a fresh id and hands that id to the page
 * script; the matching callback method parses the answer and finds the entry by id. Answers with
 * an unknown id are dropped. The handler itself lives in a single slot, and is registered with
 * MavBridge by the static Init.
 */
#include "sdk/core/MavSdkHandler.h"

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavPageScript.h"
#include "sdk/core/MavTools.h"

namespace MavSDK::Wasm {
namespace {
std::unique_ptr<MavSdkHandler>& slot() {
    static std::unique_ptr<MavSdkHandler> handler;
    return handler;
}
const bool kReset = engine::StaticReset::add("MavSdkHandler", [] { MavSdkHandler::reset(); });

// {"callbackId","type","res"}; throws for text that is not such an object.
struct MavJSCallback {
    std::string callbackId;
    std::string type;
    std::string res;
};
MavJSCallback parseCallback(const std::string& msg) {
    // The res field stays text at this stage; the callback methods parse it a second time, once
    // the id is known to match.
    MavJson j = engine::parseLimitedJson<MavJson>(msg);
    if (!j.is_object()) throw std::invalid_argument("page answer is not a JSON object");
    return {MavTools::getStringValue(j, "callbackId", ""), MavTools::getStringValue(j, "type", ""),
            MavTools::getStringValue(j, "res", "")};
}
}  // namespace

MavSdkHandler& MavSdkHandler::Instance() {
    if (!slot()) slot() = std::make_unique<MavSdkHandler>();
    return *slot();
}

void MavSdkHandler::Init() { MavBridge::setInstance(&Instance()); }

void MavSdkHandler::OnDestroy() {
    // The bridge holds a plain pointer to the handler, so it is cleared before the object goes.
    if (MavBridge::Instance() == this) MavBridge::setInstance(nullptr);
    // This destroys the object the method is running on, so nothing may touch a member after it.
    if (slot().get() == this) slot().reset();
}

void MavSdkHandler::reset() {
    if (slot() && MavBridge::Instance() == slot().get()) MavBridge::setInstance(nullptr);
    slot().reset();
}

template <class Map>
std::string MavSdkHandler::GetCallbackId(const Map& map) {
    size_t n = map.size();
    while (true) {
        // The id is a random draw plus the entry count, printed with six decimals: a draw of 0
        // with 2 entries gives "2.000000". If that id is taken, the count goes up and a new draw
        // is made.
        std::string id = std::to_string(static_cast<double>(MavTools::random()) + static_cast<double>(n));
        if (!map.count(id)) return id;
        ++n;
    }
}

void MavSdkHandler::Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction) {
    if (!InitOptionList) InitOptionList.emplace();
    std::string id = GetCallbackId(*InitOptionList);
    (*InitOptionList)[id] = InitOption{std::move(initAction), std::move(responseAction)};
    // The page is called only after the option is stored, so an answer given from inside this call
    // already finds its id.
    MavPageScript::Mav_Init(id);
}

void MavSdkHandler::Request(const std::string& cmd) { MavPageScript::Mav_Request(cmd); }

void MavSdkHandler::ReadFile(const std::string& file, std::function<void(const std::string&)> readAction) {
    if (!ReadFileOptionList) ReadFileOptionList.emplace();
    std::string id = GetCallbackId(*ReadFileOptionList);
    (*ReadFileOptionList)[id] = ReadFileOption{file, std::move(readAction)};
    MavJson param = MavJson::object();
    param["file"] = file;
    param["action"] = nullptr;
    MavPageScript::Mav_ReadFile(param.dump(), id);
}

void MavSdkHandler::WriteFile(const std::string& file, const std::string& data) { MavPageScript::Mav_WriteFile(file, data); }
void MavSdkHandler::DeleteFile(const std::string& file) { MavPageScript::Mav_DeleteFile(file); }
std::string MavSdkHandler::GetOutConfig() { return MavPageScript::Mav_Config(); }

void MavSdkHandler::InitCallback(const std::string& msg) {
    engine::Log::info("InitCallback:" + engine::cutForLog(msg));
    if (msg.empty() || !InitOptionList) return;
    MavJSCallback cb = parseCallback(msg);
    auto it = InitOptionList->find(cb.callbackId);
    if (it == InitOptionList->end()) return;
    InitOption& option = it->second;
    if (cb.type == "init") {
        MavJson res = engine::parseLimitedJson<MavJson>(cb.res);
        bool ok = MavTools::getBoolValue(res, "bSuccess", false);
        // The start callback is taken out before it runs, so a repeated "init" answer cannot fire
        // it twice. The explicit null is needed because a moved-from std::function has no
        // guaranteed state.
        auto init = std::move(option.init);
        option.init = nullptr;
        if (init) init(ok);
    } else if (cb.type == "response") {
        MavJson res = engine::parseLimitedJson<MavJson>(cb.res);
        // A copy is called, not the stored function, because the sink may cause its own option to
        // be erased while it runs.
        auto response = option.response;
        if (response) response(MavTools::getStringValue(res, "response", ""));
    }
    // The option may have been removed meanwhile by a nested answer.
    it = InitOptionList->find(cb.callbackId);
    if (it != InitOptionList->end() && !it->second.init && !it->second.response) InitOptionList->erase(it);
}

void MavSdkHandler::ReadFileCallback(const std::string& msg) {
    if (msg.empty() || !ReadFileOptionList) return;
    MavJSCallback cb = parseCallback(msg);
    auto it = ReadFileOptionList->find(cb.callbackId);
    if (it == ReadFileOptionList->end()) return;
    // Parsed before the entry is taken, so an answer whose res throws leaves the read waiting
    // under its id.
    MavJson res = engine::parseLimitedJson<MavJson>(cb.res);
    auto action = std::move(it->second.action);
    // Erased before the action runs, so the action can start another read and a second answer with
    // this id is ignored.
    ReadFileOptionList->erase(it);
    if (action) action(MavTools::getStringValue(res, "result", ""));
}

}  // namespace MavSDK::Wasm
