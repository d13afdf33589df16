#pragma once
// Key-value preferences kept in "prefs.json" of the persistent data folder. Loaded on
// first use; every change is written at once.
#include <string>

namespace engine {

struct Preferences {
    static bool hasKey(const std::string& key);
    static std::string getString(const std::string& key, const std::string& def = "");
    static int getInt(const std::string& key, int def = 0);
    static float getFloat(const std::string& key, float def = 0);
    static void setString(const std::string& key, const std::string& value);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Forgets the loaded values (tests; the next read loads the file again).
    static void reset();
};

}  // namespace engine
