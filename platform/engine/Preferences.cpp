#include "platform/engine/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
struct PrefState {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};
PrefState& st() {
    static PrefState s;
    return s;
}
std::string prefsPath() { return Files::join(Application::persistentDataPath(), "prefs.json"); }

nlohmann::json& values() {
    auto& s = st();
    if (!s.loaded) {
        s.loaded = true;
        s.values = nlohmann::json::object();
        if (auto text = Files::readText(prefsPath())) {
            auto j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object())
                s.values = std::move(j);
            else
                Log::warning("preferences file unreadable, starting empty");
        }
    }
    return s.values;
}
void save() {
    if (Application::persistentDataPath().empty()) return;
    Files::writeAtomic(prefsPath(), values().dump());
}
}  // namespace

bool Preferences::hasKey(const std::string& key) { return values().contains(key); }

std::string Preferences::getString(const std::string& key, const std::string& def) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : def;
}
int Preferences::getInt(const std::string& key, int def) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : def;
}
float Preferences::getFloat(const std::string& key, float def) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : def;
}
void Preferences::setString(const std::string& key, const std::string& value) {
    values()[key] = value;
    save();
}
void Preferences::setInt(const std::string& key, int value) {
    values()[key] = value;
    save();
}
void Preferences::setFloat(const std::string& key, float value) {
    values()[key] = value;
    save();
}
void Preferences::deleteKey(const std::string& key) {
    values().erase(key);
    save();
}
void Preferences::deleteAll() {
    values() = nlohmann::json::object();
    save();
}
void Preferences::reset() { st() = PrefState{}; }

}  // namespace engine
