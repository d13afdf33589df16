#pragma once
// Base of every UI node. Nodes are made with ui::make<T>() (Stage.h), owned by the
// Stage and referenced through engine::Ref handles: a disposed node reads as gone at
// once, its memory is freed at the end of the frame.
//
// Geometry: a node's local space has its origin at the node's top left, x right, y down,
// size width x height. The pivot (pivotX, pivotY in 0..1 of the size) is the centre of
// scale and rotation (degrees, clockwise on screen). (x, y) is the top left in the
// parent's space, or, with pivot-as-anchor, the pivot's position in the parent's space.
//
// Display object: every node has an engine scene object whose transform follows the
// node (local position (left, -top, z), local scale (scaleX, scaleY, 1), rotation about z)
// and whose parent is the display object of the node's parent. Components, timers and 3D
// objects may attach to it; it is destroyed with the node.
#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"

namespace ui {

class Component;
class Controller;
class Group;
class Texture;

enum class NodeKind {
    Node, Component, Root, Button, TextField, RichText, TextInput, Image, Loader, List, Group, Graph,
    ProgressBar, Slider, ComboBox
};
const char* nodeKindName(NodeKind k);

struct Margin {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Node : public engine::Lifetime {
public:
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeKind kind() const { return NodeKind::Node; }
    const char* kindName() const { return nodeKindName(kind()); }

    // Unique within the world ("_n" + number); set when the node is made.
    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Position
    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }
    void setX(float v) { setPosition(v, y_); }
    void setY(float v) { setPosition(x_, v); }
    void setZ(float v);
    void setPosition(float x, float y);
    engine::Vector2 position() const { return {x_, y_}; }

    // Size
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w) { setSize(w, height_); }
    void setHeight(float h) { setSize(width_, h); }
    void setSize(float w, float h);

    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    void setPivot(float px, float py, bool asAnchor = false);

    // Scale may be negative (mirroring).
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float sx, float sy);
    void setScale(float s) { setScale(s, s); }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }

    float rotation() const { return rotation_; }
    void setRotation(float deg);
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    bool grayed() const { return grayed_; }
    void setGrayed(bool g) { grayed_ = g; }

    // Own flag; see internalVisible for what the node shows.
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible by its own flag, its group and its controller page (display gear).
    bool internalVisible() const;
    // Shown on stage: on the root's tree and every node up to the root visible.
    bool visibleOnStage() const;
    bool onStage() const;

    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }

    // Hierarchy
    Component* parent() const { return parent_; }
    int childIndex() const;
    void removeFromParent();
    // Size of the root, at (0, 0).
    void makeFullScreen();
    bool isAncestorOf(const Node* other) const;

    // Grouping: a hidden group hides its members.
    Group* group() const;
    void setGroup(Group* g);
    // Shown only while the controller's selected page is among `pages`.
    void setDisplayGear(Controller* c, std::vector<int> pages);
    Controller* displayController() const;

    // Disposal: children first, listeners dropped, display object destroyed, handles null.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Coordinates
    engine::Vector2 localToParent(engine::Vector2 p) const;
    // False when the node's scale is degenerate.
    bool parentToLocal(engine::Vector2 q, engine::Vector2& out) const;
    engine::Vector2 localToGlobal(engine::Vector2 p) const;
    engine::Vector2 globalToLocal(engine::Vector2 stagePos) const;
    // Stage position of the local point (0, 0).
    engine::Vector2 globalPosition() const { return localToGlobal({0, 0}); }
    bool containsLocal(engine::Vector2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= width_ && p.y <= height_; }

    // The node the point (in the parent's space) hits, or null.
    Node* hit(engine::Vector2 parentPos);

    // Events
    ListenerId on(EventType type, Listener fn) { return listeners_.add(type, std::move(fn)); }
    ListenerId onClick(Listener fn) { return on(EventType::Click, std::move(fn)); }
    void off(ListenerId id) { listeners_.remove(id); }
    // Removes every listener of one event.
    void clearListeners(EventType type) { listeners_.clear(type); }
    bool hasListeners(EventType type) const { return listeners_.has(type); }
    // Calls this node's listeners only.
    void dispatch(EventType type, EventContext& ctx);
    void dispatch(EventType type, std::any data = {});
    // Calls the listeners of this node, then of each ancestor, until stopped.
    void bubble(EventType type, EventContext& ctx);

    // Text of text-like nodes (text fields, button titles); empty otherwise.
    virtual std::string text() const { return {}; }
    virtual void setText(const std::string&) {}

    // Display object
    engine::GameObject* displayObject() const { return display_.get(); }
    engine::Transform* displayTransform() const;

    // Painting mode: capture of the node into a texture (recorded).
    void enterPaintingMode(int requesterId, Margin margin = {}, float scale = 1);
    void leavePaintingMode(int requesterId);
    bool paintingMode() const { return !painters_.empty(); }
    std::shared_ptr<Texture> paintingTexture() const;

    // Applies the properties of a descriptor node entry (name, x, y, size, pivot, scale,
    // rotation, alpha, visible, touchable, grayed, z); kinds add their own.
    virtual void setup(const nlohmann::json& j);

    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }

    // Fields the framework keeps on every node.
    std::string clickSound;
    float clickDeltaTime = 0;
    bool hasOriginPos = false;
    float originX = 0;
    float originY = 0;
    std::any data;

protected:
    // Hit inside the node, in local coordinates.
    virtual Node* hitLocal(engine::Vector2 p);
    virtual void onSizeChanged() {}
    // After setPosition changed the position by (dx, dy).
    virtual void onMoved(float /*dx*/, float /*dy*/) {}
    void syncDisplay();

private:
    friend class Component;
    friend class Stage;
    void attachDisplay(engine::GameObject* go, std::string id);
    // Derives what rotation_ gives: its cosine and sine both ways and the display rotation.
    void deriveRotation();
    // Adds k to the stepping count of this node and of every ancestor.
    void countSteppers(int k);

    std::string id_;
    std::string name_;
    float x_ = 0, y_ = 0, z_ = 0;
    float width_ = 0, height_ = 0;
    float pivotX_ = 0, pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    // Derived from rotation_ whenever it is set (deriveRotation).
    float rotCos_ = 1, rotSin_ = 0, unrotCos_ = 1, unrotSin_ = 0;
    engine::Quaternion displayRotation_;
    float alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool grayed_ = false;
    bool disposed_ = false;
    Component* parent_ = nullptr;
    // The stage's frame walk steps only components that override onUpdate ("stepping"),
    // and enters only subtrees that hold one: steps_ is set once the node is adopted,
    // steppers_ counts the stepping components of this subtree (itself included) and is
    // kept as children are added and removed.
    bool steps_ = false;
    int steppers_ = 0;
    engine::Ref<Group> group_;
    engine::Ref<Controller> gear_;
    std::vector<int> gearPages_;
    EventListeners listeners_;
    engine::Ref<engine::GameObject> display_;
    std::map<int, std::pair<Margin, float>> painters_;
};

}  // namespace ui
