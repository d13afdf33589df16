/*
 * Turns package items and JSON entries into live nodes. A URL is resolved to its item, a
 * registered creator or the item's kind picks the class, the stage adopts the node, and
 * constructFromResource fills it. Child entries go through buildChild, which builds from an item
 * or a kind name and then applies the entry with setup. Registrations live in a host service,
 * while the package stack and depth counter are globals shared by nested builds.
 */
#include "platform/ui/ObjectFactory.h"

#include <map>
#include <vector>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Package.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"

namespace ui {
namespace {
struct Registry : engine::Service {
    std::map<std::string, ObjectFactory::Creator> items;
    ObjectFactory::LoaderCreator loader;
};
// Needs a current host, since the pointer is used unchecked.
Registry& reg() { return engine::Host::current()->service<Registry>(); }

// Build state of the item being built (nested builds push).
std::vector<std::string> g_packages;
int g_depth = 0;
// The two globals above are not tied to a host as Registry is, so a reset hook empties them.
const bool g_reset = engine::StaticReset::add("ui::ObjectFactory", [] {
    g_packages.clear();
    g_depth = 0;
});

// The stage becomes the owner; callers get a plain pointer they must not delete.
template <class T>
T* adopt(std::unique_ptr<T> p) {
    T* raw = p.get();
    Stage::inst().adopt(std::move(p));
    return raw;
}

// An empty or unknown name gives a plain Component, so the result is not null.
std::unique_ptr<Component> componentOfKind(const std::string& extends) {
    if (extends == "button") return std::make_unique<Button>();
    if (extends == "progressbar") return std::make_unique<ProgressBar>();
    if (extends == "slider") return std::make_unique<Slider>();
    if (extends == "combobox") return std::make_unique<ComboBox>();
    if (extends == "list") return std::make_unique<List>();
    return std::make_unique<Component>();
}
}  // namespace

ObjectFactory::PackageScope::PackageScope(std::string pkg) { g_packages.push_back(std::move(pkg)); }
// The stack can already be empty if the reset hook ran while this scope was open.
ObjectFactory::PackageScope::~PackageScope() {
    if (!g_packages.empty()) g_packages.pop_back();
}
std::string ObjectFactory::contextPackage() { return g_packages.empty() ? std::string() : g_packages.back(); }

void ObjectFactory::setPackageItemExtension(const std::string& url, Creator creator) {
    reg().items[url] = std::move(creator);
}

bool ObjectFactory::hasPackageItemExtension(const std::string& url) { return reg().items.count(url) > 0; }

void ObjectFactory::setLoaderExtension(LoaderCreator creator) { reg().loader = std::move(creator); }

void ObjectFactory::clear() {
    reg().items.clear();
    reg().loader = nullptr;
}

// With no creator, or one that returns null, a plain Loader is made.
Loader* ObjectFactory::newLoader() {
    auto& r = reg();
    std::unique_ptr<Loader> l = r.loader ? r.loader() : nullptr;
    if (!l) l = std::make_unique<Loader>();
    return adopt(std::move(l));
}

Node* ObjectFactory::newObject(const PackageItem& item) {
    // Image items return before the creator lookup, so a creator registered for an image's URL is
    // not used here.
    if (item.type == "image") {
        auto* img = adopt(std::make_unique<Image>());
        img->setName(item.name);
        img->setSize(item.width, item.height);
        img->setPivot(item.pivotX, item.pivotY, item.pivotAsAnchor);
        img->setTexture(item.texture());
        return img;
    }
    // Stops items that contain themselves. The outermost build sees depth 0, so 32 builds can be
    // open at once; the 33rd level gets an empty Component instead of null.
    if (g_depth >= kMaxDepth) {
        engine::Log::error("ui: item nesting too deep at " + item.url());
        return adopt(std::make_unique<Component>());
    }
    auto& r = reg();
    std::unique_ptr<Component> c;
    // An empty creator is skipped, because calling an empty std::function throws.
    if (auto it = r.items.find(item.url()); it != r.items.end() && it->second) c = it->second();
    if (!c) c = componentOfKind(item.extends);
    Component* raw = adopt(std::move(c));
    raw->item_ = &item;
    ++g_depth;
    PackageScope scope(item.owner ? item.owner->name() : std::string());
    try {
        // After a json error the partly built node is still returned, so callers do not get null
        // for it.
        raw->constructFromResource();
    } catch (const nlohmann::json::exception& ex) {
        engine::Log::error("ui: bad item " + item.url() + ": " + ex.what());
    }
    --g_depth;
    return raw;
}

Node* ObjectFactory::newObject(const std::string& url) {
    const PackageItem* item = Packages::getItemByURL(url);
    return item ? newObject(*item) : nullptr;
}

Node* ObjectFactory::newNode(const std::string& kind) {
    if (kind == "component") return adopt(std::make_unique<Component>());
    if (kind == "button") return adopt(std::make_unique<Button>());
    if (kind == "text") return adopt(std::make_unique<TextField>());
    if (kind == "richtext") return adopt(std::make_unique<RichTextField>());
    if (kind == "input") return adopt(std::make_unique<TextInput>());
    if (kind == "image") return adopt(std::make_unique<Image>());
    if (kind == "loader") return newLoader();
    if (kind == "list") return adopt(std::make_unique<List>());
    if (kind == "group") return adopt(std::make_unique<Group>());
    if (kind == "graph") return adopt(std::make_unique<Graph>());
    if (kind == "progressbar") return adopt(std::make_unique<ProgressBar>());
    if (kind == "slider") return adopt(std::make_unique<Slider>());
    if (kind == "combobox") return adopt(std::make_unique<ComboBox>());
    return nullptr;
}

Node* ObjectFactory::buildChild(const nlohmann::json& entry, const std::string& package) {
    if (!entry.is_object()) return nullptr;
    Node* n = nullptr;
    PackageScope scope(package);
    try {
        if (auto src = entry.find("src"); src != entry.end() && src->is_string()) {
            std::string url = src->get<std::string>();
            if (url.rfind("ui://", 0) != 0) url = Packages::url(package, url);
            n = newObject(url);
            if (!n) {
                engine::Log::warning("ui: unknown item " + url + " for " + entry.value("name", std::string()));
                // The placeholder keeps the entry's name, position and size in the tree although
                // its content is unknown.
                n = adopt(std::make_unique<Component>());
            }
        } else {
            std::string kind = entry.value("type", std::string("component"));
            n = newNode(kind);
            if (!n) {
                engine::Log::warning("ui: unknown node type " + kind + " for " + entry.value("name", std::string()));
                n = adopt(std::make_unique<Component>());
            }
        }
        // Runs after the node is built, so the entry's values override those from the item. If one
        // throws, the properties applied before it stay.
        n->setup(entry);
    } catch (const nlohmann::json::exception& ex) {
        engine::Log::error("ui: bad node entry " + entry.value("name", std::string()) + ": " + ex.what());
    }
    return n;
}

}  // namespace ui
