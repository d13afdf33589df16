/*
 * Supplies the diamond item to the shared currency bar and offers a dialog that adds diamonds.
 */
#include "game/ui/hud/CustomDiamondBarMain.h"

#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomDiamondBarMain);

void CustomDiamondBarMain::on_click_buttonAdd() {
    engine::Log::info("---> on_click_buttonAdd");
    PanelBase* holder = Director::getNearestParnetPanelBase(this);
    // Closing the panel may take this bar with it, so the dialog callback captures nothing and no
    // line below uses the bar's members.
    if (holder && !dynamic_cast<PanelGame*>(holder)) holder->close(false);
    mgrAlert::alertDialog("++++钱钱钱钱钱", [] {
        if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::DIAMOND, 100, -1, 0, false);
        mgrAlert::alertText("增加成功");
    });
}

const char* CustomDiamondBarMain::itemId() const { return ITEM_ID::DIAMOND; }
