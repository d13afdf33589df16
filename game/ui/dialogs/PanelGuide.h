#pragma once
// The tutorial overlay ("引导界面"), opened by the guide manager with a PanelGuideContext
// and closed by it when the step ends. Every frame it fits a highlight frame
// (graphShow), a hit area (graphClick), four touch blockers around the target and a
// pointing hand (with a drag path: moving along it) to the target's current rectangle;
// the dimming mask shows for the mask types 0 and 1 while the target exists. The tip
// bubble pops in (on real time, so it also plays over pausing dialogs) at its fractions
// of the overlay. Any tap on the overlay sends the guide message "clickGuideMask".
// Without a PanelGuideContext the overlay fits nothing, hides its tip and starts no hand.
#include <cstdint>
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelGuideContext.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextField.h"

class PanelGuide : public PanelBase {
public:
    static constexpr const char* CLICK_MSG = "clickGuideMask";
    static constexpr const char* HAND_EFFECT = "Assets/Art/effect/prefab/fx_ui_dianji.prefab";
    static constexpr const char* DRAG_HAND_EFFECT = "Assets/Artist/Prefab/ui/fx_ui_loop_finger01.prefab";
    static constexpr float TIP_POP_TIME = 0.3f;
    static constexpr float DRAG_STEP_TIME = 1.0f;
    static constexpr float MIN_TARGET_SCALE = 0.01f;

    PanelGuide();
    std::string getSourceName() override { return "ui://PanelGuide/PanelGuide"; }
    std::string PANEL_NAME() const override { return "引导界面"; }
    void onLoaded() override;
    void onUpdate() override;
    void dispose() override;

    // Fits the overlay to the target; a missing node or target skips its step.
    void refresh();

    // Bound to no node.
    void on_click_graphMask();
    void on_click_graphClick();
    void on_click_graphShow();
    void on_click_graphHand();
    void on_click_labelContent();

    std::optional<PanelGuideContext> ctx;
    tween::TweenPtr tween;
    tween::TweenPtr dragSequence;

    engine::Ref<ui::Component> touchTop;
    engine::Ref<ui::Component> touchBottom;
    engine::Ref<ui::Component> touchLeft;
    engine::Ref<ui::Component> touchRight;
    engine::Ref<ui::Component> comGuideTip;
    engine::Ref<ui::TextField> labelContent;
    engine::Ref<ui::Graph> graphMask;
    engine::Ref<ui::Graph> graphClick;
    engine::Ref<ui::Graph> graphShow;
    engine::Ref<ui::Graph> graphHand;

    EXPORT_NODES(PanelGuide, EXPORT_NODE(CC, touchTop), EXPORT_NODE(CC, touchBottom), EXPORT_NODE(CC, touchLeft),
                 EXPORT_NODE(CC, touchRight), EXPORT_NODE(CC, comGuideTip), EXPORT_NODE(CC, labelContent),
                 EXPORT_NODE(CC, graphMask), EXPORT_NODE(CC, graphClick), EXPORT_NODE(CC, graphShow),
                 EXPORT_NODE(CC, graphHand))

private:
    void tryShowTip();
    void tryShowGuideHand();
    bool hasDragTargets() const;
    // Positions in the overlay root's space.
    engine::Vector2 toRoot(const ui::Node& n, engine::Vector2 local) const;
    engine::Vector2 centreOf(const ui::Node& n) const;
};
