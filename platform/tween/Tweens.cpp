#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/engine/Host.h"
#include "platform/engine/Time.h"
#include "platform/tween/Sequence.h"

namespace tween {
namespace {
// The manager inst() found last and the host it belongs to: a host keeps its services
// until it goes away, and the manager clears this when it goes with it.
Tweens* g_last = nullptr;
const engine::Host* g_lastHost = nullptr;
}  // namespace

Tweens::Tweens() {
    hook_ = engine::Host::current()->addHook(engine::Phase::Tweens, [this] {
        update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
}

Tweens::~Tweens() {
    if (g_last == this) {
        g_last = nullptr;
        g_lastHost = nullptr;
    }
    if (auto* h = engine::Host::current()) h->removeHook(hook_);
    for (auto* v : {&active_, &pending_})
        for (auto& t : *v) {
            t->owner_ = nullptr;
            t->indexKeys_.clear();
            t->indexPending_ = false;
        }
}

Tweens& Tweens::inst() {
    engine::Host* h = engine::Host::current();
    if (g_last && g_lastHost == h) return *g_last;
    Tweens& t = h->service<Tweens>();
    g_last = &t;
    g_lastHost = h;
    return t;
}

void Tweens::add(const TweenPtr& t) {
    if (!t) return;
    const bool arrived = t->owner_ != this;
    if (arrived) {
        t->owner_ = this;
        t->order_ = nextOrder_++;
    }
    if (!t->indexPending_ || arrived) {
        t->indexPending_ = true;
        added_.push_back(t.get());
    }
    (updating_ ? pending_ : active_).push_back(t);
}

void Tweens::indexAdded() {
    // Killed and nested tweens are passed over by every query: they need no entry.
    for (Tween* t : added_) {
        t->indexPending_ = false;
        if (!t->killed_ && !t->parent_) indexTree(*t, *t);
    }
    added_.clear();
}

void Tweens::index(Tween& root, const void* key) {
    if (!key) return;
    for (auto* k : root.indexKeys_)
        if (k == key) return;
    root.indexKeys_.push_back(key);
    auto [it, made] = byTarget_.try_emplace(key);
    if (!made && it->second.empty()) --emptyKeys_;
    it->second.push_back(&root);
}

void Tweens::indexTree(Tween& root, const Tween& sub) {
    // Reused: collecting and indexing run no callbacks, so this does not nest.
    scratchKeys_.clear();
    sub.collectTargets(scratchKeys_);
    for (auto* k : scratchKeys_) index(root, k);
}

void Tweens::unindex(Tween& root) {
    for (auto* key : root.indexKeys_) {
        auto it = byTarget_.find(key);
        if (it == byTarget_.end()) continue;
        if (std::erase(it->second, &root) > 0 && it->second.empty()) ++emptyKeys_;
    }
    root.indexKeys_.clear();
    // A target left with no tween keeps its entry for the next flight it gets; the entries
    // are swept when the empty ones far outnumber those in use.
    if (emptyKeys_ > kKeptEmptyKeys + 2 * (byTarget_.size() - emptyKeys_)) {
        std::erase_if(byTarget_, [](const auto& entry) { return entry.second.empty(); });
        emptyKeys_ = 0;
    }
}

void Tweens::update(float gameDelta, float realDelta) {
    updating_ = true;
    // Index loop: a callback may kill or make tweens (new ones wait in pending_).
    // The list holds each tween for the whole pass (nothing leaves it before compact()).
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i].get();
        t->advance(t->ignoresTimeScale() ? realDelta : gameDelta);
    }
    updating_ = false;
    compact();
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void Tweens::compact() {
    indexAdded();  // before any of them leaves the lists
    std::erase_if(active_, [this](const TweenPtr& t) {
        if (!t->killed_ && !t->parent_) return false;
        unindex(*t);
        t->owner_ = nullptr;
        return true;
    });
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto* v : {&active_, &pending_})
        for (auto& t : *v)
            if (!t->killed_ && !t->parent_) ++n;
    return n;
}

void Tweens::setCapacity(int tweens, int sequences) {
    tweenCap_ = tweens;
    sequenceCap_ = sequences;
    active_.reserve(static_cast<size_t>(std::max(0, tweens + sequences)));
}

bool Tweens::isTweening(const void* target) const {
    if (!target) return false;
    if (!added_.empty()) const_cast<Tweens*>(this)->indexAdded();  // the index is no visible state
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return false;
    for (const Tween* t : it->second)
        if (!t->parent_ && t->isPlaying() && t->targetAlive() && t->involves(target)) return true;
    return false;
}

int Tweens::kill(const void* target, bool complete) {
    if (!target) return 0;
    if (!added_.empty()) indexAdded();
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    // Snapshot in the order of registration: completing a tween runs callbacks that may
    // make or kill tweens.
    std::vector<TweenPtr> roots;
    roots.reserve(it->second.size());
    for (Tween* t : it->second) roots.push_back(t->shared_from_this());
    std::sort(roots.begin(), roots.end(), [](const TweenPtr& a, const TweenPtr& b) { return a->order_ < b->order_; });
    int n = 0;
    for (auto& t : roots) {
        if (t->killed_ || t->parent_) continue;
        if (t->target() == target) {
            t->kill(complete);
            ++n;
        } else if (auto* s = dynamic_cast<Sequence*>(t.get())) {
            n += s->killNested(target, complete);
        }
    }
    return n;
}

int Tweens::killAll(bool complete) {
    int n = 0;
    for (auto& t : snapshot())
        if (!t->killed_ && !t->parent_) {
            t->kill(complete);
            ++n;
        }
    return n;
}

std::vector<TweenPtr> Tweens::snapshot() const {
    std::vector<TweenPtr> all;
    all.reserve(active_.size() + pending_.size());
    all.insert(all.end(), active_.begin(), active_.end());
    all.insert(all.end(), pending_.begin(), pending_.end());
    return all;
}

}  // namespace tween
