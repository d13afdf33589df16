/*
 * Shows icon-and-text toasts on request. init() creates the shared centre node and subscribes to
 * the event; each event's payload becomes a shared list, playItem() obtains a toast for it through
 * ToastCommon, fills it and plays it. Both the normal and the keep animation end in
 * onActionFinish(), which hides the toast and marks it done. The centre node and the item list are
 * static and are dropped by reset(), after which init() has to run again before toasts can show.
 */
#include "game/ui/hud/IconAmountTipItem.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/StaticReset.h"
#include "platform/tween/NodeTweens.h"
#include "platform/ui/Stage.h"

namespace {

const bool kReset = engine::StaticReset::add("IconAmountTipItem", [] { IconAmountTipItem::reset(); });

// Brings both payload forms to one shared list. Any other type gives null, which setData() accepts
// and shows as empty text.
IconAmountTipItem::Payload payloadOf(const std::any& payload) {
    if (const auto* shared = std::any_cast<IconAmountTipItem::Payload>(&payload)) return *shared;
    if (const auto* list = std::any_cast<std::vector<std::string>>(&payload))
        return std::make_shared<const std::vector<std::string>>(*list);
    return nullptr;
}

}  // namespace

void IconAmountTipItem::init() {
    (void)kReset;
    // An existing centre node means init() already ran; going on would subscribe the handler a
    // second time.
    if (centerNode) return;
    centerNode = ToastCommon::makeCenterNode(NODE_NAME);
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_ICON_AMOUNT_TIP, &IconAmountTipItem::onMsgUiShowTip);
}

void IconAmountTipItem::onMsgUiShowTip(const std::any& payload) { playItem(payloadOf(payload)); }

void IconAmountTipItem::playItem(const Payload& payload) {
    IconAmountTipItem* item =
        ToastCommon::takeItem(itemList, centerNode.get(), [&](const IconAmountTipItem& t) { return t.equals(payload); });
    if (!item) return;
    item->setData(payload);
    item->play();
}

void IconAmountTipItem::onCreate() {
    ui::Component* node = animNode.get();
    // Without animNode there is nothing to animate, and an existing sequence is never built twice.
    if (!node || normalTween) return;
    engine::Ref<ui::Component> target(node);
    engine::Ref<IconAmountTipItem> self(this);
    normalTween = tween::sequence();
    // The sequence is kept and replayed, so each run has to put the node back to scale 0 itself.
    normalTween->appendCallback([target] {
        if (ui::Component* n = target.get()) n->setScale(0, 0);
    });
    normalTween->append(tween::scale(node, engine::Vector2{1, 1}, 0.15f));
    // The fade runs alongside the scale-in and adds no time: 0.15 + 1.0 + 0.15 gives 1.3 s.
    normalTween->join(tween::fade(node, 1, 0.05f));
    normalTween->appendInterval(1.0f);
    normalTween->append(tween::scale(node, engine::Vector2{0, 0}, 0.15f));
    normalTween->appendCallback([self] {
        if (IconAmountTipItem* t = self.get()) t->onActionFinish();
    });
    normalTween->setAutoKill(false).setTarget(this);
    // Leaves the finished sequence waiting at its start until a toast is played.
    normalTween->rewind();
}

void IconAmountTipItem::setData(const Payload& list) {
    // A missing or empty URL leaves the loader's picture as it is, whereas the text below is
    // always replaced.
    if (list && !list->empty() && !(*list)[0].empty())
        if (ui::Loader* loader = loaderIcon.get()) loader->setUrl((*list)[0]);
    if (ui::TextField* label = textLabel.get()) {
        label->setText(list && list->size() >= 2 ? (*list)[1] : std::string());
        ToastCommon::fitLabel(label);
    }
    // Holding the list keeps that object alive, so equals() can compare by identity while the
    // toast shows.
    currData = list;
}

void IconAmountTipItem::play() { ToastCommon::play(*this); }

void IconAmountTipItem::keepAnim() {
    engine::Ref<IconAmountTipItem> self(this);
    ToastCommon::keepAnim(animNode.get(), normalTween, keepTween, false, this, [self] {
        if (IconAmountTipItem* t = self.get()) t->onActionFinish();
    });
    if (!animNode) return;
    if (ui::TextField* label = textLabel.get())
        label->setText(currData && currData->size() >= 2 ? (*currData)[1] : std::string());
}

void IconAmountTipItem::resetNode() { ToastCommon::resetNode(animNode.get()); }

void IconAmountTipItem::onActionFinish() {
    setVisible(false);
    isDone = true;
    // Once the list is dropped, equals() is false for this toast, so sending the same list again
    // is no longer taken as a repeat of it.
    currData.reset();
}

void IconAmountTipItem::reset() {
    centerNode.reset();
    itemList.clear();
}
