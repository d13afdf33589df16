/*
 * Carries out the toast steps that do not depend on the item type: it creates the centred parent
 * node of a queue, shrinks labels that are too wide, replays a toast requested again and resets
 * its moving node.
 */
#include "game/ui/hud/ToastCommon.h"

#include "framework/view/Director.h"
#include "platform/tween/NodeTweens.h"
#include "platform/ui/Root.h"

ui::Component* ToastCommon::makeCenterNode(const std::string& name) {
    auto* node = ui::make<ui::Component>();
    node->setName(name);
    node->setBatching(true);
    if (ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP)) layer->addChild(node);
    ui::Root& root = ui::Root::inst();
    node->setPosition(root.width() * 0.5f, root.height() * 0.5f);
    return node;
}

void ToastCommon::fitLabel(ui::TextField* label) {
    if (!label) return;
    float rootW = ui::Root::inst().width();
    float w = label->width();
    if (w >= rootW && w > 0)
        label->setScale(rootW / w, rootW / w);
    else
        label->setScale(1, 1);
}

void ToastCommon::keepAnim(ui::Component* node, const tween::SequencePtr& normal, tween::SequencePtr& keep,
                           bool ignoreTimeScale, const engine::Lifetime* owner, std::function<void()> onFinish) {
    if (normal) normal->pause();
    if (!node) return;
    node->setAlpha(1);
    node->setY(offset_y);
    node->setScale(0, 0);
    // A later call only restarts the stored sequence, so the owner, time-scale setting and
    // onFinish of the first call stay in force.
    if (keep) {
        keep->pause();
        keep->restart();
        return;
    }
    keep = tween::sequence();
    keep->append(tween::scale(node, engine::Vector2{1, 1}, 0.2f));
    keep->appendInterval(2.0f);
    keep->append(tween::fade(node, 0, 0.2f));
    keep->appendCallback(std::move(onFinish));
    // Auto-kill is off so that the finished sequence survives for the restart above.
    keep->setIgnoreTimeScale(ignoreTimeScale).setAutoKill(false).setTarget(owner);
}

void ToastCommon::resetNode(ui::Component* node) {
    if (!node) return;
    node->setPosition(0, 0);
    node->setAlpha(0);
}
