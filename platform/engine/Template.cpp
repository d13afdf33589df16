/*
 * Turns JSON templates into live object trees and live trees back into JSON, with a table of
 * component factories by name in between. Building takes two passes: buildNode creates the objects
 * and components and queues each component's JSON, then applyFields fills the fields, so a
 * reference can point at an object that comes later in the tree. Copying a live object encodes it
 * and builds the result; references that lead outside the copied tree travel in a side list, since
 * JSON cannot hold them.
 */
#include "platform/engine/Template.h"

#include <map>
#include <unordered_map>

#include "platform/engine/ComponentCreations.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::Factory> factories;
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, int> created;  // components made, by class name
};
// A function-local static, because registrations run during the static initialisation of other
// source files, whose order is not fixed; the first caller creates the table.
Registry& registry() {
    static Registry r;
    return r;
}

// Resolves {"ref": "a/b"} by child names and {"refIndex": [..], "comp": k} by indices,
// relative to a root; {"ext": n} picks an external object.
class PathCodec : public RefCodec {
public:
    PathCodec(GameObject* root, const std::vector<Ref<Object>>* externals) : root_(root), externals_(externals) {}

    // Writes the path as child indices from the root: the first child of the root's second child
    // gives [1, 0], the root itself []. Indices stay unambiguous where siblings share a name. A
    // target that is neither an object nor a component becomes null.
    Json encode(const Object* target) const override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const Component* comp = dynamic_cast<const Component*>(target);
        if (comp) go = comp->gameObject();
        if (!go) return nullptr;
        std::vector<int> path;
        const GameObject* g = go;
        while (g && g != root_) {
            path.insert(path.begin(), g->transform().siblingIndex());
            g = g->parent();
        }
        // The walk ran off the top of the hierarchy, so the target lies outside the tree. With no
        // list to hold it the reference becomes null; otherwise the JSON keeps only its position
        // in that list.
        if (g != root_) {
            if (!externalsOut_) return nullptr;
            externalsOut_->emplace_back(const_cast<Object*>(target));
            return Json{{"ext", externalsOut_->size() - 1}};
        }
        Json j{{"refIndex", path}};
        if (comp) {
            auto& cs = go->components();
            for (size_t i = 0; i < cs.size(); ++i)
                if (cs[i].get() == comp) j["comp"] = i;
        }
        return j;
    }

    // The keys are tried in the order "ext", "ref", "refIndex", and the first usable one decides:
    // a "ref" path that finds nothing does not fall back to indices. Whatever cannot be resolved
    // gives null.
    Object* decode(const Json& j) const override {
        if (!j.is_object()) return nullptr;
        if (auto it = j.find("ext"); it != j.end()) {
            if (!externals_ || !it->is_number_unsigned() || it->get<size_t>() >= externals_->size()) return nullptr;
            return (*externals_)[it->get<size_t>()].get();
        }
        GameObject* go = nullptr;
        if (auto it = j.find("ref"); it != j.end() && it->is_string()) {
            std::string path = it->get<std::string>();
            if (path.empty() || path == ".") {
                go = root_;
            } else {
                Transform* t = root_->transform().find(path);
                go = t ? t->gameObject() : nullptr;
            }
        } else if (auto it2 = j.find("refIndex"); it2 != j.end() && it2->is_array()) {
            go = root_;
            for (auto& idx : *it2) {
                if (!go || !idx.is_number_integer()) return nullptr;
                go = go->child(idx.get<int>());
            }
        }
        if (!go) return nullptr;
        // Without "comp" the result is the object itself.
        if (auto c = j.find("comp"); c != j.end() && c->is_number_unsigned()) {
            auto& cs = go->components();
            size_t k = c->get<size_t>();
            return k < cs.size() ? cs[k].get() : nullptr;
        }
        return go;
    }

    std::vector<Ref<Object>>* externalsOut_ = nullptr;

private:
    GameObject* root_;
    const std::vector<Ref<Object>>* externals_;
};

// Links a new component to its part of the template. Both pointers are borrowed, so the template
// must stay alive and unchanged until applyFields is done.
struct PendingFields {
    Component* component;
    const Json* fields;
};

// First pass: creates the object with its placement and components, then recurses into the
// children. Component fields are only queued, because their references may name objects that do
// not exist yet.
GameObject* buildNode(Host& host, const Json& node, GameObject* parent, std::vector<PendingFields>& pending) {
    std::string name = node.value("name", std::string("GameObject"));
    GameObject* obj = host.createObject(name, parent);
    if (auto it = node.find("layer"); it != node.end()) {
        // A negative result from the name lookup becomes layer 0.
        if (it->is_number_integer())
            obj->setLayer(it->get<int>());
        else if (it->is_string())
            obj->setLayer(std::max(0, layerFromName(it->get<std::string>())));
    }
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj->setTag(it->get<std::string>());
    FieldContext none;
    Vector3 v;
    Quaternion q;
    // The setters run only when the value parses, so a missing or malformed entry leaves the
    // placement the object was created with.
    if (auto it = node.find("position"); it != node.end() && FieldTraits<Vector3>::fromJson(*it, v, none))
        obj->transform().setLocalPosition(v);
    if (auto it = node.find("rotation"); it != node.end() && FieldTraits<Quaternion>::fromJson(*it, q, none))
        obj->transform().setLocalRotation(q);
    if (auto it = node.find("scale"); it != node.end() && FieldTraits<Vector3>::fromJson(*it, v, none))
        obj->transform().setLocalScale(v);
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (auto& c : *it) {
            std::string type = c.value("type", std::string());
            if (!ComponentRegistry::has(type)) {
                Log::warning("template " + name + ": unknown component type '" + type + "' skipped");
                continue;
            }
            Component* comp = ComponentRegistry::create(type, *obj);
            if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) comp->setEnabled(en->get<bool>());
            pending.push_back({comp, &c});
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it) buildNode(host, ch, obj, pending);
    if (node.value("active", true) == false) obj->setActive(false);
    return obj;
}

// Second pass, run once the whole tree exists, so the codec can resolve forward references.
// Components without a field list are left as they were constructed.
void applyFields(const std::vector<PendingFields>& pending, const RefCodec& codec) {
    FieldContext ctx{&codec};
    for (auto& p : pending) {
        const FieldList* fl = p.component->templateFields();
        if (!fl) continue;
        std::string type = p.component->typeName();
        fl->fromJson(p.component, *p.fields, ctx, [&](const std::string& field, const Json& value) {
            Log::warning("template field " + type + "." + field + " ignored: " + value.dump());
        });
    }
}

// Common end of both instantiate overloads. For a plain template externals is null, and an "ext"
// reference then decodes to null. Returns null, after logging, without a host or when the template
// is not an object.
GameObject* build(const Json& tmpl, GameObject* parent, const std::vector<Ref<Object>>* externals) {
    Host* host = Host::current();
    if (!host) {
        Log::error("instantiate without a host");
        return nullptr;
    }
    if (!tmpl.is_object()) {
        Log::error("instantiate: template is not an object");
        return nullptr;
    }
    std::vector<PendingFields> pending;
    host->beginBuild();
    GameObject* root = buildNode(*host, tmpl, parent, pending);
    // Reference paths start at the new root, so the codec can only be made after buildNode.
    PathCodec codec(root, externals);
    applyFields(pending, codec);
    host->endBuild();
    // Comes after the fields are filled, and is skipped when the root or one of its ancestors is
    // inactive.
    if (root->activeInHierarchy()) host->activateBuilt(root);
    return root;
}

// Inverse of buildNode. Children are written in sibling order, which is the order the index paths
// count in.
Json encodeNode(GameObject& obj, const RefCodec& codec) {
    Json n = Json::object();
    n["name"] = obj.name();
    n["active"] = obj.activeSelf();
    n["layer"] = obj.layer();
    n["tag"] = obj.tag();
    FieldContext ctx{&codec};
    n["position"] = FieldTraits<Vector3>::toJson(obj.transform().localPosition(), ctx);
    n["rotation"] = FieldTraits<Quaternion>::toJson(obj.transform().localRotation(), ctx);
    n["scale"] = FieldTraits<Vector3>::toJson(obj.transform().localScale(), ctx);
    Json comps = Json::array();
    for (auto& c : obj.components()) {
        if (!c->alive()) continue;
        std::string type = ComponentRegistry::nameOf(*c);
        if (type.empty()) {
            Log::warning("object " + obj.name() + ": unregistered component not copied");
            continue;
        }
        Json cj = c->templateFields() ? c->templateFields()->toJson(c.get(), ctx) : Json::object();
        // Set after the fields, so these two keys win over a field of the same name.
        cj["type"] = type;
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    n["components"] = std::move(comps);
    Json children = Json::array();
    for (auto* ch : obj.transform().children()) children.push_back(encodeNode(*ch->gameObject(), codec));
    n["children"] = std::move(children);
    return n;
}

}  // namespace

// Registering a name again replaces its factory, while a type keeps the first name it was given,
// since emplace does not overwrite.
bool ComponentRegistry::add(const std::string& name, std::type_index type, Factory factory) {
    auto& r = registry();
    r.factories[name] = std::move(factory);
    r.names.emplace(type, name);
    return true;
}

bool ComponentRegistry::has(const std::string& name) { return registry().factories.count(name) > 0; }

Component* ComponentRegistry::create(const std::string& name, GameObject& obj) {
    auto& r = registry();
    auto it = r.factories.find(name);
    return it == r.factories.end() ? nullptr : it->second(obj);
}

// typeid looks at the object's real class, so a subclass needs its own registration even when its
// base has one. An unregistered class gives an empty string.
std::string ComponentRegistry::nameOf(const Component& c) {
    auto& r = registry();
    auto it = r.names.find(std::type_index(typeid(c)));
    return it == r.names.end() ? std::string() : it->second;
}

// The names come out sorted, since the map is ordered.
std::vector<std::string> ComponentCreations::registeredNames() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : registry().factories) out.push_back(name);
    return out;
}

int ComponentCreations::count(const std::string& name) {
    auto it = registry().created.find(name);
    return it == registry().created.end() ? 0 : it->second;
}

// Components of unregistered classes are not counted.
void ComponentCreations::note(const Component& c) {
    auto& r = registry();
    if (auto it = r.names.find(std::type_index(typeid(c))); it != r.names.end()) ++r.created[it->second];
}

GameObject* instantiate(const nlohmann::json& tmpl, GameObject* parent) { return build(tmpl, parent, nullptr); }

// Copies by encoding and rebuilding. The list of externals has to outlive the build call, which
// reads it through a pointer.
GameObject* instantiate(GameObject& original, GameObject* parent, bool worldPositionStays) {
    std::vector<Ref<Object>> externals;
    PathCodec enc(&original, nullptr);
    enc.externalsOut_ = &externals;
    Json tmpl = encodeNode(original, enc);
    tmpl["name"] = original.name() + "(Clone)";
    if (worldPositionStays) {
        // Keep the original's world placement under the new parent.
        Host* host = Host::current();
        host->beginBuild();
        // A throwaway object under the new parent converts the world position and rotation to
        // local ones; the scale stays the original's local scale.
        GameObject* probe = host->createObject("probe", parent);
        probe->transform().setPosition(original.transform().position());
        probe->transform().setRotation(original.transform().rotation());
        FieldContext none;
        tmpl["position"] = FieldTraits<Vector3>::toJson(probe->transform().localPosition(), none);
        tmpl["rotation"] = FieldTraits<Quaternion>::toJson(probe->transform().localRotation(), none);
        host->endBuild();
        destroyImmediate(probe);
    }
    return build(tmpl, parent, &externals);
}

// No external list is set here, so references that leave the tree are written as null.
nlohmann::json toTemplate(GameObject& root) {
    PathCodec enc(&root, nullptr);
    return encodeNode(root, enc);
}

}  // namespace engine
