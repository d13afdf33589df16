/*
 * Moves reward lines from a queue through one popup at a time and grants each line once. The show
 * methods append to listItemForShowBox and call tryShowItems, which makes the front line showing_
 * and opens its popup. A collect, a failed opening or a close without a collect all end in grant,
 * which frees the slot and calls tryShowItems again. The settled flag of the line decides which of
 * these comes first; later ones are ignored.
 */
#include "game/state/mgrBoxItem.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/mItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelSkinGet.h"

const engine::FieldList& mgrBoxItem::SaveInfo::fieldList() {
    static const engine::FieldList f{};
    return f;
}

void mgrBoxItem::resetStatics() {
    // Waiting lines are dropped here without a grant or a callback. Releasing showing_ also makes
    // the weak pointers in an open popup's callbacks expire, so a later collect does nothing.
    listItemForShowBox.clear();
    bShowingItemPanel = false;
    showing_.reset();
}

void mgrBoxItem::onManagerStart() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, this, [this] { onMsgViewClose(); });
}

void mgrBoxItem::showItems(const std::vector<ItemInfo>& listItemInfo, Callback callback, bool bAdMore) {
    if (listItemInfo.empty()) {
        if (callback) callback(1);
        return;
    }
    for (size_t i = 0; i < listItemInfo.size(); ++i) {
        ItemInfo line = listItemInfo[i];
        line.bAdMore = bAdMore;
        // With lines A, B and C just C carries the callback, so it runs once for the whole list,
        // with C's multiplier.
        line.cb = i + 1 == listItemInfo.size() ? callback : Callback{};
        listItemForShowBox.push_back(std::move(line));
    }
    // Called after the loop, so the whole list is queued before a popup opens and lines added by
    // callbacks land behind it.
    tryShowItems();
}

void mgrBoxItem::showItems(const std::optional<std::vector<ItemInfo>>& listItemInfo, Callback callback,
                           bool bAdMore) {
    static const std::vector<ItemInfo> kNone;
    showItems(listItemInfo ? *listItemInfo : kNone, std::move(callback), bAdMore);
}

void mgrBoxItem::showItem(int32_t itemId, int32_t count, Callback callback, bool bAdMore) {
    ItemInfo line;
    line.itemId = std::to_string(itemId);
    line.count = count;
    line.bAdMore = bAdMore;
    line.cb = std::move(callback);
    listItemForShowBox.push_back(std::move(line));
    tryShowItems();
}

bool mgrBoxItem::isStalled(const Showing& s) {
    if (s.settled) return false;
    // Not yet handed back by the Director: still being opened.
    if (!s.panel.wasSet()) return false;
    const PanelBase* p = s.panel.get();
    return !p || p->isClosing();
}

void mgrBoxItem::tryShowItems() {
    if (bShowingItemPanel) {
        if (!showing_ || !isStalled(*showing_)) return;
        dropStalled(showing_, "closed");
        return;  // dropStalled went on with the next line
    }
    if (listItemForShowBox.empty()) return;

    // Set before the popup is requested, so a nested tryShowItems during the opening cannot open a
    // second one.
    bShowingItemPanel = true;
    auto s = std::make_shared<Showing>();
    s->line = std::move(listItemForShowBox.front());
    listItemForShowBox.pop_front();
    s->bDress = db::get_cherry_dress_shape_db_map() && db::get_cherry_dress_shape_db(s->line.itemId) != nullptr;
    showing_ = s;

    ItemInfo context;
    context.itemId = s->line.itemId;
    context.count = s->line.count;
    context.bAdMore = s->line.bAdMore;
    std::weak_ptr<Showing> weak = s;
    // The popup gets this callback in place of the caller's, so its multiplier passes the settled
    // check in onCollect before anything is granted.
    context.cb = [weak](int32_t ratio) {
        if (auto line = weak.lock()) onCollect(line, ratio);
    };
    auto onOpened = [weak](bool ok) {
        auto line = weak.lock();
        if (!ok && line) dropStalled(line, "could not open");
    };
    PanelBase* panel = nullptr;
    if (s->bDress)
        panel = Director::openPanelByWait<PanelSkinGet>(std::move(context), onOpened);
    else
        panel = Director::openPanelByWait<PanelItemGet>(std::move(context), onOpened);
    // onOpened may have reported a failure during the call above. The line is then settled, and
    // the next line may already be showing, so no panel is stored.
    if (!s->settled) s->panel = engine::Ref<PanelBase>(panel);
}

void mgrBoxItem::onCollect(const std::shared_ptr<Showing>& s, int32_t ratio) {
    if (s->settled) {
        engine::Log::warning("mgrBoxItem: collect of a settled line " + s->line.itemId + " ignored");
        return;
    }
    grant(s, ratio);
}

void mgrBoxItem::dropStalled(const std::shared_ptr<Showing>& s, const char* why) {
    if (s->settled) return;
    engine::Log::warning(std::string("mgrBoxItem: reward popup ") + why + " without collecting " + s->line.itemId +
                         " x" + std::to_string(s->line.count) + "; granted at x1, going on");
    grant(s, 1);
}

void mgrBoxItem::grant(const std::shared_ptr<Showing>& s, int32_t ratio) {
    // Set before anything is handed out, so a collect or close arriving during the steps below
    // finds the line settled.
    s->settled = true;
    const ItemInfo& line = s->line;
    // Widened before multiplying: 3 times 1,000,000,000 gives 3,000,000,000, which does not fit in
    // 32 bits.
    const int64_t count = static_cast<int64_t>(ratio) * line.count;
    if (mItem::Inst)
        mItem::Inst->addItem(line.itemId, count, -1, 0, true);
    else
        engine::Log::error("mgrBoxItem: no inventory for " + line.itemId);
    if (s->bDress) mgrCherryTree::directOwnDress(Tools::safeParseInt(line.itemId, 0), false);

    // The slot has to be free before tryShowItems below, which otherwise returns without opening
    // the next popup.
    if (showing_ == s) {
        showing_.reset();
        bShowingItemPanel = false;
    }
    tryShowItems();
    if (line.cb) line.cb(ratio);
}

void mgrBoxItem::onMsgViewClose() {
    // The message comes for other views too, so the state of this queue's own popup decides.
    if (bShowingItemPanel && showing_ && isStalled(*showing_)) dropStalled(showing_, "closed");
}
