#pragma once
// The panel classes of the program by name, each registered with REGISTER_PANEL(Type) in
// its .cpp file, and how many panels of each were created (PanelBase::create counts
// them): the end-to-end tests ask which panels no demo script opens.
#include <string>
#include <typeindex>
#include <vector>

class PanelBase;

struct PanelRegistry {
    // Returns true so it can initialise a static.
    static bool add(const std::string& name, std::type_index type);
    static std::vector<std::string> names();
    // Panels of that class created since the program started.
    static int createdCount(const std::string& name);
    static void noteCreated(const PanelBase& panel);
};

#define REGISTER_PANEL(Type) \
    static const bool panel_registered_##Type = ::PanelRegistry::add(#Type, std::type_index(typeid(Type)))
