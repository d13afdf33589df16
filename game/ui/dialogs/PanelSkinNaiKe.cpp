/*
 * Trades watched videos for one fixed skin. The number watched lives in mgrGame and the goal in
 * the skin's row; refresh() compares the two after loading and after each successful video, and
 * stores the outcome as the page of "c2". The reward click reads that page back instead of
 * counting again, so refresh() has to follow every change of the count.
 */
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/SkinDisplay.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

PanelSkinNaiKe::PanelSkinNaiKe() {
    bOpenAndCloseAnim = true;
    bResNodeBatch = false;
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    advId = "ad_skin_naike_get";
}

// Builds the ItemInfo itself, so the opener needs to pass nothing. The preload and the display
// both read info.itemId afterwards.
void PanelSkinNaiKe::onPrepareData() {
    info = ItemInfo{};
    info.itemId = SKIN_ID;
    info.count = 1;
    context = info;
}

void PanelSkinNaiKe::onAddPreLoadRes(const TaskManager::Ptr& task) {
    OfferDialog::onAddPreLoadRes(task);
    SkinDisplay::addSkinPackage(task, info.itemId);
}

void PanelSkinNaiKe::onOfferLoaded() {
    if (!SkinDisplay::show(info.itemId, resNode.get(), labelAmount.get(), graphHolder.get(), model))
        engine::Log::warning(std::string("PanelSkinNaiKe: no cherry_dress_shape_db row for skin ") + SKIN_ID);
    refresh();
}

void PanelSkinNaiKe::refresh() {
    const int32_t watched = mgrGame::getAdedSkinNaikeCount();
    const auto* row = db::get_cherry_dress_shape_db_map() ? db::get_cherry_dress_shape_db(SKIN_ID) : nullptr;
    const int32_t needed = row ? row->adCount : 0;
    if (ui::Component* root = resNode.get())
        if (ui::Controller* c2 = root->getController("c2")) c2->setSelectedIndex(watched >= needed ? 1 : 0);
    if (auto* b = buttonAd.get())
        b->setTitle("领取(" + std::to_string(watched) + "/" + std::to_string(needed) + ")");
}

int32_t PanelSkinNaiKe::rewardPage() {
    ui::Component* root = resNode.get();
    ui::Controller* c2 = root ? root->getController("c2") : nullptr;
    return c2 ? c2->selectedIndex() : 0;
}

void PanelSkinNaiKe::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    watch();
}

void PanelSkinNaiKe::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    // A missing controller reads as page 0 and is refused here too.
    if (rewardPage() != 1 || isClosing()) return;
    mgrCherryTree::directOwnDress(std::stoi(SKIN_ID), false);
    close(false);
}

void PanelSkinNaiKe::onOfferSuccess(const AdvUserData&) {
    mgrGame::addAdedSkinNaikeCount();
    refresh();
}

REGISTER_PANEL(PanelSkinNaiKe);
