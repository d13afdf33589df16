#include "devtools/EditorList.h"

#include <algorithm>
#include <any>

#include "framework/view/Director.h"
#include "platform/engine/Log.h"

int32_t EditorList::columnsFor(int32_t width) {
    if (width <= 0) return 1;
    return std::max<int32_t>(1, static_cast<int32_t>(kListWidth) / width);
}

EditorList* EditorList::openList(std::vector<std::string> items, std::function<void(int32_t)> onSelect,
                                 int32_t width, std::function<void()> onCancel) {
    ListData data{std::move(items), std::move(onSelect), width, std::move(onCancel)};
    return Director::openPanel<EditorList>(std::any(std::move(data)));
}

void EditorList::onLoaded() {
    const auto* data = std::any_cast<ListData>(&context);
    if (!data) {
        engine::Log::warning("EditorList: opened without a ListData");
        return;
    }
    data_ = *data;
    allItems = data_.items;
    columns_ = columnsFor(data_.width);
    itemWidth_ = kListWidth / static_cast<float>(columns_);
    ui::List* list = scrollList.get();
    if (list) {
        engine::Ref<EditorList> self(this);
        list->itemRenderer = [self](int index, ui::Node* item) {
            EditorList* me = self.get();
            if (!me || index < 0 || static_cast<size_t>(index) >= me->curItems.size()) return;
            item->setText(me->curItems[static_cast<size_t>(index)]);
            item->setSize(me->itemWidth_, kItemHeight);
            item->data = index;
        };
        list->onClickItem([self](ui::EventContext& ctx) {
            EditorList* me = self.get();
            auto* const* item = std::any_cast<ui::Node*>(&ctx.data);
            if (!me || !item || !*item) return;
            const auto* index = std::any_cast<int>(&(*item)->data);
            if (!index) return;
            int32_t chosen = *index;
            auto onSelect = me->data_.onSelect;
            me->close(false);
            if (onSelect) onSelect(chosen);
        });
        list->setVirtual();
        list->setColumnCount(columns_);
    }
    curItems = allItems;
    if (list) list->setNumItems(static_cast<int>(curItems.size()));
    if (auto* in = input.get()) {
        engine::Ref<EditorList> self(this);
        in->on(ui::EventType::Changed, [self](ui::EventContext&) {
            if (EditorList* me = self.get()) me->onInput();
        });
    }
}

void EditorList::on_click_btnClose() {
    engine::Log::info("---> on_click_btnClose");
    auto onCancel = data_.onCancel;
    close(false);
    if (onCancel) onCancel();
}
