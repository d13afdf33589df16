// The research dialog's ability, research and nanny tabs.
#include <charconv>
#include <optional>

#include "framework/config/db.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/channel/mgrAdv.h"
#include "game/state/ManagerBase.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Transforms.h"
#include "platform/ui/Controller.h"

namespace {
// Accepts a string only if the whole of it is a decimal integer that fits int32_t. "12" gives 12;
// "12a" stops before the end, " 12" and "+12" do not start with a digit or minus, and an empty or
// too large number fails as well, all giving nullopt.
std::optional<int32_t> parseInt(const std::string& s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
// The role types the dialog levels up: the four ant kinds and the nanny.
bool upgradableRoleType(int32_t t) { return (t >= 1 && t <= 4) || t == 6; }
}  // namespace

// ---- ability ----

CustomResearchNengLiProperty* PanelResearchDialog::frontCard() const {
    // Null for an empty list or an index out of range, so callers test the result. The card stays
    // owned by itemList.
    if (currItemIndex < 0 || currItemIndex >= static_cast<int32_t>(itemList.size())) return nullptr;
    return itemList[static_cast<size_t>(currItemIndex)].get();
}

// May be called again at any time: the card is refilled on each call, while showPropertyRole
// builds its models only on the first.
void PanelResearchDialog::fillTab2() {
    if (CustomResearchNengLiProperty* card = frontCard()) {
        const int32_t type = typeList[static_cast<size_t>(currTypeIndex)];
        card->setItemInfo(type, roleTypeShowPropertyList[type]);
    }
    showPropertyRole();
}

// Coins are checked up front only when no video pays for the upgrade. With bThree the upgrade is
// tried three times in all, but the first result alone decides whether the success text and effect
// appear.
void PanelResearchDialog::tryUpgrade(int32_t roleType, bool bAd, bool bThree) {
    if (!bAd) {
        // Without data for a next level the coin check is skipped and tryUpgradeRoleType decides.
        // A missing item manager counts as 0 coins, so any positive cost is refused.
        const auto* next = mgrMainRole::getNextRoleTypeLevelData(roleType, 0);
        const int32_t coins = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::COIN, true) : 0;
        if (next && coins < next->upgradeCost) {
            mgrAlert::alertText("钱不够~");
            return;
        }
    }
    const bool ok = mgrMainRole::tryUpgradeRoleType(roleType, bAd);
    if (bThree) {
        mgrMainRole::tryUpgradeRoleType(roleType, bAd);
        mgrMainRole::tryUpgradeRoleType(roleType, bAd);
    }
    if (!ok) return;
    mgrAlert::alertText("升级成功");
    addEffect(LVUP_EFFECT, graphicsTab1RoleUpEff.get(), 0, 100);
}

void PanelResearchDialog::onVideoUpgrade(const AdvUserData& data) {
    // A missing name becomes an empty string, which is treated as the single-level video.
    const bool bThree = data.advName.value_or("") == CustomResearchNengLiProperty::AD_LVUP_THREE;
    const std::string param = data.param.value_or("");
    const std::optional<int32_t> roleType = parseInt(param);
    // The parameter is text, so it is checked before anything is granted: "3" and "6" pass, while
    // "5", "abc" and an empty string end here.
    if (!roleType || !upgradableRoleType(*roleType)) {
        engine::Log::warning("PanelResearchDialog: level-up video for role type '" + param.substr(0, 64) +
                             "'; nothing granted");
        return;
    }
    tryUpgrade(*roleType, true, bThree);
    // The card is told the role type from the video's parameter, not the type in front now,
    // because the two are tracked separately.
    if (CustomResearchNengLiProperty* card = frontCard()) card->markAdedLvupOnce(*roleType, bThree);
}

// Moves one step through the types, with dir 1 for the next and -1 for the previous. Type and card
// indices advance together but wrap separately, so a few cards can serve a longer list of types.
void PanelResearchDialog::slide(int32_t dir) {
    // bMoving blocks further steps until the incoming card arrives. A second slide during the
    // first would move cards that are still under way.
    if (bMoving || itemList.empty()) return;
    bMoving = true;
    CustomResearchNengLiProperty* outgoing = frontCard();
    const int32_t types = static_cast<int32_t>(typeList.size());
    const int32_t cards = static_cast<int32_t>(itemList.size());
    // The size is added before the modulo because % keeps a negative sign in C++. With 4 types,
    // going back from 0 gives (0 - 1 + 4) % 4 = 3, and going on from 3 gives (3 + 1 + 4) % 4 = 0.
    currTypeIndex = (currTypeIndex + dir + types) % types;
    currItemIndex = (currItemIndex + dir + cards) % cards;
    CustomResearchNengLiProperty* incoming = frontCard();
    const float gap = static_cast<float>(TAB_NENGLI_ITEM_HOR_GAP);
    if (!incoming) {
        // The lock must be released here, as no tween will run to release it.
        bMoving = false;
        return;
    }
    const int32_t type = typeList[static_cast<size_t>(currTypeIndex)];
    // The card gets its new content before it is placed beside the centre, so it does not slide in
    // with its former type.
    incoming->setItemInfo(type, roleTypeShowPropertyList[type]);
    incoming->setX(originItemCenterX + dir * gap);
    // With a single card, outgoing and incoming are the same node. It then gets only the inward
    // tween, since two tweens would pull its x to different places.
    if (outgoing && outgoing != incoming)
        tween::moveX(outgoing, originItemCenterX - dir * gap, SLIDE_TIME)->setIgnoreTimeScale();
    engine::Ref<PanelResearchDialog> self(this);
    // Tweens ignore the time scale, so the slide still finishes, and the lock is still released,
    // while the game is paused. The panel may be gone by then, hence the test of self.
    tween::moveX(incoming, originItemCenterX, SLIDE_TIME)->setIgnoreTimeScale().onComplete([self] {
        if (PanelResearchDialog* p = self.get()) p->bMoving = false;
    });
    // The ring makes a quarter turn per type index, so index 1 stands at 90 degrees and index 3 at
    // 270. The angle is computed from the index, not added up, so it cannot drift.
    if (engine::GameObject* ring = roleContainerObject.get())
        tween::localRotate(ring->transform(), {0, currTypeIndex * 90.0f, 0}, SLIDE_TIME, tween::RotateMode::Fast)
            ->setEase(tween::Ease::Linear)
            .setIgnoreTimeScale();
}

void PanelResearchDialog::on_click_buttonPre() {
    engine::Log::info("---> on_click_buttonPre");
    moveToPre();
}

void PanelResearchDialog::on_click_buttonNext() {
    engine::Log::info("---> on_click_buttonNext");
    moveToNext();
}

void PanelResearchDialog::showPropertyRole() {
    if (bLoadedPropertyRole) return;
    // Set before the loads start, so a second call while they are pending does not build a second
    // ring. It stays set after a failure, so nothing is retried.
    bLoadedPropertyRole = true;
    ui::ObjectWrapper* wrapper = nullptr;
    engine::GameObject* root = UiModelHolder::create(graphicsTab1Role.get(), "propertyRoleRoot", wrapper);
    if (!root) return;
    engine::GameObject* ring = engine::GameObject::create("roleContainer", root);
    ring->transform().setLocalPosition({0, 0, 0});
    roleContainerObject = ring;
    engine::Ref<engine::GameObject> rootRef(root);
    for (const auto& [roleType, path] : roleType2PathDict) {
        engine::Ref<PanelResearchDialog> self(this);
        // Plain copies for the callback, which may run after this loop has ended.
        const int32_t type = roleType;
        const std::string where = path;
        mgrDownload::loadRes<engine::PrefabAsset>(
            path, [self, rootRef, wrapper, type, where](std::shared_ptr<engine::PrefabAsset> prefab) {
                PanelResearchDialog* p = self.get();
                engine::GameObject* container = p ? p->roleContainerObject.get() : nullptr;
                // The panel, the ring or the model root may have been destroyed while the prefab
                // was loading; the model would then have no parent.
                if (!container || !rootRef) return;
                if (!prefab) {
                    engine::Log::warning("PanelResearchDialog: role model " + where + " could not be loaded");
                    return;
                }
                // Each type keeps one model: an earlier one is removed before its entry is
                // overwritten, or it would stay in the ring with nothing pointing to it.
                if (engine::GameObject* old = p->roleObjDict[type].get()) ObjExtentions::DestorySelf(old);
                engine::GameObject* model = engine::instantiate(prefab->root, container);
                if (!model) return;
                p->roleObjDict[type] = model;
                // Types count from 1 and positions from 0, so type 1 takes posList[0]. Type 0
                // would wrap to a huge size_t and fail the bound test, as does type 6 with fewer
                // than six positions; such a model is simply not moved.
                const size_t slot = static_cast<size_t>(type - 1);
                if (slot < p->posList.size()) model->transform().setLocalPosition(p->posList[slot]);
                model->transform().setLocalScale({2, 2, 2});
                model->transform().setLocalEulerAngles({0, 200, 0});
                // The wrapper was created while the root was still empty, so its renderers are
                // collected again after each model arrives.
                if (wrapper) wrapper->cacheRenderers();
            });
    }
    ring->transform().setLocalEulerAngles({0, 0, 0});
    engine::Ref<PanelResearchDialog> self(this);
    // The models are children of the ring and turn with it. Setting their world angles again at
    // each interval keeps them all facing the same way while the ring rotates.
    facingTimer_ = Timer::callLoop(
        FACING_INTERVAL,
        [self] {
            PanelResearchDialog* p = self.get();
            if (!p) return;
            for (auto& [type, obj] : p->roleObjDict)
                if (engine::GameObject* o = obj.get()) o->transform().setEulerAngles({0, 200, 0});
        },
        this);
}

// ---- research ----

void PanelResearchDialog::fillTab3() {
    // Rows run from the highest layer down to layer 0, so row and layer convert by maxLayer - x
    // both ways. With maxLayer 5 there are 6 rows, and current layer 2 is scrolled to at row 3.
    const int32_t maxLayer = mgrResearch::getMaxLayerIndex();
    if (ui::List* list = listResearch.get()) {
        // The renderer must be in place before the item count is set, because the rows are filled
        // through it.
        list->itemRenderer = [maxLayer](int index, ui::Node* item) {
            if (auto* row = dynamic_cast<CustomResearchTabResearchListItem*>(item)) row->setLayerIndex(maxLayer - index);
        };
        list->setNumItems(0);
        list->setNumItems(maxLayer + 1);
        list->scrollToView(maxLayer - mgrResearch::getCurrentResearchLayer());
    }
    adaptCurrLayer();
}

// Selects what the research tab shows first: the running entry of the current layer, or else its
// first entry. An empty layer leaves the selection as it was.
void PanelResearchDialog::adaptCurrLayer() {
    const auto entries = mgrResearch::getResearchDataByLayer(mgrResearch::getCurrentResearchLayer());
    if (entries.empty()) return;
    for (const auto* r : entries) {
        if (r->id && mgrResearch::isResearching(*r->id)) {
            currResearchId = *r->id;
            adaptCurrResearch();
            return;
        }
    }
    currResearchId = entries.front()->id.value_or("");
    // The choice is announced as if the item had been clicked, so listeners get the id too; this
    // branch does not refresh the detail area itself.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, currResearchId);
}

// Refreshes the detail area for currResearchId. A running entry needs only its name and the
// speed-up button and returns early; otherwise controller c2 picks the page by lock and level
// state.
void PanelResearchDialog::adaptCurrResearch() {
    if (currResearchId.empty()) return;
    const auto* row = db::get_research_template_db(currResearchId);
    if (!row) {
        ManagerLog::missingRow("research_template_db", currResearchId);
        return;
    }
    const bool running = mgrResearch::isResearching(currResearchId);
    if (ui::Controller* c3 = rootController("c3")) c3->setSelectedIndex(running ? 1 : 0);
    if (running) {
        if (labelResearchNameTip) labelResearchNameTip->setText(Format::format("正在研究{0}", row->showName.value_or("")));
        // Up to and including 60 the time is shown in seconds, above that in minutes: 45 reads as
        // 45 seconds and 300 as 5 minutes.
        if (buttonSpeedUpResearch)
            buttonSpeedUpResearch->setTitle(row->speedTime <= 60 ? Format::format("加速{0}秒", row->speedTime)
                                                                 : Format::format("加速{0}分钟", row->speedTime / 60));
        return;
    }
    if (customResearchingItem) customResearchingItem->setResearch(currResearchId, true);
    ui::Controller* c2 = rootController("c2");
    auto page = [c2](int32_t p) {
        if (c2) c2->setSelectedIndex(p);
    };
    auto text = [](const engine::Ref<ui::TextField>& l, const std::string& s) {
        if (l) l->setText(s);
    };
    const std::string desc = row->showDesc.value_or("");
    // A layer is open once the whole layer before it is researched: an entry in layer 3 asks about
    // layer 2. Otherwise page 3 shows the description alone.
    if (mgrResearch::isLayerAllResearched(row->layerIndex - 1)) {
        const auto* next = mgrResearch::getNextResearchDataByResearchId(currResearchId);
        if (ui::Button* b = buttonResearchLvup.get()) {
            if (ui::Controller* c1 = b->getController("c1")) c1->setSelectedIndex(1);
            if (ui::Node* money = b->getChild("moneyCount")) money->setText(std::to_string(row->cost));
        }
        text(labelCurrResearchDesc, desc);
        // With a next entry, level 0 ends on page 0 and higher levels on page 1. Without one, a
        // finished entry gets page 2 and an unfinished one page 0.
        if (next) {
            text(labelNextResearchDesc, next->showDesc.value_or(""));
            page(1);
            if (row->typeResearchLevel == 0) {
                text(labelNextResearchDesc0Max, next->showDesc.value_or(""));
                // Replaces the page 1 chosen just above, so this must come after it.
                page(0);
            }
        } else {
            text(labelNextResearchDesc0Max, desc);
            page(mgrResearch::isResearched(currResearchId) ? 2 : 0);
        }
    } else {
        text(labelNextResearchDesc0Max, desc);
        page(3);
    }
    text(labelResearchCostTime, Tools::formatTime(row->costTime, false));
}

// Every refusal comes before the diamonds are taken, so an early return costs the player nothing.
void PanelResearchDialog::on_click_buttonResearchLvup() {
    engine::Log::info("---> on_click_buttonResearchLvup");
    if (currResearchId.empty() || !mItem::Inst) return;
    if (mgrResearch::isResearching(currResearchId)) {
        mgrAlert::alertText("研究中...");
        return;
    }
    const auto* row = db::get_research_template_db(currResearchId);
    if (!row) {
        ManagerLog::missingRow("research_template_db", currResearchId);
        return;
    }
    // A finished entry (the type's last one, shown once all are done) or one of a layer
    // still locked cannot start: nothing is charged or queued.
    if (mgrResearch::isResearched(currResearchId) || !mgrResearch::isLayerAllResearched(row->layerIndex - 1)) {
        engine::Log::warning("PanelResearchDialog: research " + currResearchId + " is " +
                             (mgrResearch::isResearched(currResearchId) ? "done" : "locked") + "; not started");
        return;
    }
    // A balance equal to the cost is enough. When short, the support dialog opens instead and the
    // research has to be clicked again.
    if (mItem::Inst->getItemAmount(ITEM_ID::DIAMOND) < row->cost) {
        Director::openPanelByWait<PanelAntSupportDialog>(mgrGame::genGrandfatherAdReward(1));
        return;
    }
    mItem::Inst->subItem(ITEM_ID::DIAMOND, row->cost, -1);
    mgrResearch::addResearchById(currResearchId);
    // Must follow addResearchById, since the refresh reads the running state to switch to the
    // speed-up page.
    adaptCurrResearch();
    // The speed-up video counts as offered only if the research really runs, because only then
    // does the page with its button appear.
    if (mgrResearch::isResearching(currResearchId)) mgrAdv::statisVideoShow(AD_SPEED_UP);
}

void PanelResearchDialog::on_click_buttonSpeedUpResearch() {
    engine::Log::info("---> on_click_buttonSpeedUpResearch");
    // The research id travels with the video as its parameter.
    playVideo(AD_SPEED_UP, currResearchId);
}

// ---- nanny ----

void PanelResearchDialog::fillTab4() {
    // 6 is the nanny's role type, the one outside the range 1 to 4 in upgradableRoleType.
    if (customNannyItem) customNannyItem->setItemInfo(6, roleTypeShowPropertyList[6]);
    showNannyRole();
}

void PanelResearchDialog::showNannyRole() {
    if (bLoadedNannyRole) return;
    // As with the ability models, the flag goes up before the load and stays up on failure, so
    // there is one attempt per panel.
    bLoadedNannyRole = true;
    const std::string key = std::to_string(nannyRoleId);
    const auto* row = db::get_role_db(key);
    // A row without a prefab path is reported like a missing row, as neither gives anything to
    // load.
    if (!row || !row->prefab || row->prefab->empty()) {
        ManagerLog::missingRow("role_db", key);
        return;
    }
    engine::Ref<PanelResearchDialog> self(this);
    const std::string path = *row->prefab;
    mgrDownload::loadRes<engine::PrefabAsset>(path, [self, path](std::shared_ptr<engine::PrefabAsset> prefab) {
        PanelResearchDialog* p = self.get();
        // The panel or the model's parent can disappear during the load.
        if (!p || !p->nannyRoleRootObject) return;
        if (!prefab) {
            engine::Log::warning("PanelResearchDialog: nanny model " + path + " could not be loaded");
            return;
        }
        // The former model goes first, because the next statement overwrites the only reference
        // kept here.
        if (engine::GameObject* old = p->currNannyRoleObject.get()) ObjExtentions::DestorySelf(old);
        p->currNannyRoleObject =
            UiModelHolder::place(p->nannyRoleRootObject.get(), prefab, 3, true, p->currNannyRoleGoWrapper);
    });
}
