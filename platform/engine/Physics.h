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
    // whose bounds meet (met_); with movedOnly, only the pairs of a moved entry (isMoved_)
    // are added, the others being kept in met_.
    void sweep(bool movedOnly = false);
    // The same colliders, some of them moved (moved_): only the pairs of those are found
    // again; the others keep their pairs, shape tests and contact rules. Returns whether
    // every pair was found again (a full sweep).
    bool resweepMoved();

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
        uint32_t ia, ib;  // places of a and b in entries_
    };
    // A held contact: its colliders stay in one place (a slot of heldSlots_) while it is
    // held; the list in key order (held_) names the slots.
    struct HeldSlot {
        uint64_t key = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        bool used = false;        // held (else free)
        bool found = false;       // found again by the running pass
        uint32_t ia = 0, ib = 0;  // places of a and b in entries_ in the pass that found it
    };
    struct Held {
        uint64_t key;
        uint32_t slot;
    };
    struct Exit {
        Ref<Collider> a, b;
        bool trigger;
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
    std::vector<HeldSlot> heldSlots_;
    std::vector<uint32_t> freeSlots_;
    // Where each held key's slot is: open addressing, 1 + the slot (0 free), a power of two
    // long, kept up to date as contacts come and go.
    std::vector<uint32_t> heldIndex_;
    int heldIndexShift_ = 64;
    size_t heldIndexed_ = 0;
    void indexHeld();
    void indexAdd(uint64_t key, uint32_t slot);
    void indexRemove(uint64_t key);
    HeldSlot* findHeld(uint64_t key);
    // Grows before the stays are delivered and after each callback returns: a collider
    // marked with the current round has no stay taker on its object (nothing ran since it
    // was seen, not even a pass run from a callback).
    uint64_t round_ = 0;
    // Scratch buffers kept between passes.
    std::vector<Entry> entries_;
    std::vector<float> keys_;  // of each entry: its bounds' low end on the sweep axis
    std::vector<uint32_t> order_;
    std::vector<Bounds> sorted_;  // the entries' bounds in sweep order, with their keys
    std::vector<float> sortedKeys_;
    std::vector<uint32_t> place_;  // of each entry in sweep order
    std::vector<float> reach_;     // by place in sweep order: the highest top on the axis up to there
    // The colliders of the last gather, and the pairs whose bounds met (as places in
    // entries_, with their shape test once made). While the same colliders take part with
    // the same kept shapes, the pairs are the same; a collider whose shape was made again
    // (moved_) has its pairs found again. Any order of the pairs gives the same contacts.
    struct Seen {
        const Collider* c;
        uint32_t id;
        uint32_t builds;
        int layer;      // of the collider's object
        bool trigger;
        bool operator==(const Seen&) const = default;
    };
    struct Met {
        uint32_t i, j;
        int8_t overlap;  // -1 not tested yet, else whether the shapes overlap
        int8_t contact;  // -1 not judged yet, else whether the pair is a contact
        bool trigger;    // of a contact
    };
    std::vector<Seen> seen_;
    std::vector<Met> met_;
    bool swept_ = false;  // met_ belongs to seen_
    std::vector<uint32_t> moved_;   // places in entries_ whose kept shape was made again
    std::vector<uint8_t> isMoved_;  // by place in entries_; all clear between passes
    // Places in entries_ whose shape, layer or trigger flag changed since the last pass:
    // their pairs are judged again, the others keep their contact (or none).
    std::vector<uint32_t> changed_;
    std::vector<uint8_t> isChanged_;  // by place in entries_; all clear between passes
    bool masksChanged_ = false;       // the layer rules changed since the last pass
    // Some entry's bounds are not numbers: the sweep's order decides its pairs, so only a
    // full sweep finds them as before.
    bool unordered_ = false;
    std::vector<Pair> current_;  // the contacts judged again in this pass
    std::vector<Pair> fresh_;    // the contacts found that were not held, sorted by key
    // Kept buffers of the merge; a pass run from a callback takes its own.
    std::vector<Held> nextBuf_;
    std::vector<Exit> exitsBuf_;
    std::vector<size_t> entersBuf_, staysBuf_;
    // While contacts are delivered, held slots replaced by a pass run from a callback are
    // kept here, so that the contact being delivered stays valid.
    int delivering_ = 0;
    std::vector<std::vector<HeldSlot>> retired_;
    Stats stats_;
};

}  // namespace engine
