#pragma once
// The channel modules compiled into this build, by name (never code loaded by name):
// MavModuleDemo and MavModuleCDK are built in; tests may add their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MavSdkModule;

struct MavModuleRegistry {
    using Factory = std::function<std::shared_ptr<MavSdkModule>()>;

    // Registers a module name (with a factory when given); returns true so it can
    // initialise a static. A later factory for a name replaces the earlier one.
    static bool addName(const std::string& name);
    static bool add(const std::string& name, Factory factory);
    static bool isKnown(const std::string& name);
    static bool hasFactory(const std::string& name);
    // A new module of that name, or null when no factory is registered.
    static std::shared_ptr<MavSdkModule> create(const std::string& name);
    static const std::vector<std::string>& names();
};
