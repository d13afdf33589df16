#include "sdk/core/MavModuleRegistry.h"

#include <algorithm>

namespace {
std::vector<std::string>& registry() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

bool MavModuleRegistry::addName(const std::string& name) {
    if (!isKnown(name)) registry().push_back(name);
    return true;
}

bool MavModuleRegistry::isKnown(const std::string& name) {
    const auto& r = registry();
    return !name.empty() && std::find(r.begin(), r.end(), name) != r.end();
}

const std::vector<std::string>& MavModuleRegistry::names() { return registry(); }
