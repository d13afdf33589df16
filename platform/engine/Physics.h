#pragma once
// The physics world of a host: colliders, rigid bodies, the per-frame contact pass and
// ray casts. Created on first use; runs in the host's Contacts phase (after routines,
// before lateUpdate): rigid bodies are integrated first, then contacts are computed and
// delivered (exits first, then enters, then stays). The contact rules are in Collider.h.
//
// Broad phase: sweep and prune over world bounds along the axis of largest spread.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Host.h"

namespace engine {

class Rigidbody;

class Physics : public Service {
public:
    // Every layer except "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Physics();
    ~Physics() override;
    static Physics& of(Host& host);
    // The physics of the current host; null without a host.
    static Physics* current();

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;

    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // First collider hit by the ray (current host).
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    bool cast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
              uint32_t layerMask = kDefaultRaycastLayers) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> castAll(const Ray& ray, float maxDistance = kInfinity,
                                    uint32_t layerMask = kDefaultRaycastLayers) const;

    // One physics step: integration and the contact pass. The host runs it every frame;
    // benchmarks may call it between frames.
    void step();
    // The contact pass alone.
    void contactPass();

    // Whether the two colliders are in contact after the last pass.
    bool inContact(const Collider& a, const Collider& b) const;
    size_t contactCount() const { return held_.size(); }
    struct Stats {
        int colliders = 0;
        int candidates = 0;  // pairs whose bounds overlapped
        int contacts = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    friend class Collider;
    friend class Rigidbody;
    uint32_t enroll(Collider* c);
    void enroll(Rigidbody* body);
    void attach(Host& host);
    void integrate(float dt);
    // Sorts the gathered entries along the sweep axis into sorted_ and finds the pairs
    // whose bounds meet (met_).
    void sweep();
    // The same colliders, a few of them moved (moved_): only the pairs of those are found
    // again; the others keep their pairs and shape tests. Sweeps when many moved.
    void resweepMoved();

    struct Entry {
        Collider* c;
        Bounds b;
        const WorldShape* shape;  // the collider's kept shape, stable through the sweep
        uint32_t id;
    };
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
    };
    struct Held {
        uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
        bool found = false;  // found again by the running pass
    };
    enum class Kind { Enter, Stay, Exit };
    void deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger, Kind kind);
    static bool takesContact(Component& c, Kind kind, bool trigger);

    Host* host_ = nullptr;
    int hookId_ = 0;
    uint32_t nextId_ = 1;
    uint32_t layerMasks_[32];
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Held> held_;  // sorted by key
    // Where each held key is: open addressing, 1 + its place in held_ (0 free), a power of
    // two long; made again whenever held_ is.
    std::vector<uint32_t> heldIndex_;
    int heldIndexShift_ = 64;
    void indexHeld();
    Held* findHeld(uint64_t key);
    // Grows before the stays are delivered and after each callback returns: a collider
    // marked with the current round has no stay taker on its object (nothing ran since it
    // was seen, not even a pass run from a callback).
    uint64_t round_ = 0;
    // Scratch buffers kept between passes.
    std::vector<Entry> entries_;
    std::vector<float> keys_;  // of each entry: its bounds' low end on the sweep axis
    std::vector<uint32_t> order_;
    std::vector<Entry> sorted_;  // the entries in sweep order, with their keys
    std::vector<float> sortedKeys_;
    // The colliders of the last gather, and the pairs whose bounds met (as places in
    // entries_, with their shape test once made). While the same colliders take part with
    // the same kept shapes, the pairs are the same; a collider whose shape was made again
    // (moved_) has its pairs found again. Any order of the pairs gives the same contacts.
    struct Seen {
        const Collider* c;
        uint32_t id;
        uint32_t builds;
        bool operator==(const Seen&) const = default;
    };
    struct Met {
        uint32_t i, j;
        int8_t overlap;  // -1 not tested yet, else the result of shapesOverlap
    };
    std::vector<Seen> seen_;
    std::vector<Met> met_;
    bool swept_ = false;  // met_ belongs to seen_
    std::vector<uint32_t> moved_;   // places in entries_ whose kept shape was made again
    std::vector<uint8_t> isMoved_;  // by place in entries_; all clear between passes
    // Some entry's bounds are not numbers: the sweep's order decides its pairs, so only a
    // full sweep finds them as before.
    bool unordered_ = false;
    std::vector<Pair> current_;
    std::vector<Pair> fresh_;  // the pairs found that were not held, sorted by key
    // Kept buffers of the merge; a pass run from a callback takes its own.
    std::vector<Held> nextBuf_, exitsBuf_;
    std::vector<size_t> entersBuf_, staysBuf_;
    // While contacts are delivered, held lists replaced by a pass run from a callback are
    // kept here, so that the contact being delivered stays valid.
    int delivering_ = 0;
    std::vector<std::vector<Held>> retired_;
    Stats stats_;
};

}  // namespace engine
