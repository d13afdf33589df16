#pragma once
// File helpers shared by every layer that keeps files.
#include <optional>
#include <string>

namespace engine {

struct Files {
    static bool exists(const std::string& path);
    static std::optional<std::string> readText(const std::string& path);
    // Replaces the file atomically: a temporary file beside it, flushed, then renamed.
    // Creates missing folders. False (and a log line) on failure; the old file stays whole.
    static bool writeAtomic(const std::string& path, const std::string& bytes);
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
};

}  // namespace engine
