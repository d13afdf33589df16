/*
 * Forwards the bridge interface to the in-process managers: start and commands to MavSdkManager,
 * file operations to MavStorageManager. It keeps no state of its own, and return values come back
 * unchanged.
 */
#include "sdk/core/NativeBridge.h"

#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStorageManager.h"

void NativeBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    MavSdkManager::Init(std::move(callback), std::move(resCallback));
}

// The callback is not used: JsonAPI receives the command text alone.
void NativeBridge::request(const std::string& cmd, TextCallback) { MavSdkManager::JsonAPI(cmd); }

void NativeBridge::readFile(const std::string& file, FileTextCallback callback) {
    // Naming the callback type selects the text overload of the storage's readFile; the byte
    // version below does the same with BytesCallback.
    MavStorageManager::readFile(file, MavStorageInterface::TextCallback(std::move(callback)));
}

void NativeBridge::readFile(const std::string& file, FileBytesCallback action) {
    MavStorageManager::readFile(file, MavStorageInterface::BytesCallback(std::move(action)));
}

std::optional<std::string> NativeBridge::readFileSync(const std::string& file) {
    return MavStorageManager::readFileSync(file);
}

std::optional<MavBytes> NativeBridge::readFileByteSync(const std::string& file) {
    return MavStorageManager::readFileByteSync(file);
}

bool NativeBridge::writeFile(const std::string& file, const std::string& data) {
    return MavStorageManager::writeFile(file, data);
}
bool NativeBridge::writeFile(const std::string& file, const MavBytes& data) {
    return MavStorageManager::writeFile(file, data);
}
// The content is handed over as a function, not as data, so it is not built in this call's own
// code.
void NativeBridge::writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                         std::function<void(bool)> done) {
    MavStorageManager::writeFileInBackground(file, std::move(bytes), std::move(done));
}
void NativeBridge::deleteFile(const std::string& file) { MavStorageManager::deleteFile(file); }
