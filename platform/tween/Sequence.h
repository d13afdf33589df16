#pragma once
// A sequence: tweens, intervals and callbacks placed on one timeline. Nested tweens are
// driven by the sequence (they leave the manager); each takes its start values when the
// sequence first reaches it. At one time position, entries run in the order added.
// Restart loops rewind the nested tweens (start values back, in reverse order); yoyo
// loops play the timeline backwards on odd passes.
#include <vector>

#include "platform/tween/Tween.h"

namespace tween {

class Sequence : public Tween {
public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }

    // At the end of the timeline.
    Sequence& append(TweenPtr t);
    // At the start time of the last entry added.
    Sequence& join(TweenPtr t);
    Sequence& insert(float at, TweenPtr t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(Callback fn);
    Sequence& insertCallback(float at, Callback fn);

    size_t size() const { return items_.size(); }
    bool involves(const void* key) const override;
    void collectTargets(std::vector<const void*>& out) const override;
    // Kills the nested tweens of a target; returns how many.
    int killNested(const void* key, bool complete);

protected:
    void evaluate(double local, bool backward, bool wrapped) override;
    void reset() override;

private:
    // What a step reads first; the callback last.
    struct Item {
        TweenPtr tween;  // null for a callback
        double start = 0;
        double lastLocal = -1;
        int order = 0;
        Callback call;
    };
    void place(Item item);
    void step(double from, double to);
    void rewindChildren();

    std::vector<Item, blocks::Allocator<Item>> items_;
    double lastStart_ = 0;
    double lastLocal_ = 0;
    bool lastBackward_ = false;
    bool zeroDone_ = false;
    int nextOrder_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

// A new sequence, started (empty until entries are added in the same frame).
SequencePtr sequence();

}  // namespace tween
