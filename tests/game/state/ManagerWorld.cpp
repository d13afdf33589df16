#include "ManagerWorld.h"

#include "framework/core/MavEventDispatcher.h"

namespace colony::test {

void ManagerWorld::withTables(const std::string& json) {
    if (tables_.is_null()) tables_ = nlohmann::ordered_json::parse(defaultTables());
    const auto added = nlohmann::ordered_json::parse(json);
    for (const auto& [k, v] : added.items()) tables_[k] = v;
    db::_allDbs = db::AllDbType::parse(tables_.dump());
}

void ManagerWorld::start(std::function<void(engine::GameObject*)> addManagers, bool withGame) {
    add_ = std::move(addManagers);
    withGame_ = withGame;
    startInventory(withGame);
    add_(mainObject());
    frames(1);
}

void ManagerWorld::restartAll(double secondsLater) {
    restart(secondsLater, withGame_);
    add_(mainObject());
    frames(1);
}

void ManagerWorld::watch(const std::vector<std::string>& ids) {
    for (const auto& id : ids)
        MavEventDispatcher::RegisterCommonEvent(id, [this, id](const std::any& p) { events.push_back({id, p}); });
}

std::vector<std::string> ManagerWorld::eventIds() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
}

std::vector<ManagerWorld::Event> ManagerWorld::eventsOf(const std::string& id) const {
    std::vector<Event> out;
    for (const auto& e : events)
        if (e.id == id) out.push_back(e);
    return out;
}

std::string ManagerWorld::textOf(const std::any& payload) {
    if (const auto* s = std::any_cast<std::string>(&payload)) return *s;
    if (const auto* v = std::any_cast<std::vector<std::string>>(&payload)) {
        std::string out;
        for (const auto& t : *v) out += (out.empty() ? "" : ",") + t;
        return out;
    }
    return payload.has_value() ? "<other>" : "<none>";
}

}  // namespace colony::test
