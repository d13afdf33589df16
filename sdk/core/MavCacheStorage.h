#pragma once
// The default storage back end: one file per key under <persistent>/mavsdk/ and game
// files under <persistent>/game/, each replaced atomically. Names are checked: empty or
// absolute names, backslashes, NUL, ".." segments and names ending in "/" are refused
// with a log (reads give nothing, writes and deletes do nothing); "/" sub-folders work.
// Writes report whether they reached the disk. The first time a folder is used in a run,
// the temporary files that interrupted writes left in it are removed.
#include <optional>
#include <string>

#include "sdk/core/MavStorageInterface.h"

class MavCacheStorage : public MavStorageInterface {
public:
    static inline const std::string TAG = "Tools/MavCacheStorage";

    std::optional<std::string> hook_getStorage(const std::string& key) override;
    bool hook_setStorage(const std::string& key, const std::string& data) override;
    void hook_readFile(const std::string& file, const TextCallback& callback) override;
    void hook_readFile(const std::string& file, const BytesCallback& callback) override;
    bool hook_writeFile(const std::string& file, const std::string& data) override;
    bool hook_writeFile(const std::string& file, const MavBytes& data) override;
    // Through engine::FileWriter: in the background while its thread runs.
    void hook_writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                    std::function<void(bool)> done) override;
    // Through engine::FileWriter as well; a failure is logged as hook_setStorage logs it.
    void hook_setStorageInBackground(const std::string& key, std::function<std::string()> data,
                                     std::function<void(bool)> done) override;
    void hook_deleteFile(const std::string& file) override;
    std::optional<std::string> hook_readFileSync(const std::string& file) override;
    std::optional<MavBytes> hook_readFileByteSync(const std::string& file) override;

    // <persistent>/mavsdk/<key> and <persistent>/game/<file>; nothing for a refused name.
    static std::optional<std::string> getCacheMavSDKPath(const std::string& key);
    static std::optional<std::string> getCacheGamePath(const std::string& file);
    // A relative name of plain segments that stays inside its folder.
    static bool isSafeName(const std::string& name);
};
