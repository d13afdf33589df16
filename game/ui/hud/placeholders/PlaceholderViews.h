#pragma once
// Views that only bind their nodes; nothing in the game creates them yet.
#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "platform/ui/TextField.h"

class ViewGuideTip : public ViewBase {
public:
    std::string getSourceName() override { return "ui://PanelGuide/ViewGuideTip"; }
    // Bound to no node.
    void on_click_labelContent();

    engine::Ref<ui::TextField> labelContent;

    EXPORT_NODES(ViewGuideTip, EXPORT_NODE(CC, labelContent))
};

class ViewIconHutuiWechat : public ViewBase {
public:
    std::string getSourceName() override { return "ui://channel/ViewIconHutuiWechat"; }

    EXPORT_NODES(ViewIconHutuiWechat)
};
