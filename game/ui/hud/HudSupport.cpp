/*
 * Backs the HUD widgets with a once-per-key error log and a tolerant integer reader for event
 * payloads. The keys live in one set shared by all widgets, so each key needs its class name as a
 * prefix; a static reset empties it.
 */
#include "game/ui/hud/HudSupport.h"

#include <set>

#include "framework/core/Tools.h"
#include "platform/engine/StaticReset.h"

namespace {
std::set<std::string>& written() {
    static std::set<std::string> s;
    return s;
}
const bool kReset = engine::StaticReset::add("HudLog", [] { written().clear(); });
}  // namespace

bool HudLog::errorOnce(const std::string& key, std::string_view text) {
    (void)kReset;
    if (!written().insert(key).second) return false;
    engine::Log::error(text);
    return true;
}

std::optional<int64_t> hudIntegerPayload(std::string_view eventId, const std::any& payload) {
    // any_cast matches the exact stored type, so each accepted type is tried in turn.
    if (const auto* v = std::any_cast<int32_t>(&payload)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&payload)) return *v;
    if (const auto* s = std::any_cast<std::string>(&payload)) {
        // Two defaults tell a failed parse from a parsed default.
        const int64_t a = Tools::safeParseLong(*s, 0);
        // "abc" yields 0 and then 1 and is rejected, while "0" yields 0 both times and is
        // accepted.
        if (a == Tools::safeParseLong(*s, 1)) return a;
        engine::Log::error(std::string(eventId) + ": payload \"" + s->substr(0, 64) + "\" is not a whole number");
        return std::nullopt;
    }
    engine::Log::error(std::string(eventId) + ": payload is not a whole number");
    return std::nullopt;
}
