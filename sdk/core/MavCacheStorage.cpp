/*
 * Maps storage keys and game file names to paths under two folders and reads or replaces the files
 * there. Each call first goes through resolve, which checks the name and sweeps its folder once; a
 * refused name travels on as an empty optional that the read and write helpers pass through.
 * Storage and direct file writes report to noteWrite, which keeps one failure record per path.
 * These records and the set of swept folders are shared by all instances and cleared by the static
 * reset.
 */
#include "sdk/core/MavCacheStorage.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/WriteRetry.h"

namespace {

// The name as printable text for the log line.
std::string printable(const std::string& name) {
    std::string out;
    for (char c : name) out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    return out;
}

// Folders already rid of the leftovers of interrupted writes in this run.
std::set<std::string>& cleanedFolders() {
    // Built on first use, so it is ready even when called during the static start-up of another
    // unit.
    static std::set<std::string> folders;
    return folders;
}
// Paths whose writes fail: logged once when the failures start and once when one works.
std::map<std::string, engine::WriteRetry>& failingPaths() {
    static std::map<std::string, engine::WriteRetry> paths;
    return paths;
}
const bool kReset = engine::StaticReset::add("MavCacheStorage", [] {
    cleanedFolders().clear();
    failingPaths().clear();
});

// The first time a folder is opened, what interrupted writes left in it goes.
void cleanOnce(const std::string& dir) {
    // insert reports true only for a folder not yet in the set, so later calls skip the directory
    // scan.
    if (cleanedFolders().insert(dir).second) engine::Files::removeLeftoverTemps(dir);
}

std::optional<std::string> resolve(const char* folder, const std::string& name) {
    // Must come before the join: appending an absolute path with operator/ would discard the base
    // folder.
    if (!MavCacheStorage::isSafeName(name)) {
        engine::Log::warning("MavSDK/" + MavCacheStorage::TAG + ": 存储名不合法，已拒绝：\"" + printable(name) + "\"");
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    fs::path base = fs::path(engine::Application::persistentDataPath()) / folder;
    fs::path full = (base / name).lexically_normal();
    auto rel = full.lexically_relative(base.lexically_normal());
    // A second check on the finished path. The relative form is empty when the two paths share no
    // root and begins with ".." when the result lies outside the base.
    if (rel.empty() || *rel.begin() == "..") {
        engine::Log::warning("MavSDK/" + MavCacheStorage::TAG + ": 存储名不合法，已拒绝：\"" + printable(name) + "\"");
        return std::nullopt;
    }
    // Uses the file's direct parent, so a sub-folder is swept separately from its base folder.
    // Reads trigger the sweep too.
    cleanOnce(full.parent_path().string());
    return full.string();
}

std::optional<std::string> readAll(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    return engine::Files::readText(*path);
}

std::optional<MavBytes> toBytes(const std::optional<std::string>& text) {
    // Keeps a missing file (no value) apart from empty text, which becomes an empty vector.
    if (!text) return std::nullopt;
    return MavBytes(text->begin(), text->end());
}

// Logs the start and the end of a run of failed writes of the path (main thread).
bool noteWrite(const std::string& path, bool written) {
    auto failing = failingPaths().find(path);
    if (written) {
        // Erasing the record ends the run of failures, so the next failure of this path starts a
        // new one.
        if (failing != failingPaths().end()) {
            failing->second.written(path);
            failingPaths().erase(failing);
        }
        return true;
    }
    // Only the first failure creates a record; later ones reuse it, which lets WriteRetry tell a
    // continuing failure from a new one.
    if (failing == failingPaths().end()) failing = failingPaths().emplace(path, engine::WriteRetry("MavSDK/" + MavCacheStorage::TAG)).first;
    failing->second.failed(path, engine::Files::writeFailure(path).value_or(""));
    return false;
}

bool writeAll(const std::optional<std::string>& path, const std::string& bytes) {
    if (!path) return false;
    return noteWrite(*path, engine::Files::writeAtomic(*path, bytes));
}

}  // namespace

bool MavCacheStorage::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // Compares whole segments: "a/../b" yields "a", then "..", and is refused, while "a/..b"
    // passes because "..b" is an ordinary name. The last segment has no slash after it and ends
    // the loop.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg(name.data() + start, (slash == std::string::npos ? name.size() : slash) - start);
        if (seg == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> MavCacheStorage::getCacheMavSDKPath(const std::string& key) { return resolve("mavsdk", key); }
std::optional<std::string> MavCacheStorage::getCacheGamePath(const std::string& file) { return resolve("game", file); }

std::optional<std::string> MavCacheStorage::hook_getStorage(const std::string& key) {
    return readAll(getCacheMavSDKPath(key));
}

bool MavCacheStorage::hook_setStorage(const std::string& key, const std::string& data) {
    return writeAll(getCacheMavSDKPath(key), data);
}

void MavCacheStorage::hook_readFile(const std::string& file, const TextCallback& callback) {
    auto text = readAll(getCacheGamePath(file));
    if (callback) callback(text);
}

void MavCacheStorage::hook_readFile(const std::string& file, const BytesCallback& callback) {
    auto bytes = toBytes(readAll(getCacheGamePath(file)));
    if (callback) callback(bytes);
}

bool MavCacheStorage::hook_writeFile(const std::string& file, const std::string& data) {
    return writeAll(getCacheGamePath(file), data);
}

bool MavCacheStorage::hook_writeFile(const std::string& file, const MavBytes& data) {
    return writeAll(getCacheGamePath(file), std::string(data.begin(), data.end()));
}

void MavCacheStorage::hook_writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                                 std::function<void(bool)> done) {
    auto path = getCacheGamePath(file);
    if (!path) {
        // A refused name is answered at once, before this call returns, so the caller must be
        // ready for done to run inside it.
        if (done) done(false);
        return;
    }
    engine::FileWriter::write(*path, std::move(bytes), std::move(done));
}

void MavCacheStorage::hook_setStorageInBackground(const std::string& key, std::function<std::string()> data,
                                                  std::function<void(bool)> done) {
    auto path = getCacheMavSDKPath(key);
    if (!path) {
        if (done) done(false);
        return;
    }
    // Wraps done so that the failure record is updated before the caller hears the result. The
    // path is copied into the callback because the local one is gone by the time a background
    // write ends. failingPaths has no lock, so the callback has to run on the main thread.
    engine::FileWriter::write(*path, std::move(data), [path = *path, done = std::move(done)](bool written) {
        noteWrite(path, written);
        if (done) done(written);
    });
}

void MavCacheStorage::hook_deleteFile(const std::string& file) {
    auto path = getCacheGamePath(file);
    if (path && engine::Files::exists(*path)) engine::Files::remove(*path);
}

std::optional<std::string> MavCacheStorage::hook_readFileSync(const std::string& file) {
    return readAll(getCacheGamePath(file));
}

std::optional<MavBytes> MavCacheStorage::hook_readFileByteSync(const std::string& file) {
    return toBytes(readAll(getCacheGamePath(file)));
}
