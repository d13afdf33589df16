// The research dialog's cells: the skin cells (select, wear, buy with tickets), the ability
// card's property rows, and the research tree's rows and entries.

#include "game/ui/dialogs/ResearchDialogWorld.h"
#include "game/ui/hud/research/CustomResearchNengLiProperty.h"
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"

namespace colony::test {
namespace {

// Follows two cells: index 0 holds skin 99 and index 2 holds skin 305. Controller c4 shows the
// selection and c3 the worn skin, with page 1 meaning yes.
TEST_F(ResearchDialogs, SkinCellsSelectWearAndBuyWithTickets) {
    auto p = open();
    ASSERT_TRUE(p);
    // Not owned: the tap only selects.
    skinCell(p.get(), 2)->on_click_buttonEvent();
    frames(2);
    EXPECT_EQ(p->selectedSkinId, "305");
    EXPECT_EQ(page(skinCell(p.get(), 2), "c4"), 1);
    EXPECT_EQ(page(skinCell(p.get(), 0), "c4"), 0);
    EXPECT_FALSE(mgrCherryTree::isOwnedDress("305"));

    mItem::Inst->setItem(ITEM_ID::SKIN_TICKET, 1);
    // The price is 2 tickets: with one, the tap gives only the toast and no skin; with two, the
    // purchase goes through and leaves 0.
    skinCell(p.get(), 2)->on_click_buttonBuy();
    EXPECT_EQ(toasts.back(), "皮肤券不足");
    EXPECT_FALSE(mgrCherryTree::isOwnedDress("305"));
    mItem::Inst->setItem(ITEM_ID::SKIN_TICKET, 2);
    skinCell(p.get(), 2)->on_click_buttonBuy();
    EXPECT_NE(Director::findPanel<PanelSkinGet>(), nullptr) << "the skin's reward popup opens";
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::SKIN_TICKET), 0);
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("305"));
    // Buying also puts the skin on, in dress type 3, without a further tap.
    EXPECT_EQ(mgrCherryTree::getUsingPartIdByDressType(3), 305);
    frames(2);
    EXPECT_EQ(page(skinCell(p.get(), 2), "c3"), 1) << "the worn marker moves at once";

    // Owned but not worn: the tap selects and wears it.
    skinCell(p.get(), 0)->on_click_buttonEvent();
    frames(2);
    EXPECT_EQ(p->selectedSkinId, "99");
    EXPECT_EQ(mgrCherryTree::getUsingPartIdByDressType(3), 99);
    EXPECT_EQ(page(skinCell(p.get(), 0), "c3"), 1);
    EXPECT_EQ(page(skinCell(p.get(), 2), "c3"), 0);
}

TEST_F(ResearchDialogs, CardPropertyRowsShowValueAndTwoDecimalGain) {
    // The stored level counts from 0 and the card's label from 1, so this 0 is read back as "1"
    // below.
    mgrMainRole::currSaveInfo.roleType2LevelDict["1"] = 0;
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab2();
    auto* card = p->frontCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->currRoleType, 1);
    EXPECT_EQ(card->labelName->text(), "我");
    EXPECT_EQ(card->labelLv->text(), "1");
    ASSERT_EQ(card->listProperty->numItems(), 6);
    // The cast gives null for a child that is missing or of another type; the assert below checks
    // this for the first two rows before they are read.
    auto row = [card](int i) { return dynamic_cast<CustomResearchNengLiPropertyItem*>(card->listProperty->getChildAt(i)); };
    ASSERT_TRUE(row(0) && row(1));
    // The current value is printed without padding, as 3 or 1.5, while the gain carries a plus
    // sign and a fixed two decimals, as +1.00 or +0.25.
    EXPECT_EQ(row(0)->labelCurrValue->text(), "3");
    EXPECT_EQ(row(0)->labelNextValue->text(), "+1.00");
    EXPECT_EQ(row(1)->labelCurrValue->text(), "1.5");
    EXPECT_EQ(row(1)->labelNextValue->text(), "+0.25");
    EXPECT_TRUE(row(1)->labelNextValue->visible());
    EXPECT_FALSE(row(4)->labelNextValue->visible()) << "no gain, no label";
    EXPECT_EQ(page(row(2), "c1"), 2);
    EXPECT_EQ(page(card, "c2"), 0);
}

TEST_F(ResearchDialogs, TreeItemsShowProgressAndOneSelectionAcrossRows) {
    unlockResearchTab();
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab3();
    frames(3);
    // Rows top-down: layer 2, 1, 0.
    auto rowAt = [&p](int i) {
        // getChildAt counts children, not items, so the list first converts the item index. The
        // cast then yields null if the child is not a tree row, which the assert after the lambda
        // catches.
        return dynamic_cast<CustomResearchTabResearchListItem*>(
            p->listResearch->getChildAt(p->listResearch->itemIndexToChildIndex(i)));
    };
    ASSERT_TRUE(rowAt(0) && rowAt(1) && rowAt(2));
    EXPECT_EQ(page(rowAt(0), "nextItemCount"), 3) << "top row";
    EXPECT_EQ(page(rowAt(0), "currItemCount"), 0);
    EXPECT_EQ(page(rowAt(2), "currItemCount"), 1);
    EXPECT_EQ(page(rowAt(2), "nextItemCount"), 1);
    auto* c0 = rowAt(1)->customItem1.get();
    ASSERT_EQ(c0->currResearchId, "c0");
    EXPECT_EQ(c0->labelProgress->text(), "2/5");
    // The bar runs from 0 to 100: 2 of 5 levels gives 2 / 5 * 100 = 40.
    EXPECT_DOUBLE_EQ(c0->progressBar->value(), 40);
    EXPECT_TRUE(c0->grayed()) << "layer ahead";
    EXPECT_DOUBLE_EQ(rowAt(1)->customItem2->progressBar->value(), 100) << "no levels: full bar";
    auto* b0 = rowAt(2)->customItem2.get();
    ASSERT_EQ(b0->currResearchId, "b0");
    EXPECT_EQ(page(b0, "c2"), 1);
    // The saved state is changed directly, so setResearch is called again to make the cell read
    // it. A finished entry then shows all of its levels, 5/5, and a full bar.
    mgrResearch::currSaveInfo.researchedDict["b0"] = true;
    b0->setResearch("b0", false);
    EXPECT_EQ(b0->labelProgress->text(), "5/5");
    EXPECT_DOUBLE_EQ(b0->progressBar->value(), 100);

    // The tap marks c0 in the middle row. The later tap on customItem1 of the bottom row must
    // clear that mark, since the rows share one selection, and the dialog's currResearchId follows
    // it to "a0".
    c0->on_click_buttonEvent();
    frames(2);
    EXPECT_EQ(page(c0, "c1"), 1);
    EXPECT_EQ(page(rowAt(2)->customItem1.get(), "c1"), 0);
    EXPECT_EQ(page(p->customResearchingItem.get(), "c1"), 0) << "the stand-alone entry ignores it";
    rowAt(2)->customItem1->on_click_buttonEvent();
    frames(2);
    EXPECT_EQ(page(c0, "c1"), 0);
    EXPECT_EQ(page(rowAt(2)->customItem1.get(), "c1"), 1);
    EXPECT_EQ(p->currResearchId, "a0");
}

}  // namespace
}  // namespace colony::test
