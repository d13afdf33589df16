#pragma once
// The channel modules compiled into this build, by name (never code loaded by name).
// Declared ahead with the names only; the module factories come with the SDK manager.
#include <string>
#include <vector>

struct MavModuleRegistry {
    // Registers a module name; returns true so it can initialise a static.
    static bool addName(const std::string& name);
    static bool isKnown(const std::string& name);
    static const std::vector<std::string>& names();
};
