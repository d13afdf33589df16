/*
 * Places tweens and callbacks on one timeline and plays them by moving from one local time to
 * another. The adding methods choose a start time and hand the entry to place(), which keeps the
 * list sorted and the duration up to date. When the sequence is advanced, evaluate() finishes a
 * pass that has just ended, then step() visits the entries between the old and new time and drives
 * the nested tweens directly.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/tween/Tweens.h"

namespace tween {

SequencePtr sequence() { return start(blocks::makeShared<Sequence>()); }

// Takes the nested tween over: once parent_ is set, the tween's own advance() returns at once and
// the sequence moves it.
void Sequence::place(Item item) {
    item.order = nextOrder_++;
    double length = 0;
    if (item.tween) {
        Tween& t = *item.tween;
        if (t.parent_ && t.parent_ != this) engine::Log::warning("tween: moved from another sequence");
        t.parent_ = this;
        // An endless tween has an infinite full duration, which would push the end of the timeline
        // to infinity.
        if (t.loops_ < 0) {
            engine::Log::warning("tween: endless loops inside a sequence play once");
            t.loops_ = 1;
        }
        length = t.fullDuration();
        Tween& r = root();
        // If the root is already indexed, the new child's targets are added now; if it is still
        // pending, its whole tree is indexed later.
        if (r.owner_ && !r.indexPending_) r.owner_->indexTree(r, t);
    }
    lastStart_ = item.start;
    // The end only moves out. After appending 2 s and 1 s the duration is 3; joining 0.5 s starts
    // at 2, ends at 2.5 and leaves it at 3.
    duration_ = static_cast<float>(std::max<double>(duration_, item.start + length));
    if (items_.capacity() == 0) items_.reserve(4);  // a flight: a few tweens and a callback
    // Finds the first entry that starts later, so equal start times keep the order of adding.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

Sequence& Sequence::append(TweenPtr t) {
    if (!t || t.get() == this) return *this;
    Item i;
    i.tween = std::move(t);
    i.start = duration_;
    place(std::move(i));
    return *this;
}

Sequence& Sequence::join(TweenPtr t) {
    if (!t || t.get() == this) return *this;
    Item i;
    i.tween = std::move(t);
    i.start = lastStart_;
    place(std::move(i));
    return *this;
}

Sequence& Sequence::insert(float at, TweenPtr t) {
    if (!t || t.get() == this) return *this;
    Item i;
    i.tween = std::move(t);
    i.start = at < 0 ? 0 : at;
    place(std::move(i));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // A join right after an interval starts together with the gap, not after it.
    lastStart_ = duration_;
    duration_ += seconds < 0 ? 0 : seconds;
    return *this;
}

Sequence& Sequence::appendCallback(Callback fn) {
    Item i;
    i.call = std::move(fn);
    i.start = duration_;
    place(std::move(i));
    return *this;
}

Sequence& Sequence::insertCallback(float at, Callback fn) {
    Item i;
    i.call = std::move(fn);
    i.start = at < 0 ? 0 : at;
    place(std::move(i));
    return *this;
}

bool Sequence::involves(const void* key) const {
    if (Tween::involves(key)) return true;
    for (auto& i : items_)
        if (i.tween && !i.tween->killed_ && !i.tween->completed_ && i.tween->involves(key)) return true;
    return false;
}

void Sequence::collectTargets(std::vector<const void*>& out) const {
    Tween::collectTargets(out);
    for (auto& i : items_)
        if (i.tween) i.tween->collectTargets(out);
}

// A nested sequence that is itself aimed at the key is killed whole and counts as one; otherwise
// its own entries are searched.
int Sequence::killNested(const void* key, bool complete) {
    int n = 0;
    for (auto& i : items_) {
        if (!i.tween || i.tween->killed_) continue;
        if (i.tween->target() == key) {
            i.tween->kill(complete);
            ++n;
        } else if (auto* s = dynamic_cast<Sequence*>(i.tween.get())) {
            n += s->killNested(key, complete);
        }
    }
    return n;
}

void Sequence::step(double from, double to) {
    bool forward = to >= from;
    auto visit = [&](Item& i) __attribute__((always_inline)) {
        if (killed_) return;
        if (!i.tween) {
            // The old time is excluded and the new one included, so a callback at 1.0 fires on 0.9
            // to 1.0 but not again on 1.0 to 1.1. A callback at 0 has no earlier time to come
            // from, so zeroDone_ lets it fire once.
            bool hit = forward ? ((from < i.start || (i.start == 0 && !zeroDone_)) && i.start <= to)
                               : (to <= i.start && i.start < from);
            if (hit) fire(i.call);
            return;
        }
        Tween& t = *i.tween;
        if (t.killed_) return;
        if (i.lastLocal < 0 && to < i.start) return;  // not reached yet
        double local = std::clamp(to - i.start, 0.0, t.fullDuration());
        // A finished tween stays at its full duration and is skipped here, so it does not
        // overwrite a later entry that writes the same property.
        if (local == i.lastLocal) return;
        i.lastLocal = local;
        // The entry holds it; goToHeld's own checks, done here once.
        if (!t.targetAlive()) {
            t.killQuietly();
            return;
        }
        t.goToClamped(local);
    };
    // Index loops: callbacks may add entries.
    if (forward) {
        for (size_t k = 0; k < items_.size(); ++k) visit(items_[k]);
    } else {
        for (size_t k = items_.size(); k-- > 0;)
            if (k < items_.size()) visit(items_[k]);
    }
    if (forward && to >= 0) zeroDone_ = true;
}

// Goes from last to first so that, where several tweens changed one property, the earliest start
// value is written last. started_ stays set, so the next pass reuses the start values already
// taken.
void Sequence::rewindChildren() {
    for (size_t k = items_.size(); k-- > 0;) {
        Item& i = items_[k];
        i.lastLocal = -1;
        if (!i.tween || i.tween->killed_) continue;
        Tween& t = *i.tween;
        if (t.started_) t.reset();
        t.pos_ = 0;
        t.loopIndex_ = -1;
        t.completed_ = false;
        t.completedLoops_ = 0;
    }
    zeroDone_ = false;
}

void Sequence::evaluate(double local, bool backward, bool wrapped) {
    // Plays the rest of the old pass first. With a duration of 2, going from 1.9 to 2.2 steps 1.9
    // to 2, then 0 to 0.2 after a rewind, or 2 back to 1.8 for yoyo.
    if (wrapped) {
        double passEnd = lastBackward_ ? 0.0 : static_cast<double>(duration_);
        step(lastLocal_, passEnd);
        // A callback in the finishing step may have killed the sequence.
        if (killed_) return;
        if (loopType_ == LoopType::Restart) {
            rewindChildren();
            lastLocal_ = 0;
        } else {
            lastLocal_ = passEnd;
        }
    }
    step(lastLocal_, local);
    lastLocal_ = local;
    lastBackward_ = backward;
}

void Sequence::reset() {
    rewindChildren();
    lastLocal_ = 0;
    lastBackward_ = false;
}

}  // namespace tween
