/*
 * Builds each effect from small from-to tweens chained in one sequence, with a plain setter
 * function deciding whether scale, rotation or alpha is driven. The looping and pulse starters
 * share one order: killEntry on their table, the usable test, the steps, an optional endless loop,
 * then store. The kill comes before the test so that even a call with a null node clears out
 * entries of disposed ones. mergeBoughtOneEffect stands apart: it touches no table and moves the
 * node along a curve through flightControlPoint.
 */
#include "game/state/mgrEffect.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "framework/core/Tools.h"
#include "framework/helpers/ToolsUI.h"
#include "platform/tween/Values.h"

namespace {

using tween::Ease;
using Setter = void (*)(ui::Node*, float);

// Neighbouring steps in a list must meet, each from equal to the previous to, or the property
// jumps between them.
struct Step {
    float from;
    float to;
};

constexpr float kShineScale = 1.3f;
constexpr float kShineStep = 0.4f;
constexpr float kShineGap = 0.3f;
constexpr float kRotateAngle = 5;
constexpr float kRotateStep = 0.05f;
constexpr float kRotateGap = 1;
constexpr float kOnceStep = 0.2f;
constexpr float kBadgeScaleStep = 0.2f;
constexpr float kAlphaLow = 0.2f;
constexpr float kFlightRadiusRate = 0.8f;
constexpr int kFlightPathCount = 10;

void setUniformScale(ui::Node* n, float v) { n->setScale(v, v); }
void setRotation(ui::Node* n, float v) { n->setRotation(v); }
void setAlpha(ui::Node* n, float v) { n->setAlpha(v); }

// One step of an effect: from its own fixed start value to its end value.
tween::TweenPtr step(ui::Node* node, Setter set, Step s, float duration, Ease ease) {
    // The tween outlives this call, so it holds a Ref and looks the node up on each update; once
    // the node is gone the update does nothing.
    engine::Ref<ui::Node> ref(node);
    auto t = tween::value(s.from, s.to, duration, [ref, set](float v) {
        if (ui::Node* n = ref.get()) set(n, v);
    });
    t->setEase(ease).setTarget(node);
    return t;
}

void appendSteps(tween::Sequence& seq, ui::Node* node, Setter set, std::initializer_list<Step> steps, float duration,
                 Ease ease) {
    for (const Step& s : steps) seq.append(step(node, set, s, duration, ease));
}

// Rotation 0 -> 5 -> 0 -> -5 -> 0, twice, linear.
void appendWiggle(tween::Sequence& seq, ui::Node* node) {
    // Eight steps of 0.05 s make 0.4 s, ending at rotation 0 where the next round begins.
    for (int i = 0; i < 2; ++i)
        appendSteps(seq, node, setRotation,
                    {{0, kRotateAngle}, {kRotateAngle, 0}, {0, -kRotateAngle}, {-kRotateAngle, 0}}, kRotateStep,
                    Ease::Linear);
}

void loopForever(tween::Sequence& seq, float gap) {
    // Appended before the loop is set, so the pause belongs to every round: rotateKevNode repeats
    // every 0.4 + 1 = 1.4 s.
    seq.appendInterval(gap);
    seq.setLoops(-1);
}

}  // namespace

const engine::FieldList& mgrEffect::SaveInfo::fieldList() {
    static const engine::FieldList f{};
    return f;
}

void mgrEffect::resetStatics() {
    shineKevNodeDict.clear();
    shineKevNodeAlphaDict.clear();
}

// ---- tables ----

void mgrEffect::prune(EffectTable& table) {
    // Scans the whole table, because nobody passes in a disposed node again to have its entry
    // removed.
    std::erase_if(table, [](const auto& kv) { return !kv.second.node; });
}

void mgrEffect::killEntry(EffectTable& table, ui::Node* gpNode) {
    prune(table);
    if (!gpNode) return;
    auto it = table.find(gpNode->id());
    if (it == table.end()) return;
    // Passing false stops the sequence where it is instead of jumping to its end values.
    if (it->second.seq) it->second.seq->kill(false);
    table.erase(it);
}

void mgrEffect::store(EffectTable& table, ui::Node* gpNode, const tween::SequencePtr& seq) {
    // Overwrites without stopping anything, so killEntry must have run on the same table first, or
    // two sequences would drive one node.
    table[gpNode->id()] = Entry{engine::Ref<ui::Node>(gpNode), seq};
}

tween::SequencePtr mgrEffect::newSequence(ui::Node* gpNode) {
    auto seq = tween::sequence();
    seq->setTarget(gpNode);
    return seq;
}

static bool usable(const ui::Node* n) { return n && !n->isDisposed(); }

// ---- the effect family ----

void mgrEffect::shineKevNode(ui::Node* gpNode, bool bOnce, std::function<void()> onceCallback) {
    killEntry(shineKevNodeDict, gpNode);
    if (!usable(gpNode)) return;
    auto seq = newSequence(gpNode);
    appendSteps(*seq, gpNode, setUniformScale, {{1, kShineScale}, {kShineScale, 1}, {1, kShineScale}, {kShineScale, 1}},
                kShineStep, tween::kDefaultEase);
    // Without an entry, a one-time shine cannot be ended by stopShineKevNode and
    // containKevNodeEffect does not report it.
    if (bOnce) {
        if (onceCallback) seq->appendCallback(std::move(onceCallback));
        return;
    }
    // A round takes 4 x 0.4 + 0.3 = 1.9 s.
    loopForever(*seq, kShineGap);
    store(shineKevNodeDict, gpNode, seq);
}

void mgrEffect::stopShineKevNode(ui::Node* gpNode) { killEntry(shineKevNodeDict, gpNode); }

void mgrEffect::rotateKevNode(ui::Node* gpNode, bool bOnce) {
    killEntry(shineKevNodeDict, gpNode);
    if (!usable(gpNode)) return;
    auto seq = newSequence(gpNode);
    appendWiggle(*seq, gpNode);
    if (!bOnce) loopForever(*seq, kRotateGap);
    store(shineKevNodeDict, gpNode, seq);
}

void mgrEffect::shineKevNodeOnce(ui::Node* gpNode, float offsetScale) {
    killEntry(shineKevNodeDict, gpNode);
    if (!usable(gpNode)) return;
    auto seq = newSequence(gpNode);
    // An offset of 0.2 pulses between 1 and 1.2 for 0.8 s in all; a negative offset shrinks the
    // node first.
    float peak = 1 + offsetScale;
    appendSteps(*seq, gpNode, setUniformScale, {{1, peak}, {peak, 1}, {1, peak}, {peak, 1}}, kOnceStep,
                tween::kDefaultEase);
    store(shineKevNodeDict, gpNode, seq);
}

void mgrEffect::badgeEffectKevNode(ui::Node* gpNode, float perLoopGap, bool bDisableLoop) {
    killEntry(shineKevNodeDict, gpNode);
    if (!usable(gpNode)) return;
    auto seq = newSequence(gpNode);
    appendWiggle(*seq, gpNode);
    // These three steps add 0.6 s to the 0.4 s wiggle and bring the scale back to 1, so a loop
    // restarts without a jump.
    seq->append(step(gpNode, setUniformScale, {1, 0.8f}, kBadgeScaleStep, Ease::Linear));
    seq->append(step(gpNode, setUniformScale, {0.8f, 1.2f}, kBadgeScaleStep, tween::kDefaultEase));
    seq->append(step(gpNode, setUniformScale, {1.2f, 1}, kBadgeScaleStep, tween::kDefaultEase));
    if (!bDisableLoop) loopForever(*seq, perLoopGap);
    store(shineKevNodeDict, gpNode, seq);
}

void mgrEffect::shineKevNodeAlpha(ui::Node* gpNode) {
    killEntry(shineKevNodeAlphaDict, gpNode);
    if (!usable(gpNode)) return;
    auto seq = newSequence(gpNode);
    // Starts and ends at the low alpha, so the node dims at once and the pause between rounds is
    // spent dim.
    appendSteps(*seq, gpNode, setAlpha, {{kAlphaLow, 1}, {1, kAlphaLow}, {kAlphaLow, 1}, {1, kAlphaLow}}, kShineStep,
                tween::kDefaultEase);
    loopForever(*seq, kShineGap);
    store(shineKevNodeAlphaDict, gpNode, seq);
}

void mgrEffect::stopShineKevNodeAlpha(ui::Node* gpNode) { killEntry(shineKevNodeAlphaDict, gpNode); }

bool mgrEffect::containKevNodeEffect(ui::Node* gpNode) {
    // Pruning first keeps a disposed node's entry from being counted.
    prune(shineKevNodeDict);
    return gpNode && shineKevNodeDict.count(gpNode->id()) != 0;
}

// ---- curved flight ----

engine::Vector2 mgrEffect::flightControlPoint(engine::Vector2 fromPos, engine::Vector2 toPos, int32_t c, int32_t d) {
    engine::Vector2 delta = toPos - fromPos;
    float distance = delta.magnitude();
    float angle = 0;
    engine::Vector2 dir{0, 0};
    // Equal points would give no direction to normalize; dir stays zero and the radius is then
    // practically 0.
    if (distance > 1e-5f) {
        dir = delta.normalized();
        // Unsigned angle between (0, -1) and dir.
        float cosA = std::clamp(engine::Vector2::dot({0, -1}, dir), -1.0f, 1.0f);
        angle = static_cast<float>(std::acos(static_cast<double>(cosA)) * 180.0 / M_PI);
    }
    // acos yields 0 to 180 without a side, so the sign of x supplies it, and s - 90 is then the
    // heading measured from the x axis. Flying from (0,0) to (100,0) gives angle 90 and heading 0;
    // with c = 20, d = 80 asks for the point at radius 80 and angle 20, d = 50 for angle -20.
    float s = dir.x < 0 ? -angle : angle;
    float k = d <= 50 ? static_cast<float>(-c) : static_cast<float>(c);
    return Tools::getCircleBorderPosPoint(fromPos, kFlightRadiusRate * distance, s - 90 + k);
}

void mgrEffect::mergeBoughtOneEffect(ui::Node* gpNode, engine::Vector2 fromPos, engine::Vector2 toPos, float dur,
                                     std::function<void()> callback) {
    if (!usable(gpNode)) return;
    // Puts the node at the start at once, before the path makes its first update.
    gpNode->setPosition(fromPos.x, fromPos.y);
    int32_t c = Tools::random(20, 30);
    int32_t d = Tools::random(100);
    engine::Vector2 ctrl = flightControlPoint(fromPos, toPos, c, d);
    engine::Ref<ui::Node> ref(gpNode);
    auto path = ToolsUI::createBezier(
        dur, {fromPos.x, fromPos.y, 0}, {ctrl.x, ctrl.y, 0}, {toPos.x, toPos.y, 0},
        [ref](engine::Vector3 p) {
            if (ui::Node* n = ref.get()) n->setPosition(p.x, p.y);
        },
        kFlightPathCount);
    path->setEase(Ease::Linear).setTarget(gpNode);
    auto seq = newSequence(gpNode);
    seq->append(path);
    if (callback) seq->appendCallback(std::move(callback));
}
