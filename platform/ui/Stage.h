#pragma once
// The UI world of the current Host: owns every node, holds the root, dispatches touches
// and runs the per-frame update of components.
//
// Per frame (Host phase TouchDispatch): the root follows the screen size; each pointer
// event of engine::Input::pointerEvents() is dispatched in order; then onUpdate() of every
// component on stage, pre-order (only classes that override it are called; the walk
// enters only subtrees that hold one). Nodes disposed during the frame are freed at its end.
//
// Touch rules: the node hit is the topmost visible, touchable node under the point (a
// hidden or untouchable node hides its subtree from touches; a component that is not
// opaque is hit only through its children). Touch begin bubbles from it; listeners may
// capture the touch. Moves go to the capturing nodes, or bubble from the node under the
// pointer when none captured. The release bubbles from the node under the pointer, and
// capturing nodes outside that chain get it too. Then the click bubbles from the nearest
// common ancestor of the node pressed and the node released on. Moving off a node sends
// it roll-out, moving onto one roll-over. The node pressed last holds the input focus.
//
// The stage driver (StageEngine on the scene object "Stage", made with the stage) gates
// it all: while the driver is off, pointer events are not dispatched (touches under way
// are forgotten) and no component is updated.
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Host.h"
#include "platform/engine/Input.h"
#include "platform/ui/Root.h"
#include "platform/ui/StageEngine.h"

namespace ui {

class Stage : public engine::Service {
public:
    Stage();
    ~Stage() override;

    static Stage& inst();
    Root* root() const { return root_; }

    // Takes ownership of a new node and gives it its id and display object.
    void adopt(std::unique_ptr<Node> node);
    size_t nodeCount() const { return nodes_.size(); }
    void noteDisposed() { needsSweep_ = true; }

    // Dispatch of one pointer event (engine screen coordinates).
    void dispatchPointer(const engine::PointerEvent& e);
    // Topmost node at a stage position (the root when nothing else).
    Node* hitTest(engine::Vector2 stagePos) const;
    // Nodes capturing a touch id.
    std::vector<Node*> captures(int touchId) const;
    // Forgets every touch under way (no release, no click follows).
    void cancelTouches();

    Node* focus() const { return focus_.get(); }
    void setFocus(Node* n) { focus_ = n; }

    void update();
    void sweep();
    // The stage driver; null once its object is gone (the stage then runs ungated).
    StageEngine* driver() const { return driver_.get(); }

private:
    struct Touch {
        bool down = false;
        engine::Vector2 pos;
        engine::Ref<Node> pressed;
        std::vector<engine::Ref<Node>> captures;
        std::vector<engine::Ref<Node>> over;
    };
    void updateOver(Touch& t, Node* hit, const InputEvent& ev);
    void deliverTo(std::vector<engine::Ref<Node>>& targets, EventType type, Node* initiator, const InputEvent& ev);
    void updateTree(Component* c);

    std::vector<std::unique_ptr<Node>> nodes_;
    Root* root_ = nullptr;
    std::map<int, Touch> touches_;
    engine::Ref<Node> focus_;
    engine::Ref<StageEngine> driver_;
    uint64_t nextId_ = 1;
    bool needsSweep_ = false;
    int frameHook_ = 0;
    int endHook_ = 0;
};

// Makes a node of type T, owned by the current world's stage.
template <class T, class... A>
T* make(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    Stage::inst().adopt(std::move(p));
    return raw;
}

// Does the node (or one of its descendants) hold the input focus?
bool holdsFocus(const Node* n);

}  // namespace ui
