/*
 * Runs the node world of a Host through two hooks: one dispatches pointer events and then updates
 * components, the other frees disposed nodes at the end of the frame. Each pointer event is turned
 * into a stage position, hit tested, and delivered according to the state kept for its touch id.
 * Listeners may dispose nodes or cancel touches at any point, so that state and the delivery lists
 * hold Refs, which are checked again before use.
 */
#include "platform/ui/Stage.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

namespace ui {
namespace {
// Whether the component's class overrides Component::onUpdate: the address its virtual
// call reaches (g++'s bound member function conversion) against the base's. Other
// compilers step every component.
bool overridesOnUpdate(Component& c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Step = void (*)(Component*);
    return reinterpret_cast<Step>(c.*(&Component::onUpdate)) != reinterpret_cast<Step>(&Component::onUpdate);
#pragma GCC diagnostic pop
#else
    (void)c;
    return true;
#endif
}
bool contains(const std::vector<engine::Ref<Node>>& v, const Node* n) {
    return std::any_of(v.begin(), v.end(), [n](const engine::Ref<Node>& r) { return r.get() == n; });
}
// Lists the node and its ancestors, innermost first. Being a snapshot, it stays the same when a
// listener moves nodes during delivery.
std::vector<engine::Ref<Node>> chainOf(Node* n) {
    std::vector<engine::Ref<Node>> out;
    for (; n; n = n->parent()) out.emplace_back(n);
    return out;
}
}  // namespace

Stage::Stage() {
    // The root is adopted directly because make() goes through Stage::inst(), which would ask for
    // the stage still being built.
    auto root = std::make_unique<Root>();
    root_ = root.get();
    adopt(std::move(root));
    root_->applyScreenSize();
    auto* driverObject = engine::GameObject::create("Stage");
    driverObject->setPersistent(true);
    driver_ = driverObject->addComponent<StageEngine>();
    auto* host = engine::Host::current();
    frameHook_ = host->addHook(engine::Phase::TouchDispatch, [this] { update(); });
    endHook_ = host->addHook(engine::Phase::EndOfFrame, [this] { sweep(); });
}

Stage::~Stage() {
    // The hooks capture this, so they must go before the stage does, if a Host is still there to
    // hold them.
    if (auto* h = engine::Host::current()) {
        h->removeHook(frameHook_);
        h->removeHook(endHook_);
    }
    // Display objects are the Host's; nodes only drop their handles.
    nodes_.clear();
}

Stage& Stage::inst() { return engine::Host::current()->service<Stage>(); }

void Stage::adopt(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    nodes_.push_back(std::move(node));
    auto* go = engine::GameObject::create(raw->kindName());
    raw->attachDisplay(go, "_n" + std::to_string(nextId_++));
    // Made and complete: whether its class steps each frame is known now, once.
    if (auto* c = dynamic_cast<Component*>(raw); c && overridesOnUpdate(*c)) {
        raw->steps_ = true;
        raw->countSteppers(1);
    }
}

void Stage::sweep() {
    if (!needsSweep_) return;
    // Cleared before erasing, so a disposal noted while nodes are being destroyed leads to another
    // sweep.
    needsSweep_ = false;
    std::erase_if(nodes_, [](const std::unique_ptr<Node>& n) { return n->isDisposed(); });
}

void Stage::update() {
    // Done first, and even with the driver off, so hit tests use the current scale.
    root_->applyScreenSize();
    if (const StageEngine* d = driver_.get(); d && !d->enabled()) {
        if (!touches_.empty()) cancelTouches();
        return;
    }
    // Input precedes the updates, so onUpdate() sees what the listeners changed in this frame.
    for (auto& e : engine::Input::pointerEvents()) dispatchPointer(e);
    updateTree(root_);
}

void Stage::updateTree(Component* c) {
    if (c->isDisposed()) return;
    // Components that do not override onUpdate would do nothing: they are not called, and
    // subtrees without a stepping component are not entered. Only components have
    // children, and a plain node never steps, so a child counting steppers is a component.
    if (c->steps_) c->onUpdate();
    // Index loop over live memory: nodes disposed meanwhile are freed only at the end of
    // the frame, and the list and the counts are re-read at every step.
    for (size_t i = 0; i < c->children().size(); ++i) {
        if (c->isDisposed()) return;
        Node* child = c->children()[i];
        if (child->steppers_ > 0) updateTree(static_cast<Component*>(child));
    }
}

Node* Stage::hitTest(engine::Vector2 stagePos) const {
    Node* n = root_->hit(stagePos);
    return n ? n : root_;
}

std::vector<Node*> Stage::captures(int touchId) const {
    std::vector<Node*> out;
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return out;
    for (auto& r : it->second.captures)
        if (auto* n = r.get()) out.push_back(n);
    return out;
}

void Stage::deliverTo(std::vector<engine::Ref<Node>>& targets, EventType type, Node* initiator,
                      const InputEvent& ev) {
    // A listener may change the original list, for instance by cancelling touches, so the loop
    // runs over a copy. Each target gets a fresh context, which keeps one target's stop flag from
    // affecting the next.
    auto copy = targets;
    for (auto& r : copy) {
        Node* n = r.get();
        if (!n) continue;
        EventContext ctx;
        ctx.initiator = initiator;
        ctx.inputEvent = ev;
        n->dispatch(type, ctx);
    }
}

// Compares the old and new ancestor chains, so shared ancestors hear nothing. Moving from B to C,
// both children of A, sends RollOut to B and RollOver to C, but neither to A.
void Stage::updateOver(Touch& t, Node* hit, const InputEvent& ev) {
    auto now = chainOf(hit);
    std::vector<engine::Ref<Node>> out, in;
    for (auto& r : t.over)
        if (r.get() && !contains(now, r.get())) out.push_back(r);
    for (auto& r : now)
        if (!contains(t.over, r.get())) in.push_back(r);
    // Stored before delivery, so a listener that causes another dispatch compares against the new
    // chain.
    t.over = now;
    deliverTo(out, EventType::RollOut, hit, ev);
    deliverTo(in, EventType::RollOver, hit, ev);
}

void Stage::dispatchPointer(const engine::PointerEvent& e) {
    InputEvent ev;
    engine::Vector2 p = Root::screenToStage(e.position);
    ev.x = p.x;
    ev.y = p.y;
    ev.touchId = e.fingerId;
    // A std::map reference stays valid when other touch ids are inserted during the listeners'
    // calls.
    Touch& t = touches_[e.fingerId];
    t.pos = p;
    Node* hit = hitTest(p);

    switch (e.phase) {
        case engine::TouchPhase::Began: {
            t.down = true;
            t.pressed = hit;
            t.captures.clear();
            focus_ = hit;
            updateOver(t, hit, ev);
            EventContext ctx;
            ctx.initiator = hit;
            ctx.inputEvent = ev;
            ctx.type = EventType::TouchBegin;
            // Bubbling is spelled out here because the capture request must be read after each
            // node. The context is shared along the chain, but the request is reset so that it
            // counts only for the node whose listener made it.
            for (auto& r : chainOf(hit)) {
                Node* n = r.get();
                if (!n) continue;
                ctx.sender = n;
                ctx.captureRequested_ = false;
                n->dispatch(EventType::TouchBegin, ctx);
                // The Ref is read again because the listener may have disposed the node. Capture
                // is recorded before the stop check, so a node can both capture the touch and end
                // the bubbling.
                if (ctx.captureRequested_ && r.get() && !contains(t.captures, n)) t.captures.emplace_back(n);
                if (ctx.stopped_) break;
            }
            break;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: {
            updateOver(t, hit, ev);
            // A pointer that is not pressed gets roll events only.
            if (!t.down) break;
            // Captures whose nodes are gone do not count; when none is left, moves bubble from the
            // node under the pointer again.
            bool anyCapture = std::any_of(t.captures.begin(), t.captures.end(),
                                          [](const engine::Ref<Node>& r) { return static_cast<bool>(r); });
            if (anyCapture) {
                deliverTo(t.captures, EventType::TouchMove, hit, ev);
            } else {
                EventContext ctx;
                ctx.inputEvent = ev;
                hit->bubble(EventType::TouchMove, ctx);
            }
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: {
            // After cancelTouches() the release ends here, with neither TouchEnd nor Click.
            if (!t.down) break;
            t.down = false;
            // Taken before the bubble, so listeners that move nodes do not change which captures
            // count as outside.
            auto chain = chainOf(hit);
            {
                EventContext ctx;
                ctx.inputEvent = ev;
                hit->bubble(EventType::TouchEnd, ctx);
            }
            std::vector<engine::Ref<Node>> outside;
            for (auto& r : t.captures)
                if (r.get() && !contains(chain, r.get())) outside.push_back(r);
            deliverTo(outside, EventType::TouchEnd, hit, ev);
            Node* pressed = t.pressed.get();  // null when the touches were cancelled meanwhile
            // A node disposed by a TouchEnd listener can still be asked, since its memory lasts
            // until the sweep.
            Node* released = hit && !hit->isDisposed() ? hit : nullptr;
            if (e.phase == engine::TouchPhase::Ended && pressed && released) {
                // Climbs from the pressed node to the first one that is, or contains, the released
                // node. A press on a button's label and a release on its icon thus click the
                // button. A cancelled touch gets TouchEnd but no click.
                Node* target = pressed;
                while (target && target != released && !target->isAncestorOf(released)) target = target->parent();
                if (target && target->visibleOnStage()) {
                    EventContext ctx;
                    ctx.inputEvent = ev;
                    target->bubble(EventType::Click, ctx);
                }
            }
            t.captures.clear();
            t.pressed.reset();
            return;
        }
    }
}

// Entries and their hover chains stay, so the next event of a touch can still send the roll-outs
// that are due.
void Stage::cancelTouches() {
    for (auto& [id, t] : touches_) {
        t.down = false;
        t.pressed.reset();
        t.captures.clear();
    }
}

bool holdsFocus(const Node* n) {
    if (!n) return false;
    auto* h = engine::Host::current();
    // A missing Host or stage simply means no focus.
    auto* st = h ? h->findService<Stage>() : nullptr;
    Node* f = st ? st->focus() : nullptr;
    return f && (f == n || n->isAncestorOf(f));
}

ENGINE_REGISTER_COMPONENT(StageEngine);

}  // namespace ui
