/*
 * Keeps a class name for each registered panel type and a creation count for each name.
 */
#include "framework/view/PanelRegistry.h"

#include <map>
#include <unordered_map>

#include "framework/view/PanelBase.h"

namespace {
struct Registry {
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, int> created;
};
// A function-local static, built on first use, so registrations made by static initialisers of
// other .cpp files work in whatever order they run.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

bool PanelRegistry::add(const std::string& name, std::type_index type) {
    registry().names.emplace(type, name);
    registry().created.emplace(name, 0);
    return true;
}

std::vector<std::string> PanelRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, count] : registry().created) out.push_back(name);
    return out;
}

int PanelRegistry::createdCount(const std::string& name) {
    auto it = registry().created.find(name);
    return it == registry().created.end() ? 0 : it->second;
}

// typeid on the reference yields the panel's actual class, not PanelBase. Panels of unregistered
// classes are not counted.
void PanelRegistry::noteCreated(const PanelBase& panel) {
    auto it = registry().names.find(std::type_index(typeid(panel)));
    if (it != registry().names.end()) ++registry().created[it->second];
}
