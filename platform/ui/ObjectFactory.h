#pragma once
// Builds nodes: package items (as the class registered for their URL, or the toolkit's
// class of their kind), descriptor child entries and loaders (as the registered loader
// class). Registrations belong to the current world.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Node.h"

namespace ui {

class Component;
class Loader;
struct PackageItem;

class ObjectFactory {
public:
    using Creator = std::function<std::unique_ptr<Component>()>;
    using LoaderCreator = std::function<std::unique_ptr<Loader>()>;

    // Items of this URL are built as the class the creator makes.
    static void setPackageItemExtension(const std::string& url, Creator creator);
    template <class T>
    static void setPackageItemExtension(const std::string& url) {
        setPackageItemExtension(url, [] { return std::unique_ptr<Component>(new T()); });
    }
    static bool hasPackageItemExtension(const std::string& url);
    // Every loader node is made by this creator.
    static void setLoaderExtension(LoaderCreator creator);
    template <class T>
    static void setLoaderExtension() {
        setLoaderExtension([] { return std::unique_ptr<Loader>(new T()); });
    }
    static void clear();

    // Builds an item: its registered class or its kind's class, then constructFromResource().
    static Node* newObject(const PackageItem& item);
    // Null when the URL names no known item.
    static Node* newObject(const std::string& url);
    // A node of a descriptor kind name ("component", "button", "text", "richtext", "input",
    // "image", "loader", "list", "group", "graph", "progressbar", "slider", "combobox");
    // null for an unknown name.
    static Node* newNode(const std::string& kind);
    static Loader* newLoader();
    // Builds a descriptor child entry: from its "src" item URL (relative names resolve in
    // `package`), else from its "type"; then applies the entry's properties.
    static Node* buildChild(const nlohmann::json& entry, const std::string& package);

    // The package whose items are being built (relative URLs resolve in it).
    static std::string contextPackage();
    class PackageScope {
    public:
        explicit PackageScope(std::string pkg);
        ~PackageScope();
        PackageScope(const PackageScope&) = delete;
        PackageScope& operator=(const PackageScope&) = delete;
    };

    static constexpr int kMaxDepth = 32;
};

}  // namespace ui
