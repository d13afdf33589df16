/*
 * Places nodes in their parents, decides what is visible or hit, delivers events and takes nodes
 * down. Geometry setters store a value, refresh what derives from it and call syncDisplay, which
 * copies the placement to the engine object. Points climb the tree through localToParent and
 * descend through parentToLocal, both using the cosines and sines cached by deriveRotation. Group,
 * controller and display object are held by handles that can read as null, so they are tested at
 * each use.
 */
#include "platform/ui/Node.h"

#include <cmath>
#include <cstring>

#include "platform/engine/Host.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Texture.h"

namespace ui {

const char* nodeKindName(NodeKind k) {
    switch (k) {
        case NodeKind::Node: return "Node";
        case NodeKind::Component: return "Component";
        case NodeKind::Root: return "Root";
        case NodeKind::Button: return "Button";
        case NodeKind::TextField: return "TextField";
        case NodeKind::RichText: return "RichText";
        case NodeKind::TextInput: return "TextInput";
        case NodeKind::Image: return "Image";
        case NodeKind::Loader: return "Loader";
        case NodeKind::List: return "List";
        case NodeKind::Group: return "Group";
        case NodeKind::Graph: return "Graph";
        case NodeKind::ProgressBar: return "ProgressBar";
        case NodeKind::Slider: return "Slider";
        case NodeKind::ComboBox: return "ComboBox";
    }
    return "?";
}

namespace {
// Compares bytes, not rotations: 0 and -0 differ, which only costs syncDisplay one more write, and
// a NaN matches itself.
bool sameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

Node::Node() { deriveRotation(); }
Node::~Node() = default;

// The display angle is negated because node space has y down and the display has y up. At 90
// degrees the (cos, sin) pairs are about (0, 1) forward and (0, -1) back.
void Node::deriveRotation() {
    const float r = rotation_ * engine::kDeg2Rad, u = -rotation_ * engine::kDeg2Rad;
    rotCos_ = std::cos(r);
    rotSin_ = std::sin(r);
    unrotCos_ = std::cos(u);
    unrotSin_ = std::sin(u);
    displayRotation_ = engine::Quaternion::euler({0, 0, -rotation_});
}

void Node::countSteppers(int k) {
    for (Node* n = this; n; n = n->parent_) n->steppers_ += k;
}

void Node::attachDisplay(engine::GameObject* go, std::string id) {
    id_ = std::move(id);
    display_ = go;
    if (go) go->setPersistent(true);
    syncDisplay();
}

engine::Transform* Node::displayTransform() const {
    auto* go = display_.get();
    return go ? &go->transform() : nullptr;
}

void Node::syncDisplay() {
    auto* go = display_.get();
    if (!go) return;
    // The placed local origin already includes pivot, scale and rotation, so the engine transform
    // needs no pivot of its own.
    engine::Vector2 tl = localToParent({0, 0});
    auto& t = go->transform();
    t.setLocalPosition({tl.x, -tl.y, z_});
    t.setLocalScale({scaleX_, scaleY_, 1});
    // The display rotation only changes with rotation_ (or when something else turned the
    // display object): the same quaternion is not derived again.
    if (!sameBits(t.localRotation(), displayRotation_)) t.setLocalEulerAngles({0, 0, -rotation_});
}

void Node::setZ(float v) {
    z_ = v;
    syncDisplay();
}

// The delta is taken before the fields are overwritten. The display is synced even without a
// change, but onMoved runs only for a real move.
void Node::setPosition(float x, float y) {
    const float dx = x - x_, dy = y - y_;
    x_ = x;
    y_ = y;
    syncDisplay();
    if (dx != 0 || dy != 0) onMoved(dx, dy);
}

void Node::setSize(float w, float h) {
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    syncDisplay();
    onSizeChanged();
}

void Node::setPivot(float px, float py, bool asAnchor) {
    pivotX_ = px;
    pivotY_ = py;
    pivotAsAnchor_ = asAnchor;
    syncDisplay();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    syncDisplay();
}

// deriveRotation must come first, because syncDisplay reads the values it caches.
void Node::setRotation(float deg) {
    rotation_ = deg;
    deriveRotation();
    syncDisplay();
}

Group* Node::group() const { return group_.get(); }
void Node::setGroup(Group* g) { group_ = g; }

void Node::setDisplayGear(Controller* c, std::vector<int> pages) {
    gear_ = c;
    gearPages_ = std::move(pages);
}

Controller* Node::displayController() const { return gear_.get(); }

// A group is asked recursively, so its own group and gear count too. A missing group or controller
// hides nothing, but a live controller with no listed page does. With pages {0, 2}, selected page
// 1 hides the node.
bool Node::internalVisible() const {
    if (!visible_) return false;
    if (auto* g = group_.get())
        if (!g->internalVisible()) return false;
    if (auto* c = gear_.get()) {
        bool on = false;
        for (int p : gearPages_)
            if (p == c->selectedIndex()) on = true;
        if (!on) return false;
    }
    return true;
}

bool Node::onStage() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->kind() == NodeKind::Root && !n->disposed_;
}

bool Node::visibleOnStage() const {
    if (disposed_ || !onStage()) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->internalVisible()) return false;
    return true;
}

int Node::childIndex() const { return parent_ ? parent_->getChildIndex(this) : -1; }

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::makeFullScreen() {
    auto& root = Root::inst();
    setSize(root.width(), root.height());
    setPosition(0, 0);
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// disposed_ is set first so that a nested call returns at once. The node leaves its parent while
// its handles still work; only then are they killed and the display object destroyed. The host
// check allows disposal when no host is current.
void Node::dispose() {
    if (disposed_) return;
    disposed_ = true;
    removeFromParent();
    listeners_.clearAll();
    painters_.clear();
    markDead();
    if (auto* go = display_.get()) engine::destroyImmediate(go);
    display_.reset();
    if (auto* h = engine::Host::current())
        if (auto* st = h->findService<Stage>()) st->noteDisposed();
}

// Placement in the parent: anchor + R * S * (p - pivot), where the anchor is (x, y) with
// pivot-as-anchor and (x, y) + pivot otherwise.
engine::Vector2 Node::localToParent(engine::Vector2 p) const {
    // With size 100 x 50, pivot (0.5, 0.5), position (10, 20), scale 2 and no rotation, the anchor
    // is (60, 45) and local (0, 0) lands at (-40, -5).
    float px = pivotX_ * width_, py = pivotY_ * height_;
    float ax = pivotAsAnchor_ ? x_ : x_ + px;
    float ay = pivotAsAnchor_ ? y_ : y_ + py;
    float dx = (p.x - px) * scaleX_, dy = (p.y - py) * scaleY_;
    if (rotation_ != 0) {
        const float c = rotCos_, s = rotSin_;
        float rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    return {ax + dx, ay + dy};
}

// Undoes localToParent in reverse: subtract the anchor, turn back, divide by the scale, add the
// pivot. A scale too close to 0 to divide by returns false and leaves out untouched; negative
// scales work.
bool Node::parentToLocal(engine::Vector2 q, engine::Vector2& out) const {
    if (std::fabs(scaleX_) < 1e-6f || std::fabs(scaleY_) < 1e-6f) return false;
    float px = pivotX_ * width_, py = pivotY_ * height_;
    float ax = pivotAsAnchor_ ? x_ : x_ + px;
    float ay = pivotAsAnchor_ ? y_ : y_ + py;
    float dx = q.x - ax, dy = q.y - ay;
    if (rotation_ != 0) {
        const float c = unrotCos_, s = unrotSin_;
        float rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    out = {dx / scaleX_ + px, dy / scaleY_ + py};
    return true;
}

engine::Vector2 Node::localToGlobal(engine::Vector2 p) const {
    for (const Node* n = this; n; n = n->parent_) p = n->localToParent(p);
    return p;
}

// Conversion must run from the root down, so the chain is collected upwards and walked backwards.
// One degenerate scale on the way gives NaN, which containsLocal rejects because comparisons with
// NaN are false.
engine::Vector2 Node::globalToLocal(engine::Vector2 stagePos) const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    engine::Vector2 p = stagePos;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        engine::Vector2 local;
        if (!(*it)->parentToLocal(p, local)) return {NAN, NAN};
        p = local;
    }
    return p;
}

// Tests this node's own state, not its ancestors'. Subclasses refine the result in hitLocal, which
// receives a point already in local space.
Node* Node::hit(engine::Vector2 parentPos) {
    if (disposed_ || !touchable_ || !internalVisible()) return nullptr;
    engine::Vector2 local;
    if (!parentToLocal(parentPos, local)) return nullptr;
    return hitLocal(local);
}

Node* Node::hitLocal(engine::Vector2 p) { return containsLocal(p) ? this : nullptr; }

void Node::dispatch(EventType type, EventContext& ctx) {
    ctx.type = type;
    ctx.sender = this;
    if (!ctx.initiator) ctx.initiator = this;
    listeners_.call(type, ctx);
}

void Node::dispatch(EventType type, std::any data) {
    EventContext ctx;
    ctx.data = std::move(data);
    dispatch(type, ctx);
}

// The path is fixed before the first listener runs, so reparenting during the event does not
// change it. Holding handles instead of pointers lets a node disposed by a listener be skipped.
void Node::bubble(EventType type, EventContext& ctx) {
    std::vector<engine::Ref<Node>> chain;
    for (Node* n = this; n; n = n->parent_) chain.emplace_back(n);
    ctx.type = type;
    if (!ctx.initiator) ctx.initiator = this;
    for (auto& ref : chain) {
        Node* n = ref.get();
        if (!n) continue;
        ctx.sender = n;
        n->listeners_.call(type, ctx);
        if (ctx.stopped_) break;
    }
}

// Each requester has one entry, so entering again replaces its margin and scale.
void Node::enterPaintingMode(int requesterId, Margin margin, float scale) {
    painters_[requesterId] = {margin, scale};
}

void Node::leavePaintingMode(int requesterId) { painters_.erase(requesterId); }

std::shared_ptr<Texture> Node::paintingTexture() const {
    if (painters_.empty()) return nullptr;
    // The map is ordered, so the lowest requester id decides. Width 100 with margins of 5 left and
    // right at scale 2 gives (100 + 10) * 2 = 220.
    auto& [m, s] = painters_.begin()->second;
    int w = static_cast<int>(std::lround((width_ + m.left + m.right) * s));
    int h = static_cast<int>(std::lround((height_ + m.top + m.bottom) * s));
    return std::make_shared<Texture>(name_ + "#paint", w, h);
}

// Absent keys keep the current values. A value of the wrong type can throw a json exception, which
// ObjectFactory::buildChild catches.
void Node::setup(const nlohmann::json& j) {
    if (!j.is_object()) return;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name_ = it->get<std::string>();
    // Written directly, so onMoved is not called for a position from a descriptor; syncDisplay
    // below shows it.
    float x = j.value("x", x_), y = j.value("y", y_);
    x_ = x;
    y_ = y;
    z_ = j.value("z", z_);
    if (j.contains("width") || j.contains("height")) setSize(j.value("width", width_), j.value("height", height_));
    if (auto it = j.find("pivot"); it != j.end() && it->is_array() && it->size() == 2)
        setPivot((*it)[0].get<float>(), (*it)[1].get<float>(), j.value("pivotAsAnchor", pivotAsAnchor_));
    else if (j.contains("pivotAsAnchor"))
        pivotAsAnchor_ = j.value("pivotAsAnchor", pivotAsAnchor_);
    if (auto it = j.find("scale"); it != j.end()) {
        if (it->is_array() && it->size() == 2) setScale((*it)[0].get<float>(), (*it)[1].get<float>());
        else if (it->is_number()) setScale(it->get<float>());
    }
    rotation_ = j.value("rotation", rotation_);
    deriveRotation();
    alpha_ = j.value("alpha", alpha_);
    visible_ = j.value("visible", visible_);
    touchable_ = j.value("touchable", touchable_);
    grayed_ = j.value("grayed", grayed_);
    syncDisplay();
}

}  // namespace ui
