#pragma once
// The SDK facade: the game's one entry point to the SDK. Declared ahead with the game-file
// operations and the start flag; the back ends, commands and replies come later.
// Game files are named by a plain file name (no "/", "\" or ".."); they are kept under
// the persistent data folder's "game/" and replaced atomically.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class MavSdkMiddleware {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr const char* TAG = "MavSdkMiddleware";

    // False until the facade's initialisation reports its result, then that result.
    static inline bool isAllowStartGame = false;

    // Passes the whole text of the game file to `action` before returning ("" when the
    // file is missing or the name is not a plain file name).
    static void readFile(const std::string& file, const std::function<void(const std::string&)>& action);
    // Replaces the whole text of the game file, creating its folder when missing.
    static void writeFile(const std::string& file, const std::string& data);
    // Stores bytes under the game file name.
    static void writeFile(const std::string& file, const Bytes& data);
    // Deletes the game file when it exists.
    static void deleteFile(const std::string& file);
    // The bytes stored under the game file name, or null when there are none.
    static std::optional<Bytes> readFileByteSync(const std::string& file);

    // Where a game file is kept; empty for a name that is not a plain file name.
    static std::string gameFilePath(const std::string& file);
    static bool isPlainFileName(const std::string& file);

    static void reset();
};
