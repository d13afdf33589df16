/*
 * Logs each missing table or row once, by remembering the table and key pairs already reported
 * until reset() empties that set.
 */
#include "game/state/ManagerBase.h"

#include <set>
#include <utility>

namespace {
// Built on first use, so static initialisers in other source files can already log through it.
std::set<std::pair<std::string, std::string>>& logged() {
    static std::set<std::pair<std::string, std::string>> s;
    return s;
}
const bool kReset = engine::StaticReset::add("ManagerLog", [] { ManagerLog::reset(); });
}  // namespace

void ManagerLog::missingRow(std::string_view table, std::string_view key) {
    if (!logged().emplace(std::string(table), std::string(key)).second) return;
    engine::Log::error(std::string(table) + " has no row \"" + std::string(key) + "\"");
}

void ManagerLog::missingTable(std::string_view table) {
    if (!logged().emplace(std::string(table), std::string(1, '\0')).second) return;  // apart from any row key
    engine::Log::error(std::string(table) + " is not loaded");
}

void ManagerLog::reset() { logged().clear(); }
