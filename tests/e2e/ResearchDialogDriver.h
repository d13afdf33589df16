#pragma once
// The end-to-end driver with the research dialog at hand: opened from the HUD's button as a
// player opens it, and the research tree's entries found among the list's rows.
#include <string>

#include "GameDriver.h"
#include "framework/view/Director.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/hud/PanelGame.h"
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"

namespace colony::test {

class ResearchDialogDriver : public GameDriver {
protected:
    static PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    // The research dialog opened from the HUD, loaded and past its open animation.
    PanelResearchDialog* openResearch() {
        if (!tap(hud(), "cc_buttonResearch", 5)) return nullptr;
        PanelResearchDialog* p = waitPanel<PanelResearchDialog>(120);
        if (!p || !host->runUntil([p] { return p->isLoaded(); }, 120)) return nullptr;
        frames(30);
        return p;
    }
    // The research tree's entry on show for the research, among the list's rows in view.
    static CustomResearchTabResearchListItemInnerItem* entryOf(PanelResearchDialog* p, const std::string& id) {
        for (ui::Node* n : p->listResearch->children()) {
            auto* row = dynamic_cast<CustomResearchTabResearchListItem*>(n);
            if (!row) continue;
            for (auto* item : {row->customItem1.get(), row->customItem2.get(), row->customItem3.get()})
                if (item && item->currResearchId == id && item->visibleOnStage()) return item;
        }
        return nullptr;
    }
};

}  // namespace colony::test
