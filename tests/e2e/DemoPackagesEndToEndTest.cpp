// The demo UI packages as a player meets them, from content/Records/research.json (every
// ant kind at level 9, 5 diamonds): a tap at the centre of a research dialog cell selects
// it, the research tab shows the description page its controller picks and no running
// title once the research is done, the ant-support offer closes from either page, the
// texts taken from the tables hold no placeholder, and the number alert shows its "+N".
#include <functional>
#include <string>
#include <vector>

#include "ResearchDialogDriver.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "framework/view/PanelTypes.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelResearchCompleteDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/hud/CustomScoreBar.h"
#include "game/ui/hud/PanelGame.h"
#include "game/ui/hud/research/CustomResearchSkinListItem.h"
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace colony::test {
namespace {

class DemoPackagesEndToEnd : public ResearchDialogDriver {
protected:
    void SetUp() override {
        GameDriver::SetUp();
        useRecord("research.json");
    }
    static CustomResearchSkinListItem* skinCellOf(PanelResearchDialog* p, const std::string& id) {
        for (ui::Node* n : p->listSkin->children())
            if (auto* cell = dynamic_cast<CustomResearchSkinListItem*>(n); cell && cell->skinId == id) return cell;
        return nullptr;
    }
    // The research tab's title and description labels on show, as "name=text" lines.
    static std::string shownTexts(PanelResearchDialog* p) {
        std::string out;
        const std::pair<const char*, ui::TextField*> labels[] = {
            {"tip", p->labelResearchNameTip.get()},
            {"curr", p->labelCurrResearchDesc.get()},
            {"next", p->labelNextResearchDesc.get()},
            {"only", p->labelNextResearchDesc0Max.get()},
        };
        for (const auto& [name, label] : labels)
            if (label && label->visibleOnStage()) out += std::string(name) + "=" + label->text() + "\n";
        return out;
    }
    // Plays the research tab's way through one research, by taps: start, `videos` videos,
    // the completion dialog's OK. The completion dialog (loaded) is handed to `seen`.
    void researchByVideo(PanelResearchDialog* p, int videos, const std::function<void(PanelResearchCompleteDialog*)>& seen) {
        const std::string id = p->currResearchId;
        ASSERT_TRUE(tap(p, "cc_buttonResearchLvup"));
        for (int i = 0; i < videos; ++i) {
            const int32_t left = mgrResearch::getResearchCompleteLeftTime(id);
            ASSERT_TRUE(tap(p, "cc_buttonSpeedUpResearch"));
            ASSERT_TRUE(host->runUntil([&] { return mgrResearch::getResearchCompleteLeftTime(id) < left; }, 60 * 10))
                << communicationLog();
        }
        PanelResearchCompleteDialog* done = waitPanel<PanelResearchCompleteDialog>(60 * 3);
        ASSERT_NE(done, nullptr) << log->dump();
        ASSERT_TRUE(host->runUntil([done] { return done->isLoaded(); }, 120));
        frames(3);
        seen(done);
        engine::Ref<PanelResearchCompleteDialog> ref(done);
        ASSERT_TRUE(tap(done, "cc_buttonOk", 3));
        ASSERT_TRUE(host->runUntil([&ref] { return !ref; }, 120));
        frames(5);
    }
};

// The labels and icons drawn over a cell's button let a tap at its centre through to it.
TEST_F(DemoPackagesEndToEnd, ATapAtTheCentreOfAResearchCellSelectsIt) {
    bootToHud();
    PanelResearchDialog* p = openResearch();
    ASSERT_NE(p, nullptr) << log->dump();
    struct Case {
        const char* what;
        const char* tab;
        std::function<ui::Node*()> cell;
        std::function<bool()> selected;
    };
    const Case cases[] = {
        {"a skin of the skins tab", "cc_buttonTab1", [p] { return skinCellOf(p, "302"); },
         [p] { return p->selectedSkinId == "302"; }},
        {"an entry of the research tree", "cc_buttonTab3", [p] { return entryOf(p, "3"); },
         [p] { return p->currResearchId == "3"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tap(p, c.tab));
        frames(3);
        ui::Node* cell = c.cell();
        ASSERT_NE(cell, nullptr) << dumpUi(p);
        ASSERT_FALSE(c.selected()) << "not selected before the tap";
        ASSERT_TRUE(tap(cell, "cc_buttonEvent")) << dumpUi(cell);
        EXPECT_TRUE(c.selected());
    }
}

// The research tab shows the description its page "c2" picks, and the running title only
// while the research runs; every description is the table's finished text.
TEST_F(DemoPackagesEndToEnd, TheResearchTabShowsThePageOfTheSelectedEntryAndNoRunningTitleOnceDone) {
    bootToHud();
    PanelResearchDialog* p = openResearch();
    ASSERT_NE(p, nullptr) << log->dump();
    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    frames(3);
    ASSERT_EQ(p->currResearchId, "1");
    EXPECT_EQ(p->resNode->getController("c2")->selectedIndex(), 0);
    EXPECT_EQ(shownTexts(p), "only=虫肉更多 20%\n") << "a first level shows what the next one gives";

    researchByVideo(p, 1, [](PanelResearchCompleteDialog* done) {
        EXPECT_EQ(done->labelResearch->text(), "研究完成：虫肉更多");
        EXPECT_EQ(done->labelDesc->text(), "虫肉更多 10%");
    });
    ASSERT_TRUE(mgrResearch::isResearched("1"));
    ASSERT_EQ(p->currResearchId, "2") << "on to the type's next entry";
    EXPECT_EQ(shownTexts(p), "only=虫肉更多 20%\n") << "no running title after the research";

    // The type's last entry, once researched, and an entry of a locked layer.
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 10);
    frames(2);
    researchByVideo(p, 2, [](PanelResearchCompleteDialog*) {});  // 120 s, 60 s a video
    ASSERT_TRUE(mgrResearch::isResearched("2"));
    struct Case {
        const char* what;
        std::string id;
        int page;
        std::string shown;
    };
    for (const Case& c : {Case{"the type's last entry, researched", "2", 2, "only=虫肉更多 20%\n"},
                          Case{"an entry of a locked layer", "7", 3, "only=喂养更快 10%\n"}}) {
        SCOPED_TRACE(c.what);
        CustomResearchTabResearchListItemInnerItem* entry = entryOf(p, c.id);
        ASSERT_NE(entry, nullptr) << dumpUi(p->listResearch.get());
        ASSERT_TRUE(tap(entry, "cc_buttonEvent"));
        ASSERT_EQ(p->currResearchId, c.id);
        EXPECT_EQ(p->resNode->getController("c2")->selectedIndex(), c.page);
        EXPECT_EQ(shownTexts(p), c.shown);
    }
}

// The offer closes without a claim from its free page (never claimed) and its video page.
TEST_F(DemoPackagesEndToEnd, TheAntSupportOfferClosesFromEitherPage) {
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    struct Case {
        const char* what;
        int claims;
        const char* button;
    };
    for (const Case& c : {Case{"free page", 0, "cc_buttonClose"}, Case{"video page", 1, "cc_buttonCloseAd"}}) {
        SCOPED_TRACE(c.what);
        while (mgrGame::getAdedAntSupportCount() < c.claims) mgrGame::addAdedAntSupportCount();
        ASSERT_TRUE(tap(hud(), "cc_buttonAntSupport", 5));
        PanelAntSupportDialog* support = waitPanel<PanelAntSupportDialog>(120);
        ASSERT_NE(support, nullptr);
        ASSERT_TRUE(host->runUntil([support] { return support->isLoaded(); }, 120));
        frames(30);
        engine::Ref<PanelAntSupportDialog> ref(support);
        EXPECT_EQ(support->resNode->getController("c2")->selectedIndex(), c.claims > 0 ? 1 : 0);
        ASSERT_TRUE(tap(support, c.button)) << dumpUi(support);
        EXPECT_TRUE(host->runUntil([&ref] { return !ref; }, 120));
        EXPECT_EQ(mgrGame::getAdedAntSupportCount(), c.claims) << "closed without a claim";
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
}

TEST_F(DemoPackagesEndToEnd, TheQuestStripNamesItsGoal) {
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    frames(70);  // the strip redraws every second
    auto* name = dynamic_cast<ui::TextField*>(find(hud(), "cc_customManQuest/cc_labelQuestName"));
    ASSERT_NE(name, nullptr) << dumpUi(hud());
    EXPECT_EQ(name->text(), "消灭3只甲虫");
}

TEST_F(DemoPackagesEndToEnd, TheNumberAlertShowsItsPlusN) {
    bootToHud();
    mgrAlert::alertNumber({360, 640});
    frames(3);
    auto* score = dynamic_cast<ui::TextField*>(find(Director::getLayer(PANEL_LAYER::TOP), "cc_score"));
    ASSERT_NE(score, nullptr) << dumpUi();
    EXPECT_TRUE(score->visibleOnStage());
    const std::string text = score->text();
    ASSERT_EQ(text.size(), 5u) << text;
    EXPECT_EQ(text[0], '+');
    const int value = std::stoi(text.substr(1));
    EXPECT_GE(value, 1000);
    EXPECT_LE(value, 9999);
}

}  // namespace
}  // namespace colony::test
