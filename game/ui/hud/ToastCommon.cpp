#include "game/ui/hud/ToastCommon.h"

#include "framework/view/Director.h"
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
