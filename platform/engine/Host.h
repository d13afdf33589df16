#pragma once
// The running world. Host owns every scene object and advances the world one frame per
// step(dt). Order of one frame:
//   1. clocks (real += dt, game += dt * time scale, frame count)
//   2. Input hooks (queued input becomes this frame's input), then the main-thread queue
//   3. TouchDispatch hooks (UI touch dispatch)
//   4. start pass: components added and active but not started, in the order added;
//      components added during this pass start next frame
//   5. update of every active and enabled component, in creation order; components
//      added during the pass neither update nor start before the next frame
//   6. routines resumed (waits measured in real time)
//   7. Contacts hooks (trigger and collision contacts)
//   8. lateUpdate of every active and enabled component
//   9. UiTimers hooks, then Tweens hooks
//  10. immediate-mode GUI pass: onGUI of every started, active and enabled component,
//      in creation order (engine::Gui records the calls)
//  11. end of frame: deferred destruction, then memory of destroyed objects is freed
//  12. preference changes of the frame written (one write)
// One Host is current at a time (the latest constructed); its services hold world state,
// so a fresh Host is a fresh world.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/KindIndex.h"

namespace engine {

enum class Phase { Input, TouchDispatch, Contacts, UiTimers, Tweens, EndOfFrame };
inline constexpr size_t kPhaseCount = 6;

// A world service owned by the host (physics, UI root, tweens, ...).
class Service {
public:
    virtual ~Service() = default;
};

class RoutineRunner;

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* current();

    static constexpr float kDefaultDelta = 1.0f / 60.0f;
    void step(float dt = kDefaultDelta);
    // Steps frames of dt until `seconds` of real time have passed (rounded to whole
    // frames). No frames for a count that is not a finite positive number; at most
    // kMaxRunFrames (logged).
    static constexpr int64_t kMaxRunFrames = int64_t(1) << 40;
    void run(float seconds, float dt = kDefaultDelta);
    // Steps until the condition holds or maxFrames passed; true when it held.
    bool runUntil(const std::function<bool()>& cond, int maxFrames = 100000, float dt = kDefaultDelta);
    bool inFrame() const { return inFrame_; }

    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Roots in creation order.
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }
    // Moves whenever what a tree walk finds can change: a component added or gone, an object
    // destroyed, moved to another parent or place among its siblings, or shown or hidden in
    // the hierarchy. A reader that keeps what a walk found walks again only once it moved.
    uint64_t treeVersion() const { return treeVersion_; }
    void treeChanged() { ++treeVersion_; }
    // What root.getComponentsInChildren<T>(false) finds, in the same order, answered from the
    // host's list of T's (KindIndex) instead of a walk of the tree, and kept until the tree
    // version moves. For polls that ask every frame; root must be one of this host's objects.
    template <class T>
    std::vector<T*> componentsIn(const GameObject& root) {
        const auto& found = kinds_.under(kinds_.kindOf<T>(casts_, components_), root, treeVersion_, casts_);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found) out.push_back(static_cast<T*>(p));
        return out;
    }
    // The same answer without a copy, for a reader that only walks it: valid until the host
    // is next asked about T's or its tree changes.
    template <class T>
    class ComponentsView {
    public:
        class iterator {
        public:
            explicit iterator(void* const* at) : at_(at) {}
            T* operator*() const { return static_cast<T*>(*at_); }
            iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator!=(const iterator& o) const { return at_ != o.at_; }

        private:
            void* const* at_;
        };
        ComponentsView(void* const* first, size_t n) : first_(first), n_(n) {}
        iterator begin() const { return iterator(first_); }
        iterator end() const { return iterator(first_ + n_); }
        size_t size() const { return n_; }
        bool empty() const { return n_ == 0; }
        T* front() const { return static_cast<T*>(*first_); }

    private:
        void* const* first_;
        size_t n_;
    };
    template <class T>
    ComponentsView<T> componentsInView(const GameObject& root) {
        const auto& found = kinds_.under(kinds_.kindOf<T>(casts_, components_), root, treeVersion_, casts_);
        return ComponentsView<T>(found.data(), found.size());
    }

    void destroy(GameObject* obj, bool immediate);
    void destroy(Component* c, bool immediate);

    // Frame hooks run in their phase in registration order; remove by id. A hook added
    // during its phase's pass first runs in the next one; one removed during a pass does
    // not run again.
    int addHook(Phase phase, std::function<void()> fn);
    void removeHook(int id);

    // World services, created on first use and destroyed with the host (last first).
    template <class S>
    S& service() {
        auto it = services_.find(std::type_index(typeid(S)));
        if (it != services_.end()) return *static_cast<S*>(it->second);
        auto owned = std::make_unique<S>();
        S* raw = owned.get();
        services_[std::type_index(typeid(S))] = raw;
        serviceOrder_.push_back(std::move(owned));
        return *raw;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Application notices delivered to every active component.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);

    // Suspends awake/onEnable while a template is being built.
    void beginBuild() { ++building_; }
    void endBuild() { --building_; }
    bool building() const { return building_ > 0; }
    // Runs awake/onEnable over a tree built while building() was true.
    void activateBuilt(GameObject* root) { activateTree(root); }

    RoutineRunner& routines() { return *routines_; }

private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component* c);
    void activateTree(GameObject* obj);
    std::vector<Ref<Component>> enabledComponentsIn(GameObject* obj) const;
    void disableAll(const std::vector<Ref<Component>>& comps);
    void destroyTree(GameObject* obj);
    void finishComponent(Component* c);
    void runHooks(Phase phase);
    void startPass();
    // Puts a component that has just started on the update, late update and GUI lists.
    void enlist(Component* c);
    void endOfFrame();
    void sweep();

    // What casts from components gave (GameObject::getComponent); it outlives the objects.
    CastCache casts_;
    KindIndex kinds_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Started components whose update / late update / onGUI may be their own, in creation
    // order (one found to be Component's empty version leaves its list). A component joins
    // them in the start pass, so none joins while they are walked.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> guiCallers_;
    // Components not started yet, in the order added; the start pass keeps those not yet
    // active and enabled. startCheck_ is set by whatever can make a queued component
    // startable (a component queued, woken or enabled, an object becoming active); while it
    // is clear, no queued component is startable and the pass does nothing.
    std::vector<Ref<Component>> startQueue_;
    bool startCheck_ = false;
    uint64_t registered_ = 0;  // components registered so far (their order_)
    uint64_t treeVersion_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Hook {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };
    // Deques: a hook added while hooks run leaves the running one where it is.
    std::array<std::deque<Hook>, kPhaseCount> hooks_;
    int nextHookId_ = 1;
    int hooksRunning_ = 0;
    bool hooksRemoved_ = false;
    std::map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<Service>> serviceOrder_;
    std::unique_ptr<RoutineRunner> routines_;
    bool inFrame_ = false;
    bool needsSweep_ = false;
    int building_ = 0;
    Host* previous_ = nullptr;
};

}  // namespace engine
