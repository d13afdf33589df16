/*
 * Draws a chest's content, books it in the inventory and then shows it. A tap passes through
 * onChestTapped() to openChest(), which picks a draw by how many chests are open.
 * openedChestIdxList and rewardDict are the shared state: the first records which chests are open
 * and in what order, the second what each held. refreshUi() rebuilds the view from these two
 * alone.
 */
#include "game/ui/dialogs/PanelAdGrandfatherChestDialog.h"
#include "framework/view/PanelRegistry.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/Tools.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

namespace {
const char* const kDiamond = "1";
const char* const kCoin = "2";
}  // namespace

PanelAdGrandfatherChestDialog::PanelAdGrandfatherChestDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
}

ItemInfo PanelAdGrandfatherChestDialog::diamonds() {
    ItemInfo info;
    info.itemId = kDiamond;
    info.count = Tools::random(MIN_TIMES, MAX_TIMES);
    return info;
}

// The amount scales with the player's basic coin count: 200 basic coins and a factor of 7 give
// 1400. Large products stop at the 32-bit bounds instead of wrapping.
ItemInfo PanelAdGrandfatherChestDialog::coins() {
    ItemInfo info;
    info.itemId = kCoin;
    info.count = OfferDialog::saturatedProduct(mgrGame::getBasicCoinMoneyCount(), Tools::random(MIN_TIMES, MAX_TIMES));
    return info;
}

ItemInfo PanelAdGrandfatherChestDialog::drawFirst() {
    // 39 still gives diamonds, 40 gives coins.
    return Tools::random(100) <= DIAMOND_CHANCE ? diamonds() : coins();
}

void PanelAdGrandfatherChestDialog::openChest(int32_t idx, bool bAd) {
    ItemInfo content;
    if (openedChestIdxList.empty()) {
        content = drawFirst();
    } else if (bAd && mgrGame::getAdGrandfatherAdOpenChestCount() == 0) {
        mgrGame::changeAdGrandfatherAdOpenChestCount(1);
        content = drawFirst();
    } else {
        // One number decides between three ranges: up to 10 draws again with a fresh number as for
        // a first chest, 11 to 50 gives diamonds, and 51 upward gives coins.
        const int32_t r = Tools::random(100);
        if (r <= REDRAW_CHANCE) content = drawFirst();
        else if (r <= LATER_DIAMOND_CHANCE) content = diamonds();
        else content = coins();
    }
    // The content must be stored before refreshUi() runs, since that looks it up for each open
    // chest and would otherwise create a blank entry.
    rewardDict[std::to_string(idx)] = content;
    if (mItem::Inst) mItem::Inst->addItem(content.itemId, content.count, -1, 0, false);
    openedChestIdxList.push_back(idx);
    refreshUi();
}

void PanelAdGrandfatherChestDialog::refreshUi() {
    if (ui::Component* root = resNode.get()) {
        if (ui::Controller* c1 = root->getController("c1")) {
            const size_t n = openedChestIdxList.size();
            // No open chest selects page 0, one selects page 1, and two or three both select page
            // 2.
            c1->setSelectedIndex(n == 0 ? 0 : (n > 1 ? 2 : 1));
        }
    }
    for (size_t k = 0; k < chestBtnList.size(); ++k) {
        ui::Button* button = chestBtnList[k];
        // Chests are numbered from 1 while the list starts at 0, so entry 0 stands for chest 1.
        const int32_t idx = static_cast<int32_t>(k) + 1;
        if (!button || std::find(openedChestIdxList.begin(), openedChestIdxList.end(), idx) == openedChestIdxList.end())
            continue;
        const ItemInfo& content = rewardDict[std::to_string(idx)];
        if (ui::Controller* c = button->getController("c1")) c->setSelectedIndex(1);
        std::string icon;
        // Ids below 3, such as the two drawn here, are looked up in the item table, and larger
        // ones in the dress shape table. An id that is not a number counts as 0 and goes to the
        // item table.
        if (Tools::safeParseInt(content.itemId, 0) < 3) {
            if (const auto* row = db::get_item_db(content.itemId)) icon = row->icon.value_or("");
        } else if (db::get_cherry_dress_shape_db_map()) {
            if (const auto* row = db::get_cherry_dress_shape_db(content.itemId)) icon = row->icon.value_or("");
        }
        if (auto* l = dynamic_cast<ui::Loader*>(button->getChild("loadrIcon"))) l->setUrl(icon);
        if (auto* t = dynamic_cast<ui::TextField*>(button->getChild("count"))) t->setText(std::to_string(content.count));
    }
}

// The limit of one free chest is kept here: once a chest is open, further taps do nothing,
// whichever chest they hit.
void PanelAdGrandfatherChestDialog::onChestTapped(int32_t idx) {
    if (openedChestIdxList.empty()) openChest(idx, false);
}

void PanelAdGrandfatherChestDialog::on_click_buttonChest1() {
    engine::Log::info("---> on_click_buttonChest1");
    onChestTapped(1);
}

void PanelAdGrandfatherChestDialog::on_click_buttonChest2() {
    engine::Log::info("---> on_click_buttonChest2");
    onChestTapped(2);
}

void PanelAdGrandfatherChestDialog::on_click_buttonChest3() {
    engine::Log::info("---> on_click_buttonChest3");
    onChestTapped(3);
}

void PanelAdGrandfatherChestDialog::on_click_buttonAd() { engine::Log::info("---> on_click_buttonAd"); }

void PanelAdGrandfatherChestDialog::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}

REGISTER_PANEL(PanelAdGrandfatherChestDialog);
