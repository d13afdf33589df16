#pragma once
// How many components of each class registered for templates were made, by template,
// by code or by copy alike: the end-to-end tests ask which classes no demo script creates.
#include <string>
#include <vector>

namespace engine {

class Component;

struct ComponentCreations {
    // Every class registered with ENGINE_REGISTER_COMPONENT, by name.
    static std::vector<std::string> registeredNames();
    // Components of that class made since the program started (StaticReset keeps it).
    static int count(const std::string& name);
    // The host calls this for every component it takes in.
    static void note(const Component& c);
};

}  // namespace engine
