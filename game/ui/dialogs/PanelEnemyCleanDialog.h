#pragma once
// The enemy-cleared celebration ("怪物全清界面"), opened through the Director's panel queue
// without context: sound "10303" and the ribbon for 2 s; then the level badge pops in with
// the previous level number, switches to the current one with a pulse, and 1 s later
// "MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED" is queued and the dialog closes.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Graph.h"
#include "platform/ui/TextField.h"

class PanelEnemyCleanDialog : public PanelBase {
public:
    static constexpr const char* RIBBON = "Assets/Art/effect/prefab/943_caidai.prefab";
    static constexpr float RIBBON_TIME = 2;

    PanelEnemyCleanDialog() { panelLayer = PANEL_LAYER::FUNCTION; }
    std::string getSourceName() override { return "ui://main/PanelEnemyCleanDialog"; }
    std::string PANEL_NAME() const override { return "怪物全清界面"; }
    void onLoaded() override;

    engine::Ref<ui::Graph> graphEffect;
    engine::Ref<ui::Component> componentLv;
    engine::Ref<ui::TextField> labelLevelCount;

    EXPORT_NODES(PanelEnemyCleanDialog, EXPORT_NODE(cc, graphEffect), EXPORT_NODE(cc, componentLv),
                 EXPORT_NODE(cc, labelLevelCount))

private:
    void showLevel();
    void pulseLevel();
    void finish();
};
