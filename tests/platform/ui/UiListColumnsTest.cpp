// Columns of a virtual list: item i in row i / columns and column i % columns, the window
// of whole rows, scrolling by rows, and lists that keep one column.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/List.h"

namespace colony::test {
namespace {

class ListColumns : public UiWorld {
protected:
    ui::List* makeList(int count) {
        ui::Packages::addPackage(R"({"name": "cols", "items": [{"name": "Cell", "extends": "button", "width": 100, "height": 40}]})",
                                 "test", nullptr);
        auto* l = dynamic_cast<ui::List*>(build(R"({"name": "l", "type": "list", "defaultItem": "ui://cols/Cell",
                                                   "width": 400, "height": 100, "virtual": true})"));
        l->itemRenderer = [](int index, ui::Node* item) { item->setText(std::to_string(index)); };
        l->setNumItems(count);
        return l;
    }
};

TEST_F(ListColumns, VirtualListLaysItemsOutInRowsOfColumns) {
    ui::List* l = makeList(10);
    EXPECT_EQ(l->columnCount(), 1);
    l->setColumnCount(4);
    EXPECT_EQ(l->columnCount(), 4);
    // 100 px show 3 rows (2.5 + 1): 12 cells for 10 items.
    ASSERT_EQ(l->numChildren(), 10);
    ui::Node* sixth = l->getChildAt(5);
    EXPECT_EQ(sixth->text(), "5");
    EXPECT_FLOAT_EQ(sixth->x(), 100);
    EXPECT_FLOAT_EQ(sixth->y(), 40);

    l->setNumItems(40);  // 10 rows of 40 px
    EXPECT_EQ(l->numChildren(), 16) << "whole rows: (ceil(100/40)+1) x 4";
    l->scrollToView(39);
    EXPECT_EQ(l->firstIndex() % 4, 0) << "the window starts at a row";
    EXPECT_FLOAT_EQ(l->scrollPos(), 10 * 40 - 100);
    int last = l->itemIndexToChildIndex(39);
    ASSERT_GE(last, 0);
    EXPECT_FLOAT_EQ(l->getChildAt(last)->x(), 300);
    EXPECT_FLOAT_EQ(l->getChildAt(last)->y(), 9 * 40 - l->scrollPos());
}

TEST_F(ListColumns, ColumnsNeedAVirtualSingleColumnList) {
    ui::List* l = makeList(3);
    l->setColumnCount(0);
    EXPECT_EQ(l->columnCount(), 1) << "at least one";
    l->setLayout(ui::ListLayout::SingleRow);
    l->setColumnCount(3);
    EXPECT_EQ(l->columnCount(), 1) << "a row list keeps one";
}

}  // namespace
}  // namespace colony::test
