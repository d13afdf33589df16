#include "sdk/core/MavSdkMiddleware.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/NativeBridge.h"

namespace {
const bool kReset = engine::StaticReset::add("MavSdkMiddleware", [] { MavSdkMiddleware::reset(); });

std::shared_ptr<MavSDKBridge>& bridgeSlot() {
    static std::shared_ptr<MavSDKBridge> bridge;
    return bridge;
}

const std::string kNotReady = "sdk初始化完毕后方可调用";
}  // namespace

// ---------------------------------------------------------------- back end

MavSDKBridge& MavSdkMiddleware::sdkBridge() {
    auto& slot = bridgeSlot();
    if (!slot) slot = std::make_shared<NativeBridge>();
    return *slot;
}

void MavSdkMiddleware::setSdkBridge(std::shared_ptr<MavSDKBridge> bridge) { bridgeSlot() = std::move(bridge); }

// ---------------------------------------------------------------- names

bool MavSdkMiddleware::isPlainFileName(const std::string& file) {
    if (file.empty() || file == "." || file == "..") return false;
    if (file.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    return file.find("..") == std::string::npos;
}

std::string MavSdkMiddleware::gameFilePath(const std::string& file) {
    if (!isPlainFileName(file)) return {};
    return engine::Files::join(engine::Files::join(engine::Application::persistentDataPath(), "game"), file);
}

bool MavSdkMiddleware::checkName(const char* op, const std::string& file) {
    if (isPlainFileName(file)) return true;
    engine::Log::error(std::string(TAG) + ": " + op + ": not a plain file name: " + file);
    return false;
}

// ---------------------------------------------------------------- older interface

void MavSdkMiddleware::initMavsdk() { init(); }

bool MavSdkMiddleware::init() {
    initSDK([](bool ok) { isAllowStartGame = ok; });
    return true;
}

void MavSdkMiddleware::initSDK(BoolCallback callback) {
    sdkBridge().initSDK(std::move(callback), [](const std::string& text) { recieveFromSdk(text); });
}

void MavSdkMiddleware::respone(TextCallback callback) { responeCallBack = std::move(callback); }

void MavSdkMiddleware::setVersion(TextCallback) {
    request(R"({"cmd":"/c/setVersion","data":{}})", [](const std::string& text) { recieveFromSdk(text); });
}

void MavSdkMiddleware::request(const std::string& cmd, TextCallback callback) {
    sdkBridge().request(cmd, std::move(callback));
}

void MavSdkMiddleware::readFile(const std::string& file, const TextCallback& action) {
    if (!checkName("readFile", file)) {
        if (action) action("");
        return;
    }
    sdkBridge().readFile(file, MavSDKBridge::FileTextCallback([action](const std::optional<std::string>& text) {
                             if (action) action(text ? *text : std::string());
                         }));
}

bool MavSdkMiddleware::writeFile(const std::string& file, const std::string& data) {
    return checkName("writeFile", file) && sdkBridge().writeFile(file, data);
}

void MavSdkMiddleware::writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                             std::function<void(bool)> done) {
    if (!checkName("writeFile", file)) {
        if (done) done(false);
        return;
    }
    sdkBridge().writeFileInBackground(file, std::move(bytes), std::move(done));
}

void MavSdkMiddleware::deleteFile(const std::string& file) {
    if (checkName("deleteFile", file)) sdkBridge().deleteFile(file);
}

void MavSdkMiddleware::readFile(const std::string& file, const MavSDKBridge::FileBytesCallback& action) {
    if (!checkName("readFile", file)) {
        if (action) action(std::nullopt);
        return;
    }
    sdkBridge().readFile(file, action);
}

std::optional<MavSdkMiddleware::Bytes> MavSdkMiddleware::readFileByteSync(const std::string& file) {
    if (!checkName("readFileByteSync", file)) return std::nullopt;
    return sdkBridge().readFileByteSync(file);
}

bool MavSdkMiddleware::writeFile(const std::string& file, const Bytes& data) {
    return checkName("writeFile", file) && sdkBridge().writeFile(file, data);
}

void MavSdkMiddleware::recieveFromSdk(const std::string& jsonStr) {
    if (responeCallBack) responeCallBack(jsonStr);
}

void MavSdkMiddleware::log(const std::string& tag, const std::string& msg) { engine::Log::info(tag + ": " + msg); }
void MavSdkMiddleware::logWarning(const std::string& tag, const std::string& msg) {
    engine::Log::warning(tag + ": " + msg);
}
void MavSdkMiddleware::logError(const std::string& tag, const std::string& msg) { engine::Log::error(tag + ": " + msg); }

// ---------------------------------------------------------------- newer interface

void MavSdkMiddleware::InitSdk(const InitOption* option) {
    if (initState_) {
        engine::Log::warning("MavSdkMiddleware-InitSdk:初始化只需要调用一次");
        return;
    }
    if (!option) {
        engine::Log::error("MavSdkMiddleware-InitSdk:初始化参数不能为空");
        return;
    }
    if (!option->initAction) {
        engine::Log::error("MavSdkMiddleware-InitSdk:初始化回调不能为空");
        return;
    }
    if (option->debug) {
        engine::Log::warning("当前处于调试模式，正式出包环境下请关闭！");
        MavConfig::setOverride("s_sdk_module_list", "MavModuleDemo");
    }
    initState_ = true;
    BoolCallback initAction = option->initAction;
    sdkBridge().initSDK(
        [initAction](bool ok) {
            bInit_ = ok;
            initAction(ok);
        },
        [](const std::string& text) { recieveFromSdk(text); });
}

void MavSdkMiddleware::Respone(TextCallback callback) {
    if (!responeCallBack) responeCallBack = std::move(callback);
}

bool MavSdkMiddleware::ready(const std::string& what) {
    if (bInit_) return true;
    engine::Log::warning("MavSdkMiddleware-" + what + ":" + kNotReady);
    return false;
}

void MavSdkMiddleware::Request(const std::string& msg) {
    if (ready("Request")) sdkBridge().request(msg, nullptr);
}

void MavSdkMiddleware::ReadFile(const std::string& file, const TextCallback& callback) {
    if (ready("Request")) readFile(file, callback);
}

bool MavSdkMiddleware::WriteFile(const std::string& file, const std::string& data) {
    return ready("Request") && writeFile(file, data);
}

void MavSdkMiddleware::DeleteFile(const std::string& file) {
    if (ready("Request")) deleteFile(file);
}

std::string MavSdkMiddleware::ReadFileSync(const std::string& file) {
    if (!ready("Request") || !checkName("ReadFileSync", file)) return "";
    return sdkBridge().readFileSync(file).value_or("");
}

void MavSdkMiddleware::ReadFile(const std::string& file, const MavSDKBridge::FileBytesCallback& callback) {
    if (ready("readFile(string,Action<byte[]>)")) readFile(file, callback);
}

std::optional<MavSdkMiddleware::Bytes> MavSdkMiddleware::ReadFileByteSync(const std::string& file) {
    if (!ready("readFileByteSync(string)")) return std::nullopt;
    return readFileByteSync(file);
}

bool MavSdkMiddleware::WriteFile(const std::string& file, const Bytes& data) {
    return ready("writeFile(string,byte[])") && writeFile(file, data);
}

void MavSdkMiddleware::reset() {
    isAllowStartGame = false;
    responeCallBack = nullptr;
    initState_ = false;
    bInit_ = false;
    bridgeSlot().reset();
}
