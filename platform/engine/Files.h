#pragma once
// File helpers shared by every layer that keeps files.
#include <optional>
#include <string>

namespace engine {

struct Files {
    static bool exists(const std::string& path);
    static std::optional<std::string> readText(const std::string& path);
    // Replaces the file atomically: a temporary file beside it, written and synced, renamed
    // over the file, then the folder synced so that the rename survives a power cut. Creates
    // missing folders. False on failure, with the reason kept for writeFailure(path) and
    // no log line (the caller knows what the file is and logs once per run of failures).
    // Every failure removes the temporary file; a failure before the rename leaves the old
    // file whole, a failed folder sync leaves the new file in place but perhaps not durable.
    static bool writeAtomic(const std::string& path, const std::string& bytes);
    // Why the latest write of this path failed ("write: No space left on device"); nothing
    // once a later write of it succeeded or when none failed. Any thread.
    static std::optional<std::string> writeFailure(const std::string& path);
    static bool remove(const std::string& path);
    static bool makeDirs(const std::string& dir);
    static std::string join(const std::string& a, const std::string& b);
    // Removes what interrupted atomic writes left in the folder ("<name>.tmp~<pid>-<n>"),
    // except those of a process still running. Returns how many were removed.
    static int removeLeftoverTemps(const std::string& dir);
    // Test hook: when set, writeAtomic stops before the rename, as if the process died.
    static void setFailBeforeRename(bool on);
    // Test hook: when set, every writeAtomic fails at once (as a full or read-only disk).
    static void setWriteFault(bool on);
    // Test hook: the step of every writeAtomic that fails, as the system would fail it
    // (creating the temporary file: read-only, writing or syncing: full disk).
    enum class Step { None, Create, Write, Sync, Rename, SyncFolder };
    static void setFailingStep(Step step);
};

}  // namespace engine
