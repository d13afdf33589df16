#pragma once
// The item gain or loss tip ("ui://base/ViewTipIcon"): an item's icon and "+N" / "-N".
// Created as a view; plays its transition "in" and disposes itself when it ends.
#include <cstdint>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class ViewTipIcon : public ViewBase {
public:
    std::string getSourceName() override { return "ui://base/ViewTipIcon"; }
    // labelAmount shows "{0}{1}" with "-" for a negative amount, else "+", and the absolute
    // amount; loaderIcon the item's item_db icon.
    void fillData(const std::string& itemId, int32_t amount);
    void onCreate() override;

    engine::Ref<ui::Component> comNode;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelAmount;

    EXPORT_NODES(ViewTipIcon, EXPORT_NODE(CC, comNode), EXPORT_NODE(CC, loaderIcon), EXPORT_NODE(CC, labelAmount))
};
