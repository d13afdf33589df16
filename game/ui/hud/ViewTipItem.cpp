/*
 * Turns tip messages into toasts that are reused rather than rebuilt. A message goes from the
 * event through playItem, which takes an item from ToastCommon, sets its text, starts it and
 * restacks the list. onCreate prepares the item's sequence once, and onActionFinish marks the item
 * finished at its end. The centre node and the list are static, so all toasts share them until
 * reset() empties both.
 */
#include "game/ui/hud/ViewTipItem.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/StaticReset.h"
#include "platform/tween/NodeTweens.h"
#include "platform/ui/Stage.h"

namespace {

const bool kReset = engine::StaticReset::add("ViewTipItem", [] { ViewTipItem::reset(); });

// A payload of another type, even a const char*, gives an empty text, because any_cast needs the
// exact type.
std::string textOf(const std::any& payload) {
    if (const auto* s = std::any_cast<std::string>(&payload)) return *s;
    return {};
}

}  // namespace

void ViewTipItem::init() {
    (void)kReset;
    // The centre node doubles as the "already set up" mark: while it is set, a second call cannot
    // register the handler twice.
    if (centerNode) return;
    centerNode = ToastCommon::makeCenterNode(NODE_NAME);
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, &ViewTipItem::onMsgUiShowTip);
}

void ViewTipItem::onMsgUiShowTip(const std::any& payload) { playItem(textOf(payload)); }

void ViewTipItem::playItem(const std::string& text) {
    ViewTipItem* item =
        ToastCommon::takeItem(itemList, centerNode.get(), [&](const ViewTipItem& t) { return t.equals(text); });
    if (!item) return;
    item->setText(text);
    item->play();
    for (size_t i = 0; i < itemList.size(); ++i) {
        ViewTipItem* t = itemList[i].get();
        if (!t) continue;
        t->setY(ToastCommon::start_y + ToastCommon::delta_y * static_cast<float>(i));
        // Index 0 lands at start_y and index 2 at start_y + 2 * delta_y. The first finished toast
        // is still placed, then the loop ends and the ones behind it keep their position.
        if (t->isDone) break;
    }
}

void ViewTipItem::onCreate() {
    ui::Component* node = animNode.get();
    if (!node || normalTween) return;
    engine::Ref<ViewTipItem> self(this);
    normalTween = tween::sequence();
    normalTween->append(tween::moveY(node, ToastCommon::offset_y, 0.2f));
    // Joined to the rise, so both start together; the fade ends 0.05 s earlier and the wait counts
    // from the end of the rise.
    normalTween->join(tween::fade(node, 1, 0.15f));
    normalTween->appendInterval(2.0f);
    normalTween->append(tween::fade(node, 0, 0.2f));
    normalTween->appendCallback([self] {
        if (ViewTipItem* t = self.get()) t->onActionFinish();
    });
    // Without setAutoKill(false) the sequence would be gone after its first run and could not be
    // restarted for the next message.
    normalTween->setIgnoreTimeScale(true).setAutoKill(false).setTarget(this);
    normalTween->rewind();
}

void ViewTipItem::setText(const std::string& text) {
    m_text = text;
    if (ui::TextField* label = textLabel.get()) {
        label->setText(text);
        ToastCommon::fitLabel(label);
    }
}

void ViewTipItem::play() { ToastCommon::play(*this); }

void ViewTipItem::keepAnim() {
    engine::Ref<ViewTipItem> self(this);
    ToastCommon::keepAnim(animNode.get(), normalTween, keepTween, true, this, [self] {
        if (ViewTipItem* t = self.get()) t->onActionFinish();
    });
    if (!animNode) return;
    if (ui::TextField* label = textLabel.get()) label->setText(m_text);
}

void ViewTipItem::resetNode() { ToastCommon::resetNode(animNode.get()); }

void ViewTipItem::onActionFinish() {
    setVisible(false);
    isDone = true;
    // With the text cleared, equals() no longer matches the old message against this finished
    // toast.
    m_text.clear();
}

void ViewTipItem::reset() {
    centerNode.reset();
    itemList.clear();
}
