#pragma once
// The diamond bar (item "1") of the HUD's title bar; its hop, pulses and roll run on game
// time (they stand still while the time scale is 0).
#include "game/ui/hud/CurrencyBarMain.h"

class CustomDiamondBarMain : public CurrencyBarMain {
public:
    std::string getSourceName() override { return "ui://base/CustomDiamondBarMain"; }
    // Closes the panel holding the bar (not the HUD), then asks "++++钱钱钱钱钱": yes
    // adds 100 diamonds without the fly effect and shows "增加成功". Bound to no node.
    void on_click_buttonAdd();

    EXPORT_NODES(CustomDiamondBarMain, EXPORT_NODE(CC, nodeIcon), EXPORT_NODE(CC, labelCurrGold))

protected:
    const char* itemId() const override;
    bool realTime() const override { return false; }
    std::string amountText(int64_t value) const override { return std::to_string(value); }
};
