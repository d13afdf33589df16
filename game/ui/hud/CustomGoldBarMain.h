#pragma once
// The coin bar (item "2") of the HUD's title bar; its hop, pulses and roll run on real
// time. "MSG_BAMBOO_MAPNO_CHANGED" refreshes it too.
#include "game/ui/hud/CurrencyBarMain.h"

class CustomGoldBarMain : public CurrencyBarMain {
public:
    std::string getSourceName() override { return "ui://base/CustomGoldBarMain"; }
    void onCreate() override;
    void onMsgBambooMapNoChanged() { fillData(-1); }
    // Only logs.
    void on_click_buttonAdd();

    EXPORT_NODES(CustomGoldBarMain, EXPORT_NODE(CC, nodeIcon), EXPORT_NODE(CC, labelCurrGold))

protected:
    const char* itemId() const override;
    bool realTime() const override { return true; }
    std::string amountText(int64_t value) const override;
};
