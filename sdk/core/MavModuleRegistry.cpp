/*
 * Keeps one process-wide table of module names and factories, filled with the built-in modules on
 * first use. Names and factories are stored apart, so a name can be known while create() still
 * gives null for it.
 */
#include "sdk/core/MavModuleRegistry.h"

#include <algorithm>
#include <map>

#include "sdk/core/MavModuleCDK.h"
#include "sdk/core/MavModuleDemo.h"

namespace {
struct Table {
    std::vector<std::string> names;
    std::map<std::string, MavModuleRegistry::Factory> factories;
};

Table& table() {
    // A function-local static is built on the first call, so a registration made from another
    // file's static initialiser finds a complete table whatever the initialisation order.
    static Table t = [] {
        Table built;
        built.names = {"MavModuleDemo", "MavModuleCDK"};
        built.factories["MavModuleDemo"] = [] { return MavModuleBase::create<MavModuleDemo>(); };
        built.factories["MavModuleCDK"] = [] { return MavModuleBase::create<MavModuleCDK>(); };
        return built;
    }();
    return t;
}
}  // namespace

bool MavModuleRegistry::addName(const std::string& name) {
    if (!isKnown(name)) table().names.push_back(name);
    return true;
}

bool MavModuleRegistry::add(const std::string& name, Factory factory) {
    addName(name);
    table().factories[name] = std::move(factory);
    return true;
}

bool MavModuleRegistry::isKnown(const std::string& name) {
    const auto& r = table().names;
    return !name.empty() && std::find(r.begin(), r.end(), name) != r.end();
}

bool MavModuleRegistry::hasFactory(const std::string& name) { return table().factories.count(name) > 0; }

std::shared_ptr<MavSdkModule> MavModuleRegistry::create(const std::string& name) {
    auto it = table().factories.find(name);
    // A factory registered as an empty std::function also gives null, since calling it would throw
    // std::bad_function_call.
    return it == table().factories.end() || !it->second ? nullptr : it->second();
}

const std::vector<std::string>& MavModuleRegistry::names() { return table().names; }
