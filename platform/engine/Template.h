#pragma once
// Object templates and instantiation.
//
// A template is a JSON tree of scene objects:
//   { "name": "Stage", "active": true, "layer": "Ground" | 8, "tag": "Player",
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],   (all local)
//     "components": [ { "type": "stageBase", "enabled": true, "<field>": value, ... } ],
//     "children": [ ...same shape... ] }
// Component fields are the class's template fields (Component::templateFields()).
// A reference to an object or component inside the same template is {"ref": "path"}:
// a "/"-separated path of child names from the template root ("" is the root itself);
// a reference field typed as a component takes that component from the referenced object.
// A component type that no class registered is logged and skipped, so content can name
// classes that a build leaves out.
//
// Instantiating a template or a live object builds the whole tree first, sets every
// field, then activates it: awake and onEnable run once all references are in place.
// References inside a copied live object point at the copy's own objects; references to
// objects outside it stay as they were.
#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;
    // Registers a class for templates; returns true so it can initialise a static.
    static bool add(const std::string& name, std::type_index type, Factory factory);
    static bool has(const std::string& name);
    static Component* create(const std::string& name, GameObject& obj);
    static std::string nameOf(const Component& c);
};

// Registers a component class under its own name. Use once, in the class's .cpp file.
#define ENGINE_REGISTER_COMPONENT(Type)                                                          \
    static const bool engine_registered_##Type = ::engine::ComponentRegistry::add(              \
        #Type, std::type_index(typeid(Type)), [](::engine::GameObject& go) -> ::engine::Component* { \
            return go.addComponent<Type>();                                                      \
        })

// Builds a template under `parent` (a root when null) with its local placement.
GameObject* instantiate(const nlohmann::json& tmpl, GameObject* parent = nullptr);
// Deep-copies a live object under `parent`; the copy is named "<name>(Clone)".
GameObject* instantiate(GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
// Encodes a live object tree as a template (references inside it as paths).
nlohmann::json toTemplate(GameObject& root);

}  // namespace engine

#include "platform/engine/RefField.h"
