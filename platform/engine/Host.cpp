#include "platform/engine/Host.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentCreations.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"

namespace engine {
static_assert(static_cast<size_t>(Phase::EndOfFrame) + 1 == kPhaseCount, "one hook list per phase");
namespace {
Host* g_current = nullptr;

void collectPreOrder(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (auto* c : obj->transform().children()) collectPreOrder(c->gameObject(), out);
}
}  // namespace

Host::Host() : routines_(std::make_unique<RoutineRunner>()) {
    previous_ = g_current;
    g_current = this;
    Time::reset();
    Input::reset();
}

Host::~Host() {
    // Destroy every object (hooks run) before the services they may call go away.
    for (auto* r : roots()) destroyTree(r);
    sweep();
    routines_.reset();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

Host* Host::current() { return g_current; }

GameObject* Host::createObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
        raw->hierarchyActive_ = parent->hierarchyActive_;
    }
    return raw;
}

std::vector<GameObject*> Host::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->alive() && !o->parent()) out.push_back(o.get());
    return out;
}

void Host::registerComponent(Component* c) {
    ComponentCreations::note(*c);
    components_.push_back(c);
    kinds_.added(c, casts_);
    ++treeVersion_;
    c->order_ = ++registered_;
    startQueue_.emplace_back(c);
    startCheck_ = true;
    if (!building_ && c->owner_->activeInHierarchy()) {
        c->awoken_ = true;
        c->awake();
        if (c->alive() && c->isActiveAndEnabled()) c->notifyEnable();
    }
}

void Host::activateTree(GameObject* obj) {
    // Every object that becomes active in the hierarchy passes here (even while building).
    startCheck_ = true;
    if (building_) return;
    std::vector<GameObject*> all;
    collectPreOrder(obj, all);
    for (auto* g : all) {
        if (!g->alive() || !g->activeInHierarchy()) continue;
        // Index loop: hooks may add components to the object.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->alive()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (c->alive() && c->isActiveAndEnabled()) c->notifyEnable();
        }
    }
}

namespace {
// In pre-order, straight down the tree: nothing here runs hooks that could change it.
void collectEnabled(GameObject* g, std::vector<Ref<Component>>& out) {
    for (auto& c : g->components())
        if (c->alive() && c->awoken() && c->isActiveAndEnabled()) out.emplace_back(c.get());
    for (auto* child : g->transform().children()) collectEnabled(child->gameObject(), out);
}
}  // namespace

std::vector<Ref<Component>> Host::enabledComponentsIn(GameObject* obj) const {
    std::vector<Ref<Component>> out;
    collectEnabled(obj, out);
    return out;
}

void Host::disableAll(const std::vector<Ref<Component>>& comps) {
    for (auto& ref : comps)
        if (auto* c = ref.get())
            if (!c->isActiveAndEnabled()) c->notifyDisable();
}

void Host::finishComponent(Component* c) {
    if (!c->alive()) return;
    if (c->awoken_) c->notifyDisable();
    if (c->awoken_) c->onDestroy();
    c->markDead();
    ++treeVersion_;
    needsSweep_ = true;
}

void Host::destroyTree(GameObject* obj) {
    if (!obj->alive()) return;
    std::vector<GameObject*> all;
    collectPreOrder(obj, all);
    for (auto* g : all) {
        for (size_t i = 0; i < g->components_.size(); ++i) finishComponent(g->components_[i].get());
        g->markDead();
    }
    obj->transform_.detachFromParent();
    ++treeVersion_;
    needsSweep_ = true;
}

void Host::destroy(GameObject* obj, bool immediate) {
    if (!obj || !obj->alive()) return;
    if (immediate) {
        destroyTree(obj);
        if (!inFrame_) sweep();
        return;
    }
    if (!obj->destroyQueued_) {
        obj->destroyQueued_ = true;
        destroyObjects_.emplace_back(obj);
    }
}

void Host::destroy(Component* c, bool immediate) {
    if (!c || !c->alive()) return;
    if (immediate) {
        finishComponent(c);
        if (!inFrame_) sweep();
        return;
    }
    if (!c->destroyQueued_) {
        c->destroyQueued_ = true;
        destroyComponents_.emplace_back(c);
    }
}

int Host::addHook(Phase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_[static_cast<size_t>(phase)].push_back({id, std::move(fn)});
    return id;
}

void Host::removeHook(int id) {
    for (auto& list : hooks_)
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id != id || it->removed) continue;
            if (hooksRunning_ > 0) {
                // Kept until the pass ends: it may be the hook that is running.
                it->removed = true;
                hooksRemoved_ = true;
            } else {
                list.erase(it);
            }
            return;
        }
}

void Host::runHooks(Phase phase) {
    // In place over the hooks present at the start; a hook may add or remove hooks.
    auto& list = hooks_[static_cast<size_t>(phase)];
    const size_t n = list.size();
    // Removals wait only for a running pass, and this one would run nothing.
    if (n == 0) return;
    struct Running {
        Host& host;
        explicit Running(Host& h) : host(h) { ++host.hooksRunning_; }
        ~Running() {
            if (--host.hooksRunning_ > 0 || !host.hooksRemoved_) return;
            host.hooksRemoved_ = false;
            for (auto& l : host.hooks_) std::erase_if(l, [](const Hook& h) { return h.removed; });
        }
    } running(*this);
    for (size_t i = 0; i < n; ++i)
        if (!list[i].removed) list[i].fn();
}

namespace {
// Calls update (or late update) of the listed components (all started) that are active and
// enabled; those whose version turns out to be Component's own leave the list.
template <class Call, class IsBase>
void runUpdates(std::vector<Component*>& list, Call call, IsBase isBase) {
    bool drop = false;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->isActiveAndEnabled()) continue;
        call(c);
        drop = drop || isBase(c);
    }
    if (drop) std::erase_if(list, isBase);
}
}  // namespace

void Host::enlist(Component* c) {
    auto insert = [c](std::vector<Component*>& list) {
        // Mostly the latest registered; one that waited goes back to its place.
        if (list.empty() || list.back()->order_ < c->order_) {
            list.push_back(c);
            return;
        }
        list.insert(std::upper_bound(list.begin(), list.end(), c,
                                     [](const Component* a, const Component* b) { return a->order_ < b->order_; }),
                    c);
    };
    insert(updaters_);
    insert(lateUpdaters_);
    insert(guiCallers_);
}

void Host::startPass() {
    // Nothing queued can have become startable since the last pass unless something was
    // queued, woken or enabled, or an object became active (see startCheck_).
    if (!startCheck_) return;
    startCheck_ = false;
    // In place over the entries present now; those queued by a start() call wait for the
    // next frame, after the ones still waiting here.
    const size_t n = startQueue_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->started_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            if (kept != i) startQueue_[kept] = std::move(startQueue_[i]);
            ++kept;
            continue;
        }
        c->started_ = true;
        enlist(c);
        c->start();
    }
    startQueue_.erase(startQueue_.begin() + static_cast<std::ptrdiff_t>(kept),
                      startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Host::step(float dt) {
    if (inFrame_) {
        Log::error("Host::step called inside a frame");
        return;
    }
    inFrame_ = true;
    Time::advance(dt);
    WallClock::onFrame(dt);

    Input::beginFrame();
    runHooks(Phase::Input);
    MainThread::drain();
    runHooks(Phase::TouchDispatch);

    startPass();

    runUpdates(updaters_, [](Component* c) { c->update(); }, [](const Component* c) { return c->baseUpdate_; });

    routines_->tick();
    runHooks(Phase::Contacts);

    runUpdates(lateUpdaters_, [](Component* c) { c->lateUpdate(); },
               [](const Component* c) { return c->baseLateUpdate_; });

    runHooks(Phase::UiTimers);
    runHooks(Phase::Tweens);

    Gui::beginPass();
    runUpdates(guiCallers_, [](Component* c) { c->onGUI(); }, [](const Component* c) { return c->baseGui_; });

    runHooks(Phase::EndOfFrame);
    endOfFrame();
    inFrame_ = false;
    // The frame's preference changes, in one write (in the background when the file writer
    // runs), unless failed writes are waiting out their retry gap.
    Preferences::flushWhenDue();
}

void Host::run(float seconds, float dt) {
    double frames = static_cast<double>(seconds) / static_cast<double>(dt) + 0.5;
    if (!std::isfinite(frames) || frames < 1) {
        if (!std::isfinite(frames)) Log::error("Host::run: no frames for " + std::to_string(seconds) + " s");
        return;
    }
    if (frames > static_cast<double>(kMaxRunFrames)) {
        Log::error("Host::run: " + std::to_string(seconds) + " s is more than " + std::to_string(kMaxRunFrames) +
                   " frames; running that many");
        frames = static_cast<double>(kMaxRunFrames);
    }
    const int64_t count = static_cast<int64_t>(frames);
    for (int64_t i = 0; i < count; ++i) step(dt);
}

bool Host::runUntil(const std::function<bool()>& cond, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        step(dt);
    }
    return cond();
}

void Host::endOfFrame() {
    // Destroy requests made by the destroy hooks themselves run in the same pass.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objs = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (auto& c : comps)
            if (auto* p = c.get()) finishComponent(p);
        for (auto& o : objs)
            if (auto* p = o.get()) destroyTree(p);
    }
    sweep();
}

void Host::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    auto dead = [](Component* c) { return !c->alive(); };
    std::erase_if(components_, dead);
    kinds_.sweep();
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(guiCallers_, dead);
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return !c->alive(); }),
                 cs.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->alive(); }),
                   objects_.end());
}

void Host::sendApplicationPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i]->isActiveAndEnabled()) components_[i]->onApplicationPause(paused);
}

void Host::sendApplicationFocus(bool focused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i]->isActiveAndEnabled()) components_[i]->onApplicationFocus(focused);
}

}  // namespace engine
