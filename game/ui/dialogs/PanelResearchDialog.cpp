// The research dialog's frame: loading, tabs, events, the one-second loop, the
// announcement of due researches, the ad points' results and the disposal; and the skins
// tab. The other tabs are in PanelResearchDialogTabs.cpp.
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "framework/view/PanelRegistry.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/channel/mgrAdv.h"
#include "game/state/ManagerBase.h"
#include "game/state/TimerDataStruct.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/dialogs/PanelResearchCompleteDialog.h"
#include "game/ui/hud/research/CustomResearchSkinListItem.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Package.h"

PanelResearchDialog::PanelResearchDialog() {
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
    pausesGame = true;
    appliesOnlyAdSwitch = false;
    advId = AD_SKIN;
}

void PanelResearchDialog::onAddPreLoadRes(const TaskManager::Ptr& task) {
    OfferDialog::onAddPreLoadRes(task);
    // The package is queued only when it is not registered yet, so reopening the dialog does not
    // queue it again.
    if (!ui::Packages::getByName("skin")) task->addKevPackage(SKIN_PACKAGE);
}

// onOfferSuccess handles the first two names itself and passes any other to onVideoUpgrade, so a
// new ad point needs a change in both places.
bool PanelResearchDialog::isOwnOffer(const std::string& advName) const {
    return advName == AD_SKIN || advName == AD_SPEED_UP || advName == CustomResearchNengLiProperty::AD_LVUP ||
           advName == CustomResearchNengLiProperty::AD_LVUP_THREE;
}

ui::Controller* PanelResearchDialog::rootController(const char* name) {
    ui::Component* root = resNode.get();
    return root ? root->getController(name) : nullptr;
}

// ---- loading ----

void PanelResearchDialog::onOfferLoaded() {
    // (The pause is taken by the offer pattern, first of all.)
    itemList.clear();
    // The cards keep this function, so it holds a handle and checks it: a call after the dialog
    // has gone does nothing.
    auto lvup = [self = engine::Ref<PanelResearchDialog>(this)](int32_t roleType, bool bAd, bool bThree) {
        if (PanelResearchDialog* p = self.get()) p->tryUpgrade(roleType, bAd, bThree);
    };
    for (auto* card : {currRoleAttr1.get(), currRoleAttr2.get()}) {
        if (!card) continue;
        card->setVisible(true);
        card->setLvupFunc(lvup);
    }
    if (customNannyItem) customNannyItem->setLvupFunc(lvup);
    itemList = {currRoleAttr1, currRoleAttr2};
    // Taken at load, before a slide can move the card, so it records the resting position.
    if (currRoleAttr1) originItemCenterX = currRoleAttr1->x();
    if (listResearch) listResearch->setVirtual();
    if (customResearchingItem) customResearchingItem->setTouchable(false);
    ui::Button* tabs[] = {buttonTab1.get(), buttonTab2.get(), buttonTab3.get(), buttonTab4.get()};
    // Only locked (0) and unlocked (1) are set here; the switchToTab call at the end marks the
    // current tab with 2.
    for (int32_t i = 0; i < 4; ++i)
        if (ui::Controller* c = tabs[i] ? tabs[i]->getController("c1") : nullptr)
            c->setSelectedIndex(mgrGame::isUnlockedResearchTab(i) ? 1 : 0);
    registerEvents();
    startTimer();
    tryShowCompletedResearchUi();
    // The holders must exist before switchToTab. Filling the skins tab starts a model load whose
    // callback gives up without skinRoleRootObject, and showSkinRole would not load the same skin
    // again because its id is already recorded as shown.
    skinRoleRootObject = UiModelHolder::create(graphSkinHolder.get(), "skinRoleRoot", currSkinRoleGoWrapper);
    nannyRoleRootObject = UiModelHolder::create(graphicsNannyRole.get(), "nannyRoleRoot", currNannyRoleGoWrapper);
    switchToTab(TAB_1_JINGHUA);
}

void PanelResearchDialog::registerEvents() {
    using D = MavEventDispatcher;
    // A click without an id clears the selection instead of keeping the previous one.
    D::RegisterEvent(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, this, [this](const std::any& e) {
        const auto* id = D::payloadAs<std::string>(e);
        currResearchId = id ? *id : std::string();
        adaptCurrResearch();
    });
    D::RegisterEvent(BASE_MSG::MSG_RESEARCH_LAYER_CHANGED, this, [this] { adaptCurrLayer(); });
    // When the finished research lies outside the current layer, the layer is redrawn. Otherwise
    // the selection moves on to the next research, if there is one. The details are redrawn in
    // both cases.
    D::RegisterEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, this, [this](const std::any& e) {
        const auto* id = D::payloadAs<std::string>(e);
        const auto* row = id ? db::get_research_template_db(*id) : nullptr;
        if (!row) return;
        if (row->layerIndex != mgrResearch::getCurrentResearchLayer()) {
            adaptCurrLayer();
        } else if (const auto* next = mgrResearch::getNextResearchDataByResearchId(*id)) {
            currResearchId = next->id.value_or("");
        }
        adaptCurrResearch();
    });
    // A changed completion time can make a research due at once, so the check runs here instead of
    // waiting up to a second for the loop.
    D::RegisterEvent(BASE_MSG::MSG_RESEARCH_COMPLETE_TIME_CHANGED, this, [this] {
        adaptCurrResearch();
        tryShowCompletedResearchUi();
    });
    D::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED, this, [this] { refreshBtn(); });
    // Other tabs need no redraw now, because switchToTab fills the skins tab again when the player
    // returns to it.
    D::RegisterEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, this, [this] {
        if (currentTabIndex == TAB_1_JINGHUA) fillTab1();
    });
    // The whole tab is filled again because each cell is given the selected id when it is
    // rendered, and the model has to follow the selection too.
    D::RegisterEvent(BASE_MSG::MSG_RESEARCH_DRESS_SHOWING_CHANGED, this, [this](const std::any& e) {
        const auto* id = D::payloadAs<std::string>(e);
        selectedSkinId = id ? *id : std::string();
        fillTab1();
    });
    // std::any_cast matches the exact type, so a mutable pointer, a const pointer and finally
    // payloadAs are tried in turn. Only coin changes go further, to the front ability card.
    D::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        const ItemChangeEvent* ev = nullptr;
        if (auto* p = std::any_cast<ItemChangeEvent*>(&e)) ev = *p;
        if (auto* p = std::any_cast<const ItemChangeEvent*>(&e)) ev = *p;
        if (!ev) ev = D::payloadAs<ItemChangeEvent>(e);
        if (!ev || ev->itemId != ITEM_ID::COIN) return;
        if (CustomResearchNengLiProperty* card = frontCard()) card->refreshBtn(false);
    });
}

// ---- tabs ----

void PanelResearchDialog::switchToTab(int32_t tabIndex) {
    currentTabIndex = tabIndex;
    if (ui::Controller* c = pages()) c->setSelectedIndex(tabIndex);
    switch (tabIndex) {
        case 0:
            fillTab1();
            // Reported on each switch to the skins tab, including the first one made while
            // loading.
            mgrAdv::statisVideoShow(AD_SKIN);
            break;
        case 1: fillTab2(); break;
        case 2: fillTab3(); break;
        case 3: fillTab4(); break;
        default: break;
    }
    // Runs after currentTabIndex has been set, since refreshBtn reads it to find the current
    // button.
    refreshBtn();
}

void PanelResearchDialog::refreshBtn() {
    ui::Button* tabs[] = {buttonTab1.get(), buttonTab2.get(), buttonTab3.get(), buttonTab4.get()};
    for (int32_t i = 0; i < 4; ++i) {
        ui::Controller* c = tabs[i] ? tabs[i]->getController("c1") : nullptr;
        if (!c) continue;
        // The lock is tested first, so a locked tab shows 0 even if it is current. With tab 1
        // current and only tab 3 locked, the four buttons get 1, 2, 1, 0.
        c->setSelectedIndex(!mgrGame::isUnlockedResearchTab(i) ? 0 : (i == currentTabIndex ? 2 : 1));
    }
}

void PanelResearchDialog::on_click_buttonTab1() {
    engine::Log::info("---> on_click_buttonTab1");
    if (mgrGame::isUnlockedResearchTab(TAB_1_JINGHUA))
        switchToTab(TAB_1_JINGHUA);
    else
        mgrAlert::alertText("主角15级后解锁");
}

// Unlike the other three tab handlers, this one switches without asking for an unlock.
void PanelResearchDialog::on_click_buttonTab2() {
    engine::Log::info("---> on_click_buttonTab2");
    switchToTab(TAB_2_NENGLI);
}

void PanelResearchDialog::on_click_buttonTab3() {
    engine::Log::info("---> on_click_buttonTab3");
    if (mgrGame::isUnlockedResearchTab(TAB_3_YANJIU))
        switchToTab(TAB_3_YANJIU);
    else
        mgrAlert::alertText("所有蚂蚁10级后解锁");
}

void PanelResearchDialog::on_click_buttonTab4() {
    engine::Log::info("---> on_click_buttonTab4");
    if (mgrGame::isUnlockedResearchTab(TAB_4_BAOMU))
        switchToTab(TAB_4_BAOMU);
    else
        mgrAlert::alertText("至少在蚁后房间收养一只");
}

// ---- the one-second loop and due researches ----

void PanelResearchDialog::startTimer() {
    // A non-empty uid means the loop is running, so a second call cannot start another one.
    if (!currTimerUid.empty()) return;
    TimerDataStruct data;
    data.dur = 1000;
    data.caller = engine::Ref<const engine::Lifetime>(this);
    // The dialog pauses the game, so the loop must not depend on scaled time or the countdown
    // would stand still.
    data.bIgnoreTimeScale = true;
    engine::Ref<PanelResearchDialog> self(this);
    data.timerCall = [self](float) {
        if (PanelResearchDialog* p = self.get()) p->onTimerCall();
    };
    currTimerUid = mgrGame::addTimerLoopCall(data);
}

void PanelResearchDialog::stopTimer() {
    if (currTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currTimerUid);
    // Clearing the uid makes a repeated stop harmless and lets startTimer run again.
    currTimerUid.clear();
}

void PanelResearchDialog::onTimerCall() {
    // Only the selected research is drawn, and only while it is running; the check for due
    // researches below covers the others as well.
    if (!currResearchId.empty() && mgrResearch::isResearching(currResearchId)) {
        const int32_t left = mgrResearch::getResearchCompleteLeftTime(currResearchId);
        if (labelResearchingLeftTime) labelResearchingLeftTime->setText(Tools::formatTime(left, false));
        const auto* row = db::get_research_template_db(currResearchId);
        // The bar shows the share of time already spent: with a cost of 200 and 50 left it is 100
        // - 50 / 200 * 100 = 75. The cast avoids integer division, and a cost of 0 or less shows a
        // full bar instead of dividing by it.
        if (progressResearching && row)
            progressResearching->setValue(row->costTime > 0 ? 100.0 - static_cast<double>(left) / row->costTime * 100.0
                                                            : 100.0);
    }
    tryShowCompletedResearchUi();
}

void PanelResearchDialog::tryShowCompletedResearchUi() {
    for (const std::string& id : mgrResearch::getAllCompletedResearching()) {
        // This runs every second, and a due research may stay in the list until its callback marks
        // it completed. Without this record each pass would queue another dialog for it.
        if (autoTipedResearchDict.count(id)) continue;
        autoTipedResearchDict[id] = true;
        PanelResearchCompleteDialogContext ctx;
        ctx.researchId = id;
        // The callback captures the id by value and not this dialog, so the research can still be
        // completed after this dialog has closed.
        ctx.callback = [id] { mgrResearch::markResearchCompleted(id); };
        Director::openPanelByWait<PanelResearchCompleteDialog>(ctx);
    }
}

// ---- ad points ----

void PanelResearchDialog::onOfferSuccess(const AdvUserData& data) {
    const std::string name = data.advName.value_or("");
    if (name == AD_SKIN) {
        engine::Ref<PanelResearchDialog> self(this);
        // The box may finish after the dialog has closed, so the ticket count is refreshed through
        // the checked handle.
        mgrBoxItem::showItem(5, 1, [self](int32_t) {
            if (PanelResearchDialog* p = self.get()) p->refreshSkinInfo();
        }, true);
    } else if (name == AD_SPEED_UP) {
        // The id travelled with the video, so the speed-up goes to the research it was started for
        // even if the selection has changed since. An id without a table row is logged, cut to 64
        // characters, and grants nothing.
        const std::string id = data.param.value_or("");
        if (!db::get_research_template_db(id)) {
            engine::Log::warning("PanelResearchDialog: speed-up video for unknown research '" + id.substr(0, 64) + "'");
            return;
        }
        mgrSound::playSoundById("10228");
        mgrResearch::speedResearchTimeById(id);
    } else {
        onVideoUpgrade(data);
    }
}

// ---- disposal ----

void PanelResearchDialog::dispose() {
    pauseHold.give();
    stopTimer();
    if (facingTimer_) facingTimer_->stop();
    facingTimer_.reset();
    // Writes the fixed value 1 rather than adding to it, so closing the dialog repeatedly leaves
    // the same amount.
    if (mItem::Inst) mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_RESEARCH_UI_COUNT, 1);
    OfferDialog::dispose();
}

// ---- skins ----

std::vector<std::string> PanelResearchDialog::sortedSkinIds() {
    // Ids are text, and text order would put "10" before "9", so each is paired with its numeric
    // value for sorting. The stable sort keeps ids with equal values in table order.
    std::vector<std::pair<int64_t, std::string>> keyed;
    if (const auto* all = db::get_cherry_dress_shape_db_map())
        for (const auto& [id, row] : *all)
            if (row.type == 3) keyed.emplace_back(Tools::safeParseLong(id, 0), id);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> ids;
    ids.reserve(keyed.size());
    for (auto& k : keyed) ids.push_back(std::move(k.second));
    return ids;
}

void PanelResearchDialog::fillTab1() {
    // Kept in a member because the item renderer looks ids up by index whenever the list asks for
    // a cell.
    skinIds_ = sortedSkinIds();
    if (skinIds_.empty()) engine::Log::warning("PanelResearchDialog: no skins (cherry_dress_shape_db type 3)");
    // The first skin is only a default; a selection already made survives later fills.
    if (selectedSkinId.empty() && !skinIds_.empty()) selectedSkinId = skinIds_.front();
    if (ui::List* list = listSkin.get()) {
        engine::Ref<PanelResearchDialog> self(this);
        list->itemRenderer = [self](int index, ui::Node* item) {
            PanelResearchDialog* p = self.get();
            auto* cell = dynamic_cast<CustomResearchSkinListItem*>(item);
            // The list can call the renderer after the dialog has gone or with an index outside
            // the current ids, and such calls leave the cell as it is.
            if (!p || !cell || index < 0 || index >= static_cast<int>(p->skinIds_.size())) return;
            cell->setSkinId(p->skinIds_[static_cast<size_t>(index)], p->selectedSkinId);
        };
        // Going through 0 has the cells set up afresh even when the number of skins is unchanged,
        // as after a new selection.
        list->setNumItems(0);
        list->setNumItems(static_cast<int>(skinIds_.size()));
    }
    refreshSkinInfo();
    showSkinRole();
}

void PanelResearchDialog::refreshSkinInfo() {
    const int32_t tickets = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::SKIN_TICKET) : 0;
    if (labelSkinTicketCount) labelSkinTicketCount->setText(Format::format("x{0}", tickets));
    if (ui::Button* b = buttonSkinMoney.get())
        if (ui::Node* cost = b->getChild("cost"))
            cost->setText(Format::format("x{0}", mgrCherryTree::getCurrDiamondBuySkinCost()));
}

void PanelResearchDialog::showSkinRole() {
    // fillTab1 also runs when only the list needs a redraw, so a skin already shown is not loaded
    // again. An empty selection never takes this shortcut.
    if (!lastShowingSkinId.empty() && !selectedSkinId.empty() && lastShowingSkinId == selectedSkinId) return;
    lastShowingSkinId = selectedSkinId;
    const auto* row = db::get_cherry_dress_shape_db(selectedSkinId);
    if (!row || !row->prefabUI || row->prefabUI->empty()) {
        if (!selectedSkinId.empty()) engine::Log::warning("PanelResearchDialog: no UI model for skin " + selectedSkinId);
        return;
    }
    engine::Ref<PanelResearchDialog> self(this);
    const std::string path = *row->prefabUI;
    mgrDownload::loadRes<engine::PrefabAsset>(path, [self, path](std::shared_ptr<engine::PrefabAsset> prefab) {
        PanelResearchDialog* p = self.get();
        if (!p || !p->skinRoleRootObject) return;  // the dialog or its holder went first
        if (!prefab) {
            engine::Log::warning("PanelResearchDialog: skin model " + path + " could not be loaded");
            return;
        }
        // The old model is removed only once the new prefab has arrived, so the previous skin
        // stays visible while loading and after a failed load.
        if (engine::GameObject* old = p->currSkinRoleObject.get()) ObjExtentions::DestorySelf(old);
        p->currSkinRoleObject =
            UiModelHolder::place(p->skinRoleRootObject.get(), prefab, 3, true, p->currSkinRoleGoWrapper);
    });
}

void PanelResearchDialog::on_click_buttonSkinAd() {
    engine::Log::info("---> on_click_buttonSkinAd");
    playVideo(AD_SKIN, {});
}

void PanelResearchDialog::on_click_buttonSkinMoney() {
    engine::Log::info("---> on_click_buttonSkinMoney");
    if (!mItem::Inst) return;
    // Read once, before the bought count goes up, so the amount checked is exactly the amount
    // taken. Owning just the price is enough: with a price of 30, 30 diamonds pass and 29 bring
    // the alert.
    const int32_t price = mgrCherryTree::getCurrDiamondBuySkinCost();
    if (mItem::Inst->getItemAmount(ITEM_ID::DIAMOND) < price) {
        mgrAlert::alertText("蓝水晶不足");
        return;
    }
    mItem::Inst->subItem(ITEM_ID::DIAMOND, price, -1);
    mgrCherryTree::addDiamondBoughtSkinCount();
    engine::Ref<PanelResearchDialog> self(this);
    // Grants through the same box call as the video. The refresh afterwards also asks for the cost
    // again, so the button shows the price for the next purchase.
    mgrBoxItem::showItem(5, 1, [self](int32_t) {
        if (PanelResearchDialog* p = self.get()) p->refreshSkinInfo();
    }, true);
}

REGISTER_PANEL(PanelResearchDialog);
