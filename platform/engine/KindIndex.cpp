/*
 * Keeps a member list per asked-for class and turns it into ordered answers per root, so a
 * repeated question costs a version check instead of a tree walk. addKind() fills a list from the
 * components known so far, added() extends it, and sweep() must run before dead components are
 * freed, because under() still calls into the members it holds. under() filters the list by
 * climbing from a member to the root, then sorts by position in the tree.
 */
#include "platform/engine/KindIndex.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/GameObject.h"

namespace engine {

// Starts at 1, so the zero in a fresh KindAt matches no index.
uint64_t KindIndex::nextSerial() {
    static std::atomic<uint64_t> n{0};
    return ++n;
}

size_t KindIndex::addKind(const std::type_info* type, CastFn cast, CastCache& casts,
                          const std::vector<Component*>& registered) {
    Kind k{type, cast, {}, {}, 0};
    for (Component* c : registered)
        if (c->alive() && cast(casts, c)) k.members.push_back(c);
    k.answers.reserve(kAnswers);
    kinds_.push_back(std::move(k));
    // The remembered class-to-kinds entries don't know the new kind; added() works them out again
    // as components arrive.
    kindsOfType_.clear();
    return kinds_.size() - 1;
}

// Casts are tried once per most-derived class and the result reused, so a cast must depend on the
// class alone. The component must be fully constructed, or typeid would name a base class.
void KindIndex::added(Component* c, CastCache& casts) {
    if (kinds_.empty()) return;
    auto [it, fresh] = kindsOfType_.try_emplace(&typeid(*c));
    if (fresh)
        for (uint32_t k = 0; k < kinds_.size(); ++k)
            if (kinds_[k].cast(casts, c)) it->second.push_back(k);
    for (uint32_t k : it->second) kinds_[k].members.push_back(c);
}

void KindIndex::sweep() {
    for (Kind& k : kinds_) std::erase_if(k.members, [](Component* c) { return !c->alive(); });
}

const std::vector<void*>& KindIndex::under(size_t kind, const GameObject& root, uint64_t treeVersion, CastCache& casts) {
    Kind& k = kinds_[kind];
    Answer* slot = nullptr;
    for (Answer& a : k.answers)
        if (a.root == &root) slot = &a;
    // Root address and version are the whole test, so a change that alters the walk must also move
    // the version.
    if (slot && slot->version == treeVersion) return slot->found;
    if (!slot) {
        if (k.answers.size() < kAnswers) {
            slot = &k.answers.emplace_back();
        } else {
            // Slots are reused in the order they were filled: a fifth root takes slot 0, the next
            // new one slot 1.
            slot = &k.answers[k.nextAnswer];
            k.nextAnswer = (k.nextAnswer + 1) % kAnswers;
        }
    }
    slot->root = &root;
    slot->version = treeVersion;
    slot->found.clear();

    // The members a walk from root finds, each with its place in the walk: the child index
    // (plus one) of every object from below root down to its own, then 0 and the
    // component's index on its object. Comparing places as words puts an object's
    // components before its children's, and siblings in order.
    keys_.clear();
    items_.clear();
    const bool rootShown = root.activeInHierarchy();
    for (Component* c : k.members) {
        // An inactive root gets an empty answer, which is cached like any other.
        if (!rootShown) break;
        if (!c->alive()) continue;
        const GameObject* g = c->gameObject();
        if (!g || !g->activeInHierarchy()) continue;
        const size_t at = keys_.size();
        const GameObject* up = g;
        while (up && up != &root) {
            const GameObject* parent = up->parent();
            if (parent) {
                const auto& siblings = parent->transform().children();
                keys_.push_back(static_cast<uint32_t>(
                    std::find(siblings.begin(), siblings.end(), &up->transform()) - siblings.begin() + 1));
            }
            up = parent;
        }
        // The climb ran out of parents without meeting root, so the member lies elsewhere and its
        // partial key is dropped.
        if (up != &root) {
            keys_.resize(at);
            continue;
        }
        // The climb wrote the deepest index first. For the first child of root's third child it
        // pushed 1, 3; reversed and completed for component 2 the key is 3, 1, 0, 2.
        std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(at), keys_.end());
        keys_.push_back(0);
        const auto& comps = g->components();
        keys_.push_back(static_cast<uint32_t>(
            std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }) - comps.begin()));
        // Holds an offset, since keys_ may reallocate while later members are added.
        items_.push_back({at, keys_.size() - at, c});
    }
    std::sort(items_.begin(), items_.end(), [this](const Item& l, const Item& r) {
        return std::lexicographical_compare(keys_.begin() + static_cast<std::ptrdiff_t>(l.at),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(l.at + l.len),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(r.at),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(r.at + r.len));
    });
    for (const Item& i : items_) slot->found.push_back(k.cast(casts, i.c));
    return slot->found;
}

}  // namespace engine
