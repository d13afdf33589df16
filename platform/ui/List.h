#pragma once
// A list: a component whose children are items made from a default item url through the
// object factory (so registered classes come back), laid out in one column or one row.
//
// Setting numItems makes the children match the count (extra items go back to the pool,
// missing ones come from it) and calls the item renderer for every shown item. In virtual
// mode only the items that fit in the view (plus one) exist, and the renderer gets the
// data index of each; scrollToView moves the window. A single-column list in virtual
// mode may lay its items out in several columns (setColumnCount): item i then sits in
// row i / columns, column i % columns, each column as wide as the first item, and the
// window holds whole rows. A click on an item sends ClickItem
// to the list's listeners with the item node as the payload (EventContext::data, Node*).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {

enum class ListLayout { SingleColumn, SingleRow };

class List : public Component {
public:
    using ItemRenderer = std::function<void(int index, Node* item)>;

    List() = default;
    NodeKind kind() const override { return NodeKind::List; }

    ItemRenderer itemRenderer;
    const std::string& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    ListLayout layout() const { return layout_; }
    void setLayout(ListLayout l) { layout_ = l; }
    float lineGap() const { return gap_; }
    void setLineGap(float g) { gap_ = g; }

    int numItems() const { return numItems_; }
    void setNumItems(int n);
    void setVirtual();
    bool isVirtual() const { return virtual_; }
    // Columns of a virtual single-column list (at least 1; other lists keep 1).
    int columnCount() const { return virtual_ && layout_ == ListLayout::SingleColumn ? columns_ : 1; }
    void setColumnCount(int columns);
    // Scrolls so that the item of this data index is in view.
    void scrollToView(int index, bool setFirst = false);
    float scrollPos() const { return scroll_; }
    int firstIndex() const { return virtual_ ? first_ : 0; }
    int childIndexToItemIndex(int childIndex) const;
    int itemIndexToChildIndex(int itemIndex) const;
    void refreshVirtualList();

    // Items and the pool
    Node* getFromPool(const std::string& url = {});
    Node* addItemFromPool(const std::string& url = {});
    void returnToPool(Node* item);
    void removeChildToPool(Node* item);
    void removeChildToPoolAt(int index);
    void removeChildrenToPool();
    int poolSize() const;

    ListenerId onClickItem(Listener fn) { return on(EventType::ClickItem, std::move(fn)); }

    void dispose() override;
    void setup(const nlohmann::json& j) override;

private:
    std::string resolve(const std::string& url) const;
    float itemExtent() const;
    float viewExtent() const { return layout_ == ListLayout::SingleColumn ? height() : width(); }
    int visibleCount() const;
    int rowCount() const;
    void hookItem(Node* item);
    void layoutItems();
    void render();

    std::string defaultItem_;
    ListLayout layout_ = ListLayout::SingleColumn;
    float gap_ = 0;
    int numItems_ = 0;
    bool virtual_ = false;
    int columns_ = 1;
    float scroll_ = 0;
    int first_ = 0;
    std::map<std::string, std::vector<engine::Ref<Node>>> pool_;
    // By node id: the memory of a disposed item may be reused.
    std::map<std::string, std::string> itemUrl_;
    std::map<std::string, ListenerId> hooked_;
};

}  // namespace ui
