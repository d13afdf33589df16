/*
 * Keeps the child nodes in step with a data count and hands them to the renderer. setNumItems
 * adjusts the number of children, using a pool kept per item url, clamps the scroll position, then
 * calls render, which picks the first data index, places the children and runs the renderer. In
 * virtual mode first_ maps child positions to data indexes, so render sets it before layout. Urls
 * and click hooks are recorded by node id and stay valid while an item is pooled.
 */
#include "platform/ui/List.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"

namespace ui {

std::string List::resolve(const std::string& url) const { return url.empty() ? defaultItem_ : url; }

Node* List::getFromPool(const std::string& url) {
    std::string u = resolve(url);
    auto& v = pool_[u];
    while (!v.empty()) {
        Node* n = v.back().get();
        v.pop_back();
        if (n) return n;  // items disposed while pooled read as null
    }
    Node* n = u.empty() ? nullptr : ObjectFactory::newObject(u);
    if (!n) {
        engine::Log::error("ui: list " + name() + " cannot make item " + u);
        // A plain component stands in so that callers still get a node; it is later pooled under
        // the same url.
        n = make<Component>();
    }
    itemUrl_[n->id()] = u;
    return n;
}

void List::returnToPool(Node* item) {
    if (!item || item->isDisposed()) return;
    auto it = itemUrl_.find(item->id());
    // Nodes not made by getFromPool have no recorded url and go to the default item's pool.
    pool_[it == itemUrl_.end() ? defaultItem_ : it->second].emplace_back(item);
}

void List::hookItem(Node* item) {
    // A pooled item keeps its listener, so hooking it again on reuse would send ClickItem twice
    // per click.
    if (hooked_.count(item->id())) return;
    engine::Ref<Node> self(this);
    hooked_[item->id()] = item->onClick([self](EventContext& ctx) {
        auto* list = static_cast<List*>(self.get());
        if (!list) return;
        EventContext c;
        c.initiator = ctx.initiator;
        c.inputEvent = ctx.inputEvent;
        c.data = ctx.sender;
        list->dispatch(EventType::ClickItem, c);
    });
}

Node* List::addItemFromPool(const std::string& url) {
    Node* n = getFromPool(url);
    addChild(n);
    hookItem(n);
    layoutItems();
    return n;
}

void List::removeChildToPool(Node* item) {
    if (!item || item->parent() != this) return;
    removeChild(item);
    returnToPool(item);
}

void List::removeChildToPoolAt(int index) { removeChildToPool(getChildAt(index)); }

void List::removeChildrenToPool() {
    // Copied because each removal changes the child list.
    auto copy = children();
    for (auto* c : copy) removeChildToPool(c);
}

int List::poolSize() const {
    int n = 0;
    for (auto& [u, v] : pool_)
        for (auto& r : v)
            if (r) ++n;
    return n;
}

float List::itemExtent() const {
    float size = 0;
    if (numChildren() > 0) {
        Node* c = getChildAt(0);
        size = layout_ == ListLayout::SingleColumn ? c->height() : c->width();
    } else if (const PackageItem* it = Packages::getItemByURL(defaultItem_)) {
        size = layout_ == ListLayout::SingleColumn ? it->height : it->width;
    }
    return size + gap_;
}

int List::rowCount() const {
    int c = columnCount();
    // Rounds up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows.
    return (numItems_ + c - 1) / c;
}

int List::visibleCount() const {
    float ext = itemExtent();
    // With no measurable item or view, the window is the whole list.
    if (ext <= 0 || viewExtent() <= 0) return numItems_;
    // A view of 250 with an extent of 60 gives ceil(4.17) = 5 rows, plus one because a scrolled
    // view can cut a row at both ends; in 3 columns that is at most 18 items.
    int fit = static_cast<int>(std::ceil(viewExtent() / ext)) + 1;
    return std::min(numItems_, fit * columnCount());
}

void List::setVirtual() {
    virtual_ = true;
    setNumItems(numItems_);
}

void List::setColumnCount(int columns) {
    columns_ = std::max(1, columns);
    setNumItems(numItems_);
}

void List::setNumItems(int n) {
    numItems_ = std::max(0, n);
    // Items first so that their size is known, then the window.
    int want = numItems_;
    if (virtual_) {
        // visibleCount measures the first child, so one has to exist before the window is sized.
        if (numChildren() == 0 && want > 0) addItemFromPool();
        want = visibleCount();
    }
    while (numChildren() > want) removeChildToPoolAt(numChildren() - 1);
    while (numChildren() < want) addItemFromPool();
    // The last row has no gap after it: 10 rows of extent 60 with gap 10 in a view of 250 scroll
    // to at most 600 - 10 - 250 = 340.
    float maxScroll = std::max(0.0f, rowCount() * itemExtent() - gap_ - viewExtent());
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll);
    render();
}

void List::scrollToView(int index, bool setFirst) {
    if (index < 0 || index >= numItems_) return;
    float ext = itemExtent();
    float start = static_cast<float>(index / columnCount()) * ext, end = start + ext - gap_;
    float maxScroll = std::max(0.0f, rowCount() * ext - gap_ - viewExtent());
    // With extent 60, gap 10, view 250 and 10 single-column items, index 7 spans 420 to 470: from
    // scroll 0 the list moves to 220, or with setFirst to 420, then clamped to 340.
    if (setFirst || start < scroll_) scroll_ = start;
    else if (end > scroll_ + viewExtent()) scroll_ = end - viewExtent();
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll);
    render();
}

void List::refreshVirtualList() { render(); }

int List::childIndexToItemIndex(int childIndex) const {
    if (childIndex < 0 || childIndex >= numChildren()) return -1;
    return virtual_ ? first_ + childIndex : childIndex;
}

int List::itemIndexToChildIndex(int itemIndex) const {
    int c = virtual_ ? itemIndex - first_ : itemIndex;
    return c >= 0 && c < numChildren() ? c : -1;
}

void List::layoutItems() {
    float ext = itemExtent();
    int base = virtual_ ? first_ : 0;
    int columns = columnCount();
    float columnWidth = numChildren() > 0 ? getChildAt(0)->width() : 0;
    for (int i = 0; i < numChildren(); ++i) {
        Node* c = getChildAt(i);
        int index = base + i;
        // Item 7 in 3 columns is row 2, column 1; extent 60 and scroll 30 put it at 2 * 60 - 30 =
        // 90.
        float at = static_cast<float>(index / columns) * ext - scroll_;
        if (columns > 1) c->setPosition(static_cast<float>(index % columns) * columnWidth, at);
        else if (layout_ == ListLayout::SingleColumn) c->setPosition(c->x(), at);
        else c->setPosition(at, c->y());
    }
}

void List::render() {
    float ext = itemExtent();
    first_ = 0;
    if (virtual_ && ext > 0) {
        // Stops the window early enough that its last child still maps to an existing item.
        int maxFirst = std::max(0, numItems_ - numChildren());
        int columns = columnCount();
        first_ = std::clamp(static_cast<int>(std::floor(scroll_ / ext)) * columns, 0, maxFirst);
    }
    layoutItems();
    if (!itemRenderer) return;
    engine::Ref<Node> self(this);
    int shown = numChildren();
    // The renderer may dispose the list or remove children, so both are tested before each call;
    // the fixed count keeps children added meanwhile from extending the loop.
    for (int i = 0; i < shown && self && i < numChildren(); ++i) itemRenderer(childIndexToItemIndex(i), getChildAt(i));
    // The renderer may size the items; columns follow the first one's width.
    if (self && columnCount() > 1) layoutItems();
}

void List::dispose() {
    if (isDisposed()) return;
    // Pooled items have left the child list, so they are disposed here rather than with the
    // children.
    for (auto& [u, v] : pool_)
        for (auto& r : v)
            if (auto* n = r.get()) n->dispose();
    pool_.clear();
    itemUrl_.clear();
    hooked_.clear();
    Component::dispose();
}

void List::setup(const nlohmann::json& j) {
    Component::setup(j);
    if (!j.is_object()) return;
    defaultItem_ = j.value("defaultItem", defaultItem_);
    if (!defaultItem_.empty() && defaultItem_.rfind("ui://", 0) != 0) {
        std::string pkg = ObjectFactory::contextPackage();
        if (!pkg.empty()) defaultItem_ = Packages::url(pkg, defaultItem_);
    }
    gap_ = j.value("lineGap", gap_);
    for (auto* c : children()) hookItem(c);
    if (j.value("layout", std::string()) == "row") layout_ = ListLayout::SingleRow;
    if (j.value("virtual", false)) virtual_ = true;
    // Comes last because making items depends on the default url, gap, layout and mode read above.
    if (auto it = j.find("numItems"); it != j.end() && it->is_number_integer()) setNumItems(it->get<int>());
}

}  // namespace ui
