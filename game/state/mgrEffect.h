#pragma once
// Looping attention effects on UI nodes, each one tween sequence on the node's scale,
// rotation or alpha, and a curved flight of a node between two points.
//
// Two tables remember the running sequence per node, keyed by the node's id: the scale
// and rotation effects (shine, rotate, once-pulse, badge) share one, so a node carries at
// most one of them; the alpha pulse has its own. Every start first kills (without
// completing) the node's entry in its table; a stop kills and forgets it and leaves the
// node at the values reached. Every step tweens from the fixed start value of its table
// row, never from the node's current state. The sequences run on scaled game time and
// end quietly when their node is disposed; an entry whose node is gone is dropped at the
// next call, so no table keeps a disposed node.
//
// A component implementing IEventListener, as the manager pattern has it, but nothing
// attaches it; only the static operations are used.
#include <functional>
#include <string>
#include <unordered_map>

#include "game/state/ManagerBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"

class mgrEffect : public ManagerBase<mgrEffect> {
public:
    static constexpr const char* RECORD_KEY = "mgrEffect";

    struct SaveInfo {
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    struct Entry {
        engine::Ref<ui::Node> node;
        tween::SequencePtr seq;
    };
    using EffectTable = std::unordered_map<std::string, Entry>;
    static inline EffectTable shineKevNodeDict;
    static inline EffectTable shineKevNodeAlphaDict;

    // Scale 1 -> 1.3 -> 1, twice, 0.4 s a step. bOnce: onceCallback, then the end (not
    // stored); else a 0.3 s pause and endless loops.
    static void shineKevNode(ui::Node* gpNode, bool bOnce = false, std::function<void()> onceCallback = {});
    static void stopShineKevNode(ui::Node* gpNode);
    // Rotation 0 -> 5 -> 0 -> -5 -> 0, twice, 0.05 s a step, linear; unless bOnce a 1 s
    // pause and endless loops. Stored in both forms.
    static void rotateKevNode(ui::Node* gpNode, bool bOnce = false);
    static void stopRotateKevNode(ui::Node* gpNode) { stopShineKevNode(gpNode); }
    // Scale 1 -> 1 + offsetScale -> 1, twice, 0.2 s a step; stored, ends.
    static void shineKevNodeOnce(ui::Node* gpNode, float offsetScale);
    // The rotation wiggle, then scale 1 -> 0.8 (linear) -> 1.2 -> 1, 0.2 s each; unless
    // bDisableLoop a pause of perLoopGap and endless loops.
    static void badgeEffectKevNode(ui::Node* gpNode, float perLoopGap, bool bDisableLoop = false);
    // Alpha 0.2 -> 1 -> 0.2, twice, 0.4 s a step, a 0.3 s pause, endless loops.
    static void shineKevNodeAlpha(ui::Node* gpNode);
    static void stopShineKevNodeAlpha(ui::Node* gpNode);
    // The node has an entry in the scale and rotation table (also a finished one-off).
    static bool containKevNodeEffect(ui::Node* gpNode);
    // Flies the node from fromPos to toPos over dur seconds along a quadratic curve that
    // bends 20 to 30 degrees to a random side of the straight line; then callback. Not
    // stored, not stoppable here.
    static void mergeBoughtOneEffect(ui::Node* gpNode, engine::Vector2 fromPos, engine::Vector2 toPos, float dur,
                                     std::function<void()> callback = {});

    // The curve's control point for a direction, the side draw c (20..30) and the coin d
    // (1..100; <= 50 bends by -c).
    static engine::Vector2 flightControlPoint(engine::Vector2 fromPos, engine::Vector2 toPos, int32_t c, int32_t d);

    static void resetStatics();

    bool isListenerValid() override { return alive(); }

private:
    // Drops the entries of disposed nodes, then kills and removes the node's entry.
    static void killEntry(EffectTable& table, ui::Node* gpNode);
    static void store(EffectTable& table, ui::Node* gpNode, const tween::SequencePtr& seq);
    static void prune(EffectTable& table);
    static tween::SequencePtr newSequence(ui::Node* gpNode);
};

inline mgrEffect::SaveInfo mgrEffect::currSaveInfo;
