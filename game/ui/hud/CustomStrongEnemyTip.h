#pragma once
// The HUD's strong-enemy banner ("ui://main/CustomStrongEnemyTip", node
// "cc_customStrongEnemyTip"). play() runs its transition "in" and, 800 ms of game time
// later, queues "MSG_STRONG_ENEMY_TIP_COMPLETED" (the fight area answers by visiting its
// enemy and then "MSG_STRONG_ENEMY_TIP_FINISH", on which the HUD hides the banner).
#include <cstdint>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"

class CustomStrongEnemyTip : public CustomComponent {
public:
    static constexpr int64_t COMPLETED_DELAY_MS = 800;

    std::string getSourceName() override { return "ui://main/CustomStrongEnemyTip"; }
    void onCreate() override;
    void play();

    EXPORT_NODES(CustomStrongEnemyTip)
};
