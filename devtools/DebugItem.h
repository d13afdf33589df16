#pragma once
// The item cheat panel ("ui://debug/DebugItem"): pick an item type, then an item, and add
// or remove the amount typed in (reason 4). Its opening does nothing, so the type options
// and the list renderer are left for a developer to wire.
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/DebugBase.h"
#include "devtools/editor/CustomEditorWidgets.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"

class DebugItem : public DebugBase {
public:
    static constexpr int32_t kReason = 4;

    std::string getSourceName() override { return "ui://debug/DebugItem"; }

    // The item type is the value read as an integer: lists the item_db ids of that type.
    void onSelectType(const CustomEditorOption::Value& value);
    void onClickItem(const std::string& itemId);
    void on_click_btnAdd();
    void on_click_btnClose();

    // The typed amount: 0 when it is not a number or lies outside +-2147483647.
    static int64_t parseAmount(const std::string& text);

    std::vector<CustomEditorOption::CustomOptionData> _itemTypes;
    std::vector<std::string> _allItems;
    std::string _curSelectItem;
    int32_t _curItemType = 0;
    engine::Ref<ui::Button> btnClose;
    engine::Ref<CustomEditorOption> options;
    engine::Ref<ui::Button> btnAdd;
    engine::Ref<ui::List> itemScroll;
    engine::Ref<ui::TextField> itemInfo;
    engine::Ref<ui::TextInput> inputBox;

    EXPORT_NODES(DebugItem, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, options), EXPORT_CLICK(cc, btnAdd),
                 EXPORT_NODE(cc, itemScroll), EXPORT_NODE(cc, itemInfo), EXPORT_NODE(cc, inputBox))
};
