#include "sdk/core/MavSdkMiddleware.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("MavSdkMiddleware", [] { MavSdkMiddleware::reset(); });

void refuse(const char* op, const std::string& file) {
    engine::Log::error(std::string(MavSdkMiddleware::TAG) + ": " + op + ": not a plain file name: " + file);
}
}  // namespace

bool MavSdkMiddleware::isPlainFileName(const std::string& file) {
    if (file.empty() || file == "." || file == "..") return false;
    if (file.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    return file.find("..") == std::string::npos;
}

std::string MavSdkMiddleware::gameFilePath(const std::string& file) {
    if (!isPlainFileName(file)) return {};
    return engine::Files::join(engine::Files::join(engine::Application::persistentDataPath(), "game"), file);
}

void MavSdkMiddleware::readFile(const std::string& file, const std::function<void(const std::string&)>& action) {
    std::string path = gameFilePath(file);
    if (path.empty()) refuse("readFile", file);
    std::string text;
    if (!path.empty()) {
        if (auto t = engine::Files::readText(path)) text = std::move(*t);
    }
    if (action) action(text);
}

void MavSdkMiddleware::writeFile(const std::string& file, const std::string& data) {
    std::string path = gameFilePath(file);
    if (path.empty()) return refuse("writeFile", file);
    engine::Files::writeAtomic(path, data);
}

void MavSdkMiddleware::writeFile(const std::string& file, const Bytes& data) {
    std::string path = gameFilePath(file);
    if (path.empty()) return refuse("writeFile", file);
    engine::Files::writeAtomic(path, std::string(data.begin(), data.end()));
}

void MavSdkMiddleware::deleteFile(const std::string& file) {
    std::string path = gameFilePath(file);
    if (path.empty()) return refuse("deleteFile", file);
    engine::Files::remove(path);
}

std::optional<MavSdkMiddleware::Bytes> MavSdkMiddleware::readFileByteSync(const std::string& file) {
    std::string path = gameFilePath(file);
    if (path.empty()) {
        refuse("readFileByteSync", file);
        return std::nullopt;
    }
    auto text = engine::Files::readText(path);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

void MavSdkMiddleware::reset() { isAllowStartGame = false; }
