#pragma once
// A ManagerWorld in which the reward popups can open: the Director's layers and the UI
// packages of the popups and of the waiting overlay.
#include <string>
#include <vector>

#include "ManagerWorld.h"
#include "framework/view/Director.h"
#include "game/state/records/ItemInfo.h"

namespace colony::test {

class RewardWorld : public ManagerWorld {
protected:
    void SetUp() override;

    // The package "itemGot" with the items named; a broken item is a picture, which no
    // panel can be built from.
    void registerPopupPackage(const std::vector<std::string>& items = {"PanelItemGet", "PanelSkinGet"},
                              const std::vector<std::string>& broken = {});
    // The first open popup of type P that is not closing (its close animation runs 0.2 s),
    // or null.
    template <class P>
    static P* popup() {
        for (PanelBase* p : Director::getPanels())
            if (auto* found = dynamic_cast<P*>(p); found && !found->isClosing()) return found;
        return nullptr;
    }
    // What a popup was opened with (an empty record for anything else).
    static ItemInfo contextOf(PanelBase* panel);
    // The popup's collect button: the context's callback with the ratio, then close.
    static void collect(PanelBase* panel, int32_t ratio = 1);
    int count(const std::string& id) const { return static_cast<int>(eventsOf(id).size()); }
};

}  // namespace colony::test
