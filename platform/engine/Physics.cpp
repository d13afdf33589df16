#include "platform/engine/Physics.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
float axisOf(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
bool numeric(const Bounds& b) {
    return b.min.x == b.min.x && b.min.y == b.min.y && b.min.z == b.min.z && b.max.x == b.max.x &&
           b.max.y == b.max.y && b.max.z == b.max.z;
}
uint64_t pairKey(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }
}  // namespace

Physics::Physics() { std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u); }

Physics::~Physics() {
    if (host_) host_->removeHook(hookId_);
}

Physics& Physics::of(Host& host) {
    Physics& p = host.service<Physics>();
    if (!p.host_) p.attach(host);
    return p;
}

Physics* Physics::current() {
    Host* h = Host::current();
    return h ? &of(*h) : nullptr;
}

void Physics::attach(Host& host) {
    host_ = &host;
    hookId_ = host.addHook(Phase::Contacts, [this] { step(); });
}

uint32_t Physics::enroll(Collider* c) {
    if (c->contactId() == 0) colliders_.emplace_back(c);
    return nextId_++;
}

void Physics::enroll(Rigidbody* body) { bodies_.emplace_back(body); }

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    masksChanged_ = true;
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (layerMasks_[a] & (1u << b)) == 0;
}

void Physics::step() {
    integrate(Time::deltaTime());
    contactPass();
}

void Physics::integrate(float dt) {
    size_t w = 0;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]) continue;
        if (w != i) bodies_[w] = bodies_[i];
        ++w;
    }
    bodies_.resize(w);
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (auto* b = bodies_[i].get())
            if (b->isActiveAndEnabled()) b->integrate(dt, gravity);
}

namespace {
// Insertion sort from the last pass's order (colliders move little between frames); falls
// back to a full sort when the order is far off (another axis, many changes). Any sorted
// order finds the same pairs, which are then ordered by their keys.
template <class Key>
void resortSweep(std::vector<uint32_t>& order, size_t count, Key key) {
    auto less = [&](uint32_t l, uint32_t r) { return key(l) < key(r); };
    if (order.size() != count) {
        order.resize(count);
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), less);
        return;
    }
    const size_t cap = 8 * count + 64;
    size_t moves = 0;
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t v = order[i];
        const float kv = key(v);
        size_t j = i;
        while (j > 0 && key(order[j - 1]) > kv) {
            order[j] = order[j - 1];
            --j;
            if (++moves > cap) break;
        }
        order[j] = v;
        if (moves > cap) {
            std::sort(order.begin(), order.end(), less);
            return;
        }
    }
}
}  // namespace

namespace {
// Whether the component's class has its own version of the callback: the address its
// virtual call reaches (g++'s bound member function conversion) against Component's empty
// one. Skipping the empty one changes nothing. Other compilers call every component.
using ContactFn = void (*)(Component*, Collider&);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#define COLONY_OVERRIDES(c, fn) (reinterpret_cast<ContactFn>((c).*(fn)) != reinterpret_cast<ContactFn>(fn))
#else
#define COLONY_OVERRIDES(c, fn) true
#endif
}  // namespace

bool Physics::takesContact(Component& c, Kind kind, bool trigger) {
    switch (kind) {
        case Kind::Enter:
            return trigger ? COLONY_OVERRIDES(c, &Component::onTriggerEnter)
                           : COLONY_OVERRIDES(c, &Component::onCollisionEnter);
        case Kind::Stay: return COLONY_OVERRIDES(c, &Component::onTriggerStay);
        case Kind::Exit:
            return trigger ? COLONY_OVERRIDES(c, &Component::onTriggerExit)
                           : COLONY_OVERRIDES(c, &Component::onCollisionExit);
    }
    return true;
}

void Physics::sweep(bool movedOnly) {
    // Sweep along the axis where the colliders are spread the most.
    int axis = 0;
    if (!entries_.empty()) {
        Vector3 mean, var;
        for (auto& e : entries_) mean += e.b.center();
        mean = mean / static_cast<float>(entries_.size());
        for (auto& e : entries_) {
            Vector3 d = e.b.center() - mean;
            var += Vector3::scale(d, d);
        }
        axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);
    }
    keys_.resize(entries_.size());
    for (size_t k = 0; k < entries_.size(); ++k) keys_[k] = axisOf(entries_[k].b.min, axis);
    resortSweep(order_, entries_.size(), [&](uint32_t i) { return keys_[i]; });
    // The sweep reads the bounds and their keys in sweep order, side by side.
    const auto count = static_cast<uint32_t>(order_.size());
    sorted_.resize(count);
    sortedKeys_.resize(count);
    for (uint32_t p = 0; p < count; ++p) {
        sorted_[p] = entries_[order_[p]].b;
        sortedKeys_[p] = keys_[order_[p]];
    }
    const Bounds* e = sorted_.data();
    const float* key = sortedKeys_.data();

    if (movedOnly) {
        // Only the pairs of a moved entry are found again (all bounds are numbers here).
        // From each moved entry: forward over the later ones as in the full sweep, and
        // back over the earlier ones that are not moved (a moved one finds it going
        // forward) while some entry at or before them reaches its low end on the axis.
        std::erase_if(met_, [&](const Met& m) { return isMoved_[m.i] || isMoved_[m.j]; });
        place_.resize(count);
        reach_.resize(count);
        float reach = -kInfinity;
        for (uint32_t p = 0; p < count; ++p) {
            reach = std::max(reach, axisOf(e[p].max, axis));
            reach_[p] = reach;
            place_[order_[p]] = p;
        }
        for (uint32_t k : moved_) {
            const uint32_t i = place_[k];
            const Bounds& a = e[i];
            const float maxA = axisOf(a.max, axis);
            for (uint32_t j = i + 1; j < count; ++j) {
                if (key[j] > maxA) break;
                if (a.intersects(e[j])) met_.push_back({order_[i], order_[j], -1, -1, false});
            }
            for (uint32_t j = i; j-- > 0;) {
                if (reach_[j] < key[i]) break;
                if (!isMoved_[order_[j]] && a.intersects(e[j])) met_.push_back({order_[j], order_[i], -1, -1, false});
            }
        }
        swept_ = true;
        return;
    }

    met_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const Bounds& a = e[i];
        const float maxA = axisOf(a.max, axis);
        for (uint32_t j = i + 1; j < count; ++j) {
            if (key[j] > maxA) break;
            if (a.intersects(e[j])) met_.push_back({order_[i], order_[j], -1, -1, false});
        }
    }
    unordered_ = std::any_of(entries_.begin(), entries_.end(), [](const Entry& en) { return !numeric(en.b); });
    swept_ = true;
}

bool Physics::resweepMoved() {
    if (unordered_ ||
        std::any_of(moved_.begin(), moved_.end(), [&](uint32_t k) { return !numeric(entries_[k].b); })) {
        sweep();
        return true;
    }
    isMoved_.resize(entries_.size(), 0);
    for (uint32_t k : moved_) isMoved_[k] = 1;
    if (moved_.size() * 8 > entries_.size()) {
        // Each moved collider would be tested against every other one: the sweep is
        // cheaper once more than a few moved.
        sweep(true);
    } else {
        std::erase_if(met_, [&](const Met& m) { return isMoved_[m.i] || isMoved_[m.j]; });
        const auto count = static_cast<uint32_t>(entries_.size());
        for (uint32_t k : moved_) {
            const Bounds& b = entries_[k].b;
            for (uint32_t o = 0; o < count; ++o) {
                if (!b.intersects(entries_[o].b)) continue;
                // A pair of two moved colliders is found from the first of them.
                if (o == k || (isMoved_[o] && o < k)) continue;
                met_.push_back({std::min(k, o), std::max(k, o), -1, -1, false});
            }
        }
    }
    for (uint32_t k : moved_) isMoved_[k] = 0;
    return false;
}

void Physics::contactPass() {
    // Gather the live colliders with their world shapes (kept by each collider between
    // passes while nothing they are made from changed).
    moved_.clear();
    changed_.clear();
    bool same = swept_;  // the same colliders at the same places
    // Written in place: room for every listed collider, trimmed to those taking part.
    const size_t count = colliders_.size();
    const size_t known = seen_.size();
    entries_.resize(count);
    seen_.resize(std::max(known, count));
    Ref<Collider>* list = colliders_.data();
    Entry* out = entries_.data();
    Seen* seen = seen_.data();
    size_t n = 0;
    size_t w = 0;
    for (size_t i = 0; i < count; ++i) {
        Collider* c = list[i].get();
        if (!c) continue;
        if (w != i) list[w] = list[i];
        ++w;
        if (!c->isActiveAndEnabled()) continue;
        GameObject* go = c->gameObject();
        const WorldShape* kept = c->keptShape(go->transform());
        const WorldShape& s = kept ? *kept : c->remakeShape();
        const uint32_t id = c->contactId();
        const Seen now{c, id, c->shapeBuilds_, go->layer(), c->isTrigger};
        Seen& was = seen[n];
        // The entry of a collider seen here with the same kept shape is still the one
        // written then (entries and what was seen are written together).
        if (n >= known || !(was == now)) out[n] = {c, s.bounds, &s, id};
        if (n >= known) {
            was = now;
            same = false;
        } else if (!(was == now)) {
            if (was.c == now.c && was.id == now.id) {
                if (was.builds != now.builds) moved_.push_back(static_cast<uint32_t>(n));
                changed_.push_back(static_cast<uint32_t>(n));
            } else {
                same = false;
            }
            was = now;
        }
        ++n;
    }
    entries_.resize(n);
    seen_.resize(n);
    if (n != known) same = false;
    colliders_.resize(w);
    stats_ = {};
    stats_.colliders = static_cast<int>(entries_.size());
    // The same colliders with the same shapes: the last pass's pairs still hold. Every
    // pair is judged again after a full sweep or a change of the layer rules; otherwise
    // only those of a changed collider, the others keep their contact (held since then)
    // or their lack of one.
    bool all = masksChanged_;
    masksChanged_ = false;
    if (!same) {
        sweep();
        all = true;
    } else if (!moved_.empty() && resweepMoved()) {
        all = true;
    }
    isChanged_.resize(entries_.size(), 0);
    for (uint32_t k : changed_) isChanged_[k] = 1;

    // The pairs whose bounds meet, through the contact rules.
    current_.clear();
    int contacts = 0;
    for (Met& m : met_) {
        if (!all && m.contact >= 0 && !isChanged_[m.i] && !isChanged_[m.j]) {
            contacts += m.contact;
            continue;
        }
        m.contact = 0;
        const Entry& A = entries_[m.i];
        const Entry& B = entries_[m.j];
        GameObject* goA = A.c->gameObject();
        GameObject* goB = B.c->gameObject();
        if (goA == goB) continue;
        int layerA = goA->layer();
        int layerB = goB->layer();
        if (layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32 && !(layerMasks_[layerA] & (1u << layerB)))
            continue;
        bool trigger = A.c->isTrigger || B.c->isTrigger;
        if (!trigger && (!A.c->solidContacts() || !B.c->solidContacts() ||
                         (A.c->isController() && B.c->isController())))
            continue;
        // The sweep found the pair by its bounds, unchanged since.
        if (m.overlap < 0) m.overlap = boundsMetOverlap(*A.shape, *B.shape) ? 1 : 0;
        if (!m.overlap) continue;
        m.contact = 1;
        m.trigger = trigger;
        ++contacts;
        bool aFirst = A.id < B.id;
        current_.push_back({aFirst ? pairKey(A.id, B.id) : pairKey(B.id, A.id), aFirst ? A.c : B.c,
                            aFirst ? B.c : A.c, trigger, aFirst ? m.i : m.j, aFirst ? m.j : m.i});
    }
    stats_.candidates = static_cast<int>(met_.size());
    stats_.contacts = contacts;

    if (delivering_ > 0) {
        // Run from a callback: the outer pass may be delivering one of the held contacts, so
        // its slots are kept as they are until that ends, and this pass works on a copy.
        retired_.push_back(std::move(heldSlots_));
        heldSlots_ = retired_.back();
    }

    // Pairs judged again and already held are marked there; only the new ones need sorting
    // by key. A held pair of two unchanged colliders is still a contact.
    fresh_.clear();
    for (const Pair& p : current_) {
        if (HeldSlot* h = findHeld(p.key)) {
            h->found = true;
            h->ia = p.ia;
            h->ib = p.ib;
        } else {
            fresh_.push_back(p);
        }
    }
    auto found = [&](const HeldSlot& h) { return h.found || (!all && !isChanged_[h.ia] && !isChanged_[h.ib]); };
    std::sort(fresh_.begin(), fresh_.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });

    // Merge with the contacts of the previous pass.
    std::vector<Held> next;
    std::vector<Exit> exits;
    std::vector<size_t> enters, stays;
    next.swap(nextBuf_);
    exits.swap(exitsBuf_);
    enters.swap(entersBuf_);
    stays.swap(staysBuf_);
    next.clear();
    bool kept = fresh_.empty();
    for (size_t k = 0; k < held_.size() && kept; ++k) kept = found(heldSlots_[held_[k].slot]);
    if (kept) {
        // The same contacts as last pass: the held list and its index stay as they are.
        for (size_t k = 0; k < held_.size(); ++k) {
            HeldSlot& h = heldSlots_[held_[k].slot];
            h.found = false;
            if (h.trigger) stays.push_back(k);
        }
    } else {
        next.reserve(held_.size() + fresh_.size());
        size_t i = 0, j = 0;
        while (i < held_.size() || j < fresh_.size()) {
            if (j == fresh_.size() || (i < held_.size() && held_[i].key < fresh_[j].key)) {
                const Held at = held_[i++];
                HeldSlot& h = heldSlots_[at.slot];
                if (found(h)) {
                    h.found = false;
                    if (h.trigger) stays.push_back(next.size());
                    next.push_back(at);
                    continue;
                }
                Collider* a = h.a.get();
                Collider* b = h.b.get();
                // Only a pair that separated while both stayed in the world exits.
                if (a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled() &&
                    pairKey(a->contactId(), b->contactId()) == h.key)
                    exits.push_back({std::move(h.a), std::move(h.b), h.trigger});
                indexRemove(h.key);
                h.a.reset();
                h.b.reset();
                h.used = false;
                freeSlots_.push_back(at.slot);
            } else {
                const Pair& p = fresh_[j++];
                uint32_t slot;
                if (freeSlots_.empty()) {
                    slot = static_cast<uint32_t>(heldSlots_.size());
                    heldSlots_.emplace_back();
                } else {
                    slot = freeSlots_.back();
                    freeSlots_.pop_back();
                }
                heldSlots_[slot] = {p.key, Ref<Collider>(p.a), Ref<Collider>(p.b), p.trigger, true, false, p.ia, p.ib};
                indexAdd(p.key, slot);
                enters.push_back(next.size());
                next.push_back({p.key, slot});
            }
        }
        held_.swap(next);
        next.clear();
    }
    for (uint32_t k : changed_) isChanged_[k] = 0;

    struct Delivering {
        Physics& p;
        explicit Delivering(Physics& ph) : p(ph) { ++p.delivering_; }
        ~Delivering() {
            if (--p.delivering_ == 0) p.retired_.clear();
        }
    };
    Delivering during(*this);  // to the end of the pass
    for (auto& h : exits) {
        deliver(h.a, h.b, h.trigger, Kind::Exit);
        deliver(h.b, h.a, h.trigger, Kind::Exit);
    }
    // Callbacks do not change the held slots (a pass run from one replaces them and keeps
    // the old ones in retired_), so the contact being delivered stays valid.
    for (size_t k : enters) {
        const HeldSlot& h = heldSlots_[held_[k].slot];
        deliver(h.a, h.b, h.trigger, Kind::Enter);
        deliver(h.b, h.a, h.trigger, Kind::Enter);
    }
    ++round_;
    for (size_t k : stays) {
        const HeldSlot& h = heldSlots_[held_[k].slot];
        // A collider gone or marked with this round has nothing to take the stay.
        if (const Collider* a = h.a.get(); a && a->noStayTakerRound_ != round_) deliver(h.a, h.b, true, Kind::Stay);
        if (const Collider* b = h.b.get(); b && b->noStayTakerRound_ != round_) deliver(h.b, h.a, true, Kind::Stay);
    }

    exits.clear();
    enters.clear();
    stays.clear();
    next.swap(nextBuf_);
    exits.swap(exitsBuf_);
    enters.swap(entersBuf_);
    stays.swap(staysBuf_);
}

namespace {
// Where the first component that takes the callback Fn is, or comps.size() when none does.
template <void (Component::*Fn)(Collider&)>
size_t firstTaker(const std::vector<std::unique_ptr<Component>>& comps) {
    for (size_t k = 0; k < comps.size(); ++k) {
        Component& c = *comps[k];
        if (COLONY_OVERRIDES(c, Fn) && c.alive() && c.awoken()) return k;
    }
    return comps.size();
}
}  // namespace

void Physics::deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger, Kind kind) {
    Collider* s = self.get();
    if (!s || !s->gameObject()) return;
    GameObject* go = s->gameObject();
    // Nothing runs, so nothing changes, before the first component that takes the call:
    // look for it first (most contacts have none on one side or both).
    size_t k = 0;
    switch (kind) {
        case Kind::Enter:
            k = trigger ? firstTaker<&Component::onTriggerEnter>(go->components())
                        : firstTaker<&Component::onCollisionEnter>(go->components());
            break;
        case Kind::Stay: k = firstTaker<&Component::onTriggerStay>(go->components()); break;
        case Kind::Exit:
            k = trigger ? firstTaker<&Component::onTriggerExit>(go->components())
                        : firstTaker<&Component::onCollisionExit>(go->components());
            break;
    }
    size_t n = go->components().size();
    if (k >= n) {
        if (kind == Kind::Stay) s->noStayTakerRound_ = round_;
        return;
    }
    Collider* o = other.get();
    if (!o || !s->isActiveAndEnabled() || !o->isActiveAndEnabled()) return;
    for (; k < n; ++k) {
        if (!self || !other || !go->activeInHierarchy()) return;
        const auto& comps = go->components();
        if (k >= comps.size()) return;
        Component* c = comps[k].get();
        if (!c->alive() || !c->awoken() || !takesContact(*c, kind, trigger)) continue;
        switch (kind) {
            case Kind::Enter: trigger ? c->onTriggerEnter(*o) : c->onCollisionEnter(*o); break;
            case Kind::Stay: c->onTriggerStay(*o); break;
            case Kind::Exit: trigger ? c->onTriggerExit(*o) : c->onCollisionExit(*o); break;
        }
        ++round_;  // the callback, or a pass run from it, may have given an object a taker
    }
}

#undef COLONY_OVERRIDES
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {
uint64_t mixKey(uint64_t key) { return (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ull; }
}  // namespace

void Physics::indexHeld() {
    size_t held = 0;
    for (const HeldSlot& h : heldSlots_) held += h.used ? 1 : 0;
    size_t size = 16;
    int shift = 60;
    while (size < 2 * (held + 1)) {
        size *= 2;
        --shift;
    }
    heldIndex_.assign(size, 0);
    heldIndexShift_ = shift;
    heldIndexed_ = held;
    const size_t mask = size - 1;
    for (size_t k = 0; k < heldSlots_.size(); ++k) {
        if (!heldSlots_[k].used) continue;
        size_t at = mixKey(heldSlots_[k].key) >> shift;
        while (heldIndex_[at] != 0) at = (at + 1) & mask;
        heldIndex_[at] = static_cast<uint32_t>(k + 1);
    }
}

void Physics::indexAdd(uint64_t key, uint32_t slot) {
    // At most half full: made again larger, with the new slot (already in use) in it.
    if (2 * (heldIndexed_ + 1) > heldIndex_.size()) {
        indexHeld();
        return;
    }
    const size_t mask = heldIndex_.size() - 1;
    size_t at = mixKey(key) >> heldIndexShift_;
    while (heldIndex_[at] != 0) at = (at + 1) & mask;
    heldIndex_[at] = slot + 1;
    ++heldIndexed_;
}

void Physics::indexRemove(uint64_t key) {
    if (heldIndex_.empty()) return;
    const size_t mask = heldIndex_.size() - 1;
    size_t at = mixKey(key) >> heldIndexShift_;
    for (;; at = (at + 1) & mask) {
        if (heldIndex_[at] == 0) return;
        if (heldSlots_[heldIndex_[at] - 1].key == key) break;
    }
    // Backward shift: the keys after it in its run move up where their home allows.
    size_t hole = at;
    for (size_t next = (hole + 1) & mask; heldIndex_[next] != 0; next = (next + 1) & mask) {
        const size_t home = mixKey(heldSlots_[heldIndex_[next] - 1].key) >> heldIndexShift_;
        // The entry at next may fill the hole when its home is not in (hole, next].
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!between) {
            heldIndex_[hole] = heldIndex_[next];
            hole = next;
        }
    }
    heldIndex_[hole] = 0;
    --heldIndexed_;
}

inline Physics::HeldSlot* Physics::findHeld(uint64_t key) {
    if (heldIndex_.empty()) return nullptr;
    const size_t mask = heldIndex_.size() - 1;
    for (size_t at = mixKey(key) >> heldIndexShift_;; at = (at + 1) & mask) {
        const uint32_t slot = heldIndex_[at];
        if (slot == 0) return nullptr;
        if (heldSlots_[slot - 1].key == key) return &heldSlots_[slot - 1];
    }
}

bool Physics::inContact(const Collider& a, const Collider& b) const {
    uint32_t x = a.contactId(), y = b.contactId();
    uint64_t key = x < y ? pairKey(x, y) : pairKey(y, x);
    auto it = std::lower_bound(held_.begin(), held_.end(), key, [](const Held& h, uint64_t k) { return h.key < k; });
    if (it == held_.end() || it->key != key) return false;
    const HeldSlot& h = heldSlots_[it->slot];
    return h.a && h.b;
}

bool Physics::cast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
    bool found = false;
    RaycastHit h;
    for (auto& r : colliders_) {
        Collider* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        int layer = c->gameObject()->layer();
        if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
        if (c->raycast(ray, maxDistance, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::castAll(const Ray& ray, float maxDistance, uint32_t layerMask) const {
    std::vector<RaycastHit> out;
    RaycastHit h;
    for (auto& r : colliders_) {
        Collider* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        int layer = c->gameObject()->layer();
        if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
        if (c->raycast(ray, maxDistance, h)) out.push_back(h);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    Physics* p = current();
    return p && p->cast(ray, hit, maxDistance, layerMask);
}

}  // namespace engine
