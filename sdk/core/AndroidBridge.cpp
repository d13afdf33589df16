/*
 * Serves the SDK's bridge interface on Android: commands are passed to MavAndroidBridge, and text
 * files are kept in one folder. Each text operation first turns its file name into a path through
 * getCacheGameFile, where an empty result means the name was refused. The folder path is worked
 * out on first use and kept until reset.
 */
#include "sdk/core/AndroidBridge.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavAndroidBridge.h"
#include "sdk/core/MavCacheStorage.h"

namespace {
std::optional<std::string>& pathSlot() {
    static std::optional<std::string> path;
    return path;
}
const bool kReset = engine::StaticReset::add("AndroidBridge", [] { AndroidBridge::reset(); });

// Being noreturn, it lets the byte operations below omit a return value.
[[noreturn]] void notImplemented(const char* op) {
    throw MavNotImplementedError(std::string("AndroidBridge.") + op + " is not implemented");
}
}  // namespace

const std::string& AndroidBridge::record_path() {
    auto& slot = pathSlot();
    if (!slot) slot = engine::Application::persistentDataPath() + "/.rd/";
    return *slot;
}

void AndroidBridge::reset() { pathSlot().reset(); }

void AndroidBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    MavAndroidBridge::Init(std::move(resCallback));
    // Init returns no result, so true says only that it has run.
    if (callback) callback(true);
}

// The callback of a single request is not used; replies go to the resCallback given to initSDK.
void AndroidBridge::request(const std::string& cmd, TextCallback) { MavAndroidBridge::sendToSdk(cmd); }

std::string AndroidBridge::getCacheGameFile(const std::string& key) {
    if (!MavCacheStorage::isSafeName(key)) {
        engine::Log::error("AndroidBridge: file name refused: " + key);
        return {};
    }
    // Plain joining works because record_path ends in a slash.
    return record_path() + key;
}

std::optional<std::string> AndroidBridge::readFileSync(const std::string& file) {
    std::string path = getCacheGameFile(file);
    // A refused name reads as empty text, just like a missing file. Only a file that exists but
    // cannot be opened throws, and then readFile does not reach its callback.
    if (path.empty() || !engine::Files::exists(path)) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("AndroidBridge: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AndroidBridge::readFile(const std::string& file, FileTextCallback callback) {
    std::optional<std::string> text = readFileSync(file);
    if (callback) callback(text);
}

bool AndroidBridge::writeFile(const std::string& file, const std::string& data) {
    std::string path = getCacheGameFile(file);
    if (path.empty()) return false;
    // Missing folders are created; the old text stays whole when the write fails.
    return engine::Files::writeAtomic(path, data);
}

void AndroidBridge::deleteFile(const std::string& file) {
    std::string path = getCacheGameFile(file);
    // A refused or missing name is ignored, but a removal that the system rejects throws
    // std::filesystem::filesystem_error.
    if (!path.empty() && engine::Files::exists(path)) std::filesystem::remove(path);
}

void AndroidBridge::readFile(const std::string&, FileBytesCallback) { notImplemented("readFile(bytes)"); }
std::optional<MavBytes> AndroidBridge::readFileByteSync(const std::string&) { notImplemented("readFileByteSync"); }
bool AndroidBridge::writeFile(const std::string&, const MavBytes&) { notImplemented("writeFile(bytes)"); }
