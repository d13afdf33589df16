/*
 * Supplies the coin item and its number format to the shared currency bar, and adds one more event
 * that refreshes it.
 */
#include "game/ui/hud/CustomGoldBarMain.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/RegisterKez.h"
#include "game/state/constants/ITEM_ID.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomGoldBarMain);

void CustomGoldBarMain::onCreate() {
    // The handler passes -1 to fillData, which makes it read the inventory again instead of
    // showing a given number.
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_BAMBOO_MAPNO_CHANGED, this, [this] { onMsgBambooMapNoChanged(); });
    CurrencyBarMain::onCreate();
}

void CustomGoldBarMain::on_click_buttonAdd() { engine::Log::info("---> on_click_buttonAdd"); }

const char* CustomGoldBarMain::itemId() const { return ITEM_ID::COIN; }

std::string CustomGoldBarMain::amountText(int64_t value) const { return Tools::formatNumber(value, false); }
