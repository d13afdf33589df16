/*
 * Passes the SDK's storage calls on to one back end, held by the singleton and fetched anew for
 * each call. The constructor installs a MavCacheStorage and setStorageDelegate refuses null, so
 * there is a back end to call from the start. Only getStorage adds something of its own, the
 * default for a missing or empty value.
 */
#include "sdk/core/MavStorageManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "sdk/core/MavCacheStorage.h"
#include "sdk/core/MavLog.h"

namespace {

// The reference is to a polymorphic type, so typeid names the object's real class. Namespaces are
// cut off after demangling: "a::b::Store" is logged as "Store".
std::string className(const MavStorageInterface& obj) {
    const char* mangled = typeid(obj).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(plain);
    if (auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

}  // namespace

MavStorageManager::MavStorageManager() : _storageDelegate(std::make_shared<MavCacheStorage>()) {}

void MavStorageManager::setStorageDelegate(std::shared_ptr<MavStorageInterface> next) {
    // The cast also succeeds for a class derived from MavCacheStorage, so such a back end can
    // itself be replaced later. A refused call returns without a log line, and values written to
    // the old back end are not carried over here.
    if (!next || !dynamic_cast<MavCacheStorage*>(_storageDelegate.get())) return;
    MavLog::logInfo(TAG, "设置存档module:" + className(*next));
    _storageDelegate = std::move(next);
}

std::string MavStorageManager::getStorage(const std::string& key, const std::string& def) {
    auto value = backEnd().hook_getStorage(key);
    // A stored empty text cannot be told from a missing key; a caller that must know the
    // difference has to store something else, such as "0".
    return value && !value->empty() ? *value : def;
}

bool MavStorageManager::setStorage(const std::string& key, const std::string& value) {
    return backEnd().hook_setStorage(key, value);
}

void MavStorageManager::readFile(const std::string& file, const MavStorageInterface::TextCallback& callback) {
    backEnd().hook_readFile(file, callback);
}

void MavStorageManager::readFile(const std::string& file, const MavStorageInterface::BytesCallback& callback) {
    backEnd().hook_readFile(file, callback);
}

std::optional<std::string> MavStorageManager::readFileSync(const std::string& file) {
    return backEnd().hook_readFileSync(file);
}

std::optional<MavBytes> MavStorageManager::readFileByteSync(const std::string& file) {
    return backEnd().hook_readFileByteSync(file);
}

bool MavStorageManager::writeFile(const std::string& file, const std::string& data) {
    return backEnd().hook_writeFile(file, data);
}

bool MavStorageManager::writeFile(const std::string& file, const MavBytes& data) {
    return backEnd().hook_writeFile(file, data);
}

void MavStorageManager::writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                              std::function<void(bool)> done) {
    backEnd().hook_writeFileInBackground(file, std::move(bytes), std::move(done));
}

void MavStorageManager::setStorageInBackground(const std::string& key, std::function<std::string()> data,
                                               std::function<void(bool)> done) {
    backEnd().hook_setStorageInBackground(key, std::move(data), std::move(done));
}

void MavStorageManager::deleteFile(const std::string& file) { backEnd().hook_deleteFile(file); }
