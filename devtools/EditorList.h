#pragma once
// A list picker: one text item per entry in a virtual list of columns; a click on an item
// closes the panel and reports the entry's index. Opened with a ListData context.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devtools/panels/EditorPanels.h"

struct ListData {
    std::vector<std::string> items;
    std::function<void(int32_t)> onSelect;
    int32_t width = 0;  // the wanted item width
    std::function<void()> onCancel;
};

class EditorList : public EditorPanelBase {
public:
    static constexpr float kListWidth = 500;
    static constexpr float kItemHeight = 50;

    std::string getSourceName() override { return "ui://debug/EditorList"; }
    void onLoaded() override;
    void on_click_btnClose();

    static EditorList* openList(std::vector<std::string> items, std::function<void(int32_t)> onSelect, int32_t width,
                                std::function<void()> onCancel = {});
    // The same from a plain array of texts.
    template <size_t N>
    static EditorList* openList(const std::string (&items)[N], std::function<void(int32_t)> onSelect, int32_t width,
                                std::function<void()> onCancel = {}) {
        return openList(std::vector<std::string>(items, items + N), std::move(onSelect), width, std::move(onCancel));
    }

    // Columns and item width for a wanted width; a width of 0 or less gives one column.
    static int32_t columnsFor(int32_t width);
    int32_t columns() const { return columns_; }
    float itemWidth() const { return itemWidth_; }

    std::vector<std::string> allItems;
    std::vector<std::string> curItems;
    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::List> scrollList;
    engine::Ref<ui::TextInput> input;

    EXPORT_NODES(EditorList, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, scrollList), EXPORT_NODE(cc, input))

private:
    void onInput() {}
    ListData data_;
    int32_t columns_ = 1;
    float itemWidth_ = kListWidth;
};
