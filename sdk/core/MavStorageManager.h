#pragma once
// The SDK's storage facade over one replaceable back end (MavCacheStorage until the
// first storage module takes over for the rest of the process). Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/MavSingleton.h"
#include "sdk/core/MavStorageInterface.h"

class MavStorageManager : public MavSingleton<MavStorageManager> {
public:
    static inline const std::string TAG = "Tools/MavStorageManager";

    MavStorageManager();

    // The stored value, or def when it is missing or empty.
    static std::string getStorage(const std::string& key, const std::string& def);
    // Writes return false when the back end could not store the value.
    static bool setStorage(const std::string& key, const std::string& value);
    static void readFile(const std::string& file, const MavStorageInterface::TextCallback& callback);
    static void readFile(const std::string& file, const MavStorageInterface::BytesCallback& callback);
    static std::optional<std::string> readFileSync(const std::string& file);
    static std::optional<MavBytes> readFileByteSync(const std::string& file);
    static bool writeFile(const std::string& file, const std::string& data);
    static bool writeFile(const std::string& file, const MavBytes& data);
    static void writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                      std::function<void(bool)> done);
    // Stores the value made by `data` under key without waiting for the disk where the back
    // end writes in the background (`data` may then run on the file writer's thread); the
    // result goes to `done` on the main thread. Later writes of a key supersede earlier ones,
    // and getStorage gives the latest value written.
    static void setStorageInBackground(const std::string& key, std::function<std::string()> data,
                                       std::function<void(bool)> done = {});
    static void deleteFile(const std::string& file);

    MavStorageInterface& storageDelegate() { return *_storageDelegate; }
    // Takes the new back end only while the current one is a MavCacheStorage.
    void setStorageDelegate(std::shared_ptr<MavStorageInterface> backEnd);

private:
    static MavStorageInterface& backEnd() { return Instance().storageDelegate(); }

    std::shared_ptr<MavStorageInterface> _storageDelegate;
};
