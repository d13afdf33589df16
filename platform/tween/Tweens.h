#pragma once
// The tween manager of the current world: advances every running tween in the Host's
// Tweens phase (after the UI timers), each by the game delta or, when it ignores the
// time scale, by the real delta. Tweens made during a pass first advance in the next.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Host.h"
#include "platform/tween/Tween.h"

namespace tween {

class Tweens : public engine::Service {
public:
    Tweens();
    ~Tweens() override;
    static Tweens& inst();

    void add(const TweenPtr& t);
    void update(float gameDelta, float realDelta);
    // Running (not killed, not nested) tweens, sequences included.
    size_t activeCount() const;

    // Room for this many tweens and sequences; a hint only.
    void setCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweenCap_; }
    int sequenceCapacity() const { return sequenceCap_; }

    bool isTweening(const void* target) const;
    // Kills the tweens of a target (nested ones too); returns how many.
    int kill(const void* target, bool complete = false);
    int killAll(bool complete = false);

private:
    friend class Tween;
    friend class Sequence;
    // The target index: each target names the running root tweens that have (or had) it
    // somewhere in their tree; the queries check each named root. A tween added is indexed
    // (with its whole tree) when the index is next read or at the end of the pass: most
    // tweens go into a sequence as soon as they are made, and a nested tween is never a
    // root that a query looks at, so it is never indexed on its own.
    void indexAdded();
    void index(Tween& root, const void* key);
    void indexTree(Tween& root, const Tween& sub);
    void unindex(Tween& root);
    void compact();
    std::vector<TweenPtr> snapshot() const;
    std::vector<TweenPtr> active_;
    std::vector<TweenPtr> pending_;
    using Roots = std::vector<Tween*, blocks::Allocator<Tween*>>;
    std::unordered_map<const void*, Roots, std::hash<const void*>, std::equal_to<const void*>,
                       blocks::Allocator<std::pair<const void* const, Roots>>>
        byTarget_;
    std::vector<const void*> scratchKeys_;  // indexTree's, reused
    std::vector<Tween*> added_;             // not indexed yet; held by active_ or pending_
    size_t emptyKeys_ = 0;                  // entries of byTarget_ with no root left
    static constexpr size_t kKeptEmptyKeys = 1024;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    int hook_ = 0;
    int tweenCap_ = 0, sequenceCap_ = 0;
};

// Shortcuts on the current world's manager.
inline bool isTweening(const void* target) { return Tweens::inst().isTweening(target); }
inline int kill(const void* target, bool complete = false) { return Tweens::inst().kill(target, complete); }
inline void setCapacity(int tweens, int sequences) { Tweens::inst().setCapacity(tweens, sequences); }

}  // namespace tween
