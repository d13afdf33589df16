#pragma once
// The storage back end: text values by key and whole game files.
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/MavBytes.h"

class MavStorageInterface {
public:
    using TextCallback = std::function<void(const std::optional<std::string>&)>;
    using BytesCallback = std::function<void(const std::optional<MavBytes>&)>;

    virtual ~MavStorageInterface() = default;
    // The value stored under key, or nothing.
    virtual std::optional<std::string> hook_getStorage(const std::string& key) = 0;
    // Writes return false when the value could not be stored (the old value stays).
    virtual bool hook_setStorage(const std::string& key, const std::string& data) = 0;
    // Passes the game file's text (nothing when missing) to the callback.
    virtual void hook_readFile(const std::string& file, const TextCallback& callback) = 0;
    virtual void hook_readFile(const std::string& file, const BytesCallback& callback) = 0;
    virtual bool hook_writeFile(const std::string& file, const std::string& data) = 0;
    virtual bool hook_writeFile(const std::string& file, const MavBytes& data) = 0;
    // As hook_writeFile, with the result given to `done` on the main thread; this default
    // writes before it returns, back ends with a background writer may return first (and
    // may then call `bytes` on another thread).
    virtual void hook_writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                            std::function<void(bool)> done) {
        const bool written = hook_writeFile(file, bytes());
        if (done) done(written);
    }
    // As hook_setStorage, with the result given to `done` on the main thread; this default
    // stores before it returns, back ends with a background writer may return first (and
    // may then call `data` on another thread). A later write of a key supersedes an
    // earlier one, and a read of the key gives the latest value written.
    virtual void hook_setStorageInBackground(const std::string& key, std::function<std::string()> data,
                                             std::function<void(bool)> done) {
        const bool written = hook_setStorage(key, data());
        if (done) done(written);
    }
    virtual void hook_deleteFile(const std::string& file) = 0;
    virtual std::optional<std::string> hook_readFileSync(const std::string& file) = 0;
    virtual std::optional<MavBytes> hook_readFileByteSync(const std::string& file) = 0;
};
