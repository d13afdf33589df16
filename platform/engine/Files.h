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
    // Test hook: when set, writeAtomic stops before the rename, as if the process died.
    static void setFailBeforeRename(bool on);
};

}  // namespace engine
