#pragma once
// Base of the rewarded-video offer dialogs. At load, in this order: the game pause (for the
// pausing dialogs), the "opened" counter, the page (controller "c1" of the root), and, when
// the shown page offers the video, the statistic of the ad point and the remote switch
// (b_only_show_ad_btn = 1 hides the no-thanks button and shows the plain close button);
// then the dialog listens for "ADV_SHOW_SUC" and takes only its own ad point's, matched by
// name. The watch button plays the point's video; the close buttons close without a grant.
// The pause is given back at disposal, after the close animation.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/AdvUserData.h"
#include "game/ui/dialogs/GamePause.h"
#include "platform/ui/Button.h"

namespace ui {
class Controller;
}

class OfferDialog : public PanelBase {
public:
    void onLoaded() override;
    void dispose() override;

    // The pages' controller "c1" of the root node; null without one.
    ui::Controller* pages();
    // The page shown (0 without pages).
    int32_t page();
    // Plays the ad point's video with offerParam(); the dialog stays open.
    void watch();
    // The statistic of the ad point and the remote switch, for a paid page that shows now.
    void showOffer();

    void on_click_buttonClose();
    void on_click_buttonCloseAd();

    std::string advId;
    bool pausesGame = false;
    GamePause::Hold pauseHold;
    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonCloseAd;

    EXPORT_NODES(OfferDialog, EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(cc, buttonCloseAd))

protected:
    // The "opened" counter, for the dialogs that keep one.
    virtual void markOpened() {}
    // Chooses the page; -1 leaves the package's page.
    virtual int32_t choosePage() { return -1; }
    // Whether the page shown at load offers the video (dialogs with a free page: only the
    // paid one; dialogs that show their offer later return false and call showOffer()).
    virtual bool offerShownAtLoad() { return true; }
    // After the common load steps.
    virtual void onOfferLoaded() {}
    // The video's parameter (null text: none).
    virtual std::string offerParam() { return {}; }
    // The dialog's own success: grant, then close or refresh.
    virtual void onOfferSuccess(const AdvUserData& data) = 0;
    // The no-thanks and plain close buttons of the remote switch.
    virtual ui::Node* noThanksButton() { return buttonCloseAd.get(); }
    virtual ui::Node* plainCloseButton() { return buttonClose.get(); }
};
