#pragma once
// A container node: ordered children (index 0 is the bottom-most), controllers and
// transitions by name, and the construction from a package item.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controller.h"
#include "platform/ui/Node.h"
#include "platform/ui/Transition.h"

namespace ui {

struct PackageItem;

class Component : public Node {
public:
    Component() = default;
    ~Component() override = default;
    NodeKind kind() const override { return NodeKind::Component; }

    // Children. A child that has another parent is moved; indexes out of range are clamped.
    Node* addChild(Node* child);
    Node* addChildAt(Node* child, int index);
    void removeChild(Node* child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    Node* getChildAt(int index) const;
    int getChildIndex(const Node* child) const;
    void setChildIndex(Node* child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<Node*>& children() const { return children_; }
    // Direct child by name; null when none.
    Node* getChild(std::string_view name) const;
    // Depth first, pre-order, children in index order, into every container (buttons,
    // lists and their items, nested components): a child is tested before its own
    // subtree, and its subtree before the next sibling. The first match wins.
    Node* findChild(std::string_view name) const;
    template <class T>
    T* findChild(std::string_view name) const {
        return dynamic_cast<T*>(findChild(name));
    }

    // Controllers and transitions
    Controller* addController(std::string name, std::vector<std::string> pages, int selected = 0);
    Controller* getController(std::string_view name) const;
    Controller* getControllerAt(int index) const;
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }
    Transition* addTransition(std::string name, float duration);
    Transition* getTransition(std::string_view name) const;
    const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }

    // An opaque component is hit inside its bounds even where it has no child; components
    // made in code are not opaque, those built from package items are unless told.
    bool opaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }

    // Draw-call batching (recorded).
    bool batching() const { return batching_; }
    void setBatching(bool b) { batching_ = b; }

    // The package item this component was built from; null for code-made components.
    const PackageItem* packageItem() const { return item_; }
    std::string resourceURL() const;

    // Builds the component from its package item: size, pivot, controllers, transitions,
    // children (nested items through the object factory). Registered classes override it
    // and call the base first.
    virtual void constructFromResource();
    // Called once per frame while the component is on stage.
    virtual void onUpdate() {}

    void dispose() override;
    void setup(const nlohmann::json& j) override;

protected:
    Node* hitLocal(engine::Vector2 p) override;
    // Builds the children of a descriptor entry's "children" array.
    void buildChildren(const nlohmann::json& list);

private:
    friend class ObjectFactory;
    friend class Node;
    void unlink(Node* child);
    void placeDisplay(Node* child, int index);

    std::vector<Node*> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    const PackageItem* item_ = nullptr;
    bool opaque_ = false;
    bool batching_ = false;
};

}  // namespace ui
