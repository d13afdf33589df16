#pragma once
// A plain-text dump of the world for tests and the runner: every active object (depth
// first, children indented under their parent) with its world position, layer and tag,
// then its components with their key state, then the latest lines of the WorldRecord.
//
//   Stage (0.00, 0.00, 0.00)
//     Ant (1.00, 0.00, 2.00) layer=Body
//       - SphereCollider trigger r=0.50
//       - Animator state=attack t=0.40
//
// Classes describe themselves through WorldDump::describe<T>(fn); the engine's own
// components are described already. Other components show their type name.
#include <functional>
#include <string>
#include <typeindex>

#include "platform/engine/GameObject.h"

namespace engine {

class Host;

struct DumpOptions {
    bool includeInactive = false;  // inactive objects are marked "inactive"
    bool fields = false;           // template fields of every component as JSON
    int recordLines = 10;          // latest plays and events of the WorldRecord; 0: none
};

struct WorldDump {
    template <class T>
    static void describe(std::function<std::string(const T&)> fn) {
        add(std::type_index(typeid(T)), [fn](const Component& c) { return fn(static_cast<const T&>(c)); });
    }
    // Key state of one component ("" when nothing is known of it).
    static std::string describeComponent(const Component& c);
    // Registered name of the component's class, else its C++ name.
    static std::string typeNameOf(const Component& c);

private:
    static void add(std::type_index type, std::function<std::string(const Component&)> fn);
};

std::string dumpWorld(Host& host, const DumpOptions& options = {});
std::string dumpObject(const GameObject& obj, const DumpOptions& options = {});

}  // namespace engine
