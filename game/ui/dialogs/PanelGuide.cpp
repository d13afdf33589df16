/*
 * Keeps a guide step's highlight, hit area, blockers and hand lined up with a node that belongs to
 * some other panel and may move. Loading copies the step into ctx, starts the tip and hand
 * animations once, and fits the overlay; each update then calls refresh again, which recomputes
 * the rectangle from scratch. The helpers share ctx and treat an absent one as nothing to show.
 * The two animations are kept in members because dispose has to stop them.
 */
#include "game/ui/dialogs/PanelGuide.h"
#include "framework/view/PanelRegistry.h"

#include <algorithm>
#include <cmath>

#include "framework/helpers/ToolsUI.h"
#include "game/state/mgrGuide.h"
#include "platform/engine/Log.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Root.h"

PanelGuide::PanelGuide() {
    bShowMask = false;
    bOpenAndCloseAnim = false;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelGuide::onLoaded() {
    // Cleared first, so a context of the wrong type leaves ctx empty instead of holding an earlier
    // step.
    ctx.reset();
    if (const auto* c = std::any_cast<PanelGuideContext>(&context))
        ctx = *c;
    else
        engine::Log::warning("PanelGuide: opened without a PanelGuideContext");
    tryShowTip();
    tryShowGuideHand();
    refresh();
    ToolsUI::registerTouch(resNode.get(), [](MavTouchEventContext& t) {
        if (t.bClick) mgrGuide::sendGuideMsg(CLICK_MSG);
    });
}

void PanelGuide::onUpdate() {
    PanelBase::onUpdate();
    if (ctx) refresh();
}

void PanelGuide::dispose() {
    // Both animations move nodes of this panel, so they are killed before the base class disposes;
    // the drag sequence loops without end and would not finish by itself.
    if (tween) {
        tween->kill();
        tween.reset();
    }
    if (dragSequence) {
        dragSequence->kill();
        dragSequence.reset();
    }
    PanelBase::dispose();
}

// An empty list counts as no drag path, the same as an absent one.
bool PanelGuide::hasDragTargets() const { return ctx && ctx->dragTargets && !ctx->dragTargets->empty(); }

// Goes through global coordinates because the target need not share a parent with the overlay;
// without a root the global point is returned unconverted.
engine::Vector2 PanelGuide::toRoot(const ui::Node& n, engine::Vector2 local) const {
    const ui::Component* root = resNode.get();
    const engine::Vector2 g = n.localToGlobal(local);
    return root ? root->globalToLocal(g) : g;
}

engine::Vector2 PanelGuide::centreOf(const ui::Node& n) const { return toRoot(n, {n.width() / 2, n.height() / 2}); }

void PanelGuide::tryShowTip() {
    ui::Component* tip = comGuideTip.get();
    if (!tip) return;
    if (!ctx || ctx->content.empty()) {
        tip->setVisible(false);
        return;
    }
    // The pop starts from scale 0, and BackOut overshoots 1 slightly before settling.
    tip->setScale(0);
    tween = tween::scale(tip, 1.0f, TIP_POP_TIME);
    tween->setEase(tween::Ease::BackOut).setIgnoreTimeScale(true);
    if (labelContent) labelContent->setText(ctx->content);
    tip->setVisible(true);
    const ui::Component* root = resNode.get();
    const float w = root ? root->width() : 0, h = root ? root->height() : 0;
    // A fraction of 0 or less means the middle: on a root 800 wide, 0.25 gives x 200 and 0 gives x
    // 400.
    const float fx = ctx->widget.x > 0 ? ctx->widget.x : 0.5f;
    const float fy = ctx->widget.y > 0 ? ctx->widget.y : 0.5f;
    tip->setPosition(fx * w, fy * h);
}

void PanelGuide::tryShowGuideHand() {
    ui::Graph* hand = graphHand.get();
    if (!ctx || !hand) return;
    ui::Node* target = ctx->target.get();
    if (!target || target->width() <= 0) return;
    if (!hasDragTargets()) {
        addEffect(HAND_EFFECT, hand, 0, 100);
        return;
    }
    addEffect(DRAG_HAND_EFFECT, hand, 0, 100);
    auto seq = tween::sequence();
    // Visits the drag nodes in list order, skipping null ones, and ends on the target. Two live
    // nodes make a cycle of three steps, 3 seconds in all. The centres are read once, while the
    // sequence is built.
    for (const auto& d : *ctx->dragTargets)
        if (const ui::Node* n = d.get()) seq->append(tween::move(hand, centreOf(*n), DRAG_STEP_TIME));
    seq->append(tween::move(hand, centreOf(*target), DRAG_STEP_TIME));
    seq->setLoops(-1, tween::LoopType::Restart).setIgnoreTimeScale(true);
    dragSequence = seq;
}

void PanelGuide::refresh() {
    if (!ctx) return;
    const auto mask = static_cast<E_GUIDE_MASK_TYPE>(ctx->maskType);
    // Tested by exclusion, so a number outside the enum also shows the mask.
    const bool masked = mask != E_GUIDE_MASK_TYPE::nomask_click && mask != E_GUIDE_MASK_TYPE::nomask_noclick;
    if (graphMask) graphMask->setVisible(masked);

    const ui::Node* target = ctx->target.get();
    // With no target there is nothing to fit, so the mask is hidden rather than left dimming the
    // screen.
    if (!target) {
        if (graphMask) graphMask->setVisible(false);
        return;
    }
    // A target shrunk to almost nothing, as at the start of a pop-in, has no useful rectangle; the
    // overlay keeps its last fit.
    if (std::fabs(target->scaleX()) <= MIN_TARGET_SCALE || std::fabs(target->scaleY()) <= MIN_TARGET_SCALE) return;

    float left, top, right, bottom;
    if (!hasDragTargets()) {
        // From the pivot point back to the corner.
        const engine::Vector2 a =
            toRoot(*target, {target->width() * target->pivotX(), target->height() * target->pivotY()});
        left = a.x - target->pivotX() * target->width();
        top = a.y - target->pivotY() * target->height();
    } else {
        const engine::Vector2 c = toRoot(*target, {0, 0});
        left = c.x;
        top = c.y;
    }
    right = left + target->width() * std::fabs(target->scaleX());
    bottom = top + target->height() * std::fabs(target->scaleY());
    if (hasDragTargets()) {
        // Widens the rectangle to cover the whole path: a target spanning x 100 to 200 and a drag
        // node at 350, 80 wide at scale 1, give 100 to 430.
        for (const auto& d : *ctx->dragTargets) {
            const ui::Node* n = d.get();
            if (!n) continue;
            const engine::Vector2 c = toRoot(*n, {0, 0});
            left = std::min(left, c.x);
            top = std::min(top, c.y);
            right = std::max(right, c.x + n->width() * n->scaleX());
            bottom = std::max(bottom, c.y + n->height() * n->scaleY());
        }
    }

    const float w = right - left, h = bottom - top;
    const engine::Vector2 centre{left + w / 2, top + h / 2};
    for (ui::Graph* g : {graphClick.get(), graphShow.get()}) {
        if (!g) continue;
        g->setSize(w, h);
        // Shifts the graph by the gap between its present centre and the wanted one, which works
        // for whatever pivot it has. At x 10 with its centre at 60 and 200 wanted, x becomes 150.
        // The new size is set first, as the centre is measured with it.
        const engine::Vector2 now = g->localToParent({w / 2, h / 2});
        g->setPosition(g->x() + centre.x - now.x, g->y() + centre.y - now.y);
    }
    if (ui::Graph* hand = graphHand.get()) {
        // The hand points two thirds of the way into the rectangle: left 300 and width 90 give x
        // 360.
        const float hx = left + 2 * w / 3, hy = top + 2 * h / 3;
        hand->setPosition(hx, hy);
        // Mirrored when less than one rectangle width remains to its right: on a root 750 wide
        // with w 90, beyond x 660.
        hand->setScaleX(hx > ui::Root::inst().width() - w ? -1.0f : 1.0f);
    }
    const ui::Component* root = resNode.get();
    const float rw = root ? root->width() : 0, rh = root ? root->height() : 0;
    // Each blocker takes one edge of the rectangle and the middle of the root on the other axis;
    // only positions change here, not sizes.
    if (touchTop) touchTop->setPosition(rw / 2, top);
    if (touchBottom) touchBottom->setPosition(rw / 2, bottom);
    if (touchLeft) touchLeft->setPosition(left, rh / 2);
    if (touchRight) touchRight->setPosition(right, rh / 2);
}

void PanelGuide::on_click_graphMask() { engine::Log::info("---> on_click_graphMask"); }
void PanelGuide::on_click_graphClick() { engine::Log::info("---> on_click_graphClick"); }
void PanelGuide::on_click_graphShow() { engine::Log::info("---> on_click_graphShow"); }
void PanelGuide::on_click_graphHand() { engine::Log::info("---> on_click_graphHand"); }
void PanelGuide::on_click_labelContent() { engine::Log::info("---> on_click_labelContent"); }

REGISTER_PANEL(PanelGuide);
