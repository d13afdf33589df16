#pragma once
// Base of the rewarded-video offer dialogs. At load, in this order: the game pause (for the
// pausing dialogs), the "opened" counter, the page (controller "c1" of the root), and, when
// the shown page offers the video, the statistic of the ad point and the remote switch
// (b_only_show_ad_btn = 1 hides the no-thanks button and shows the plain close button);
// then the dialog listens for "ADV_SHOW_SUC" and takes only its own ad point's, matched by
// name. The watch button plays the point's video; the close buttons close without a grant.
// Once the dialog's close has begun it plays no video and takes no success, so a dialog
// that closes on its grant grants once per opening, however many taps or results arrive
// during its close animation. The pause is given back at disposal, after the close
// animation. Subclasses bind the close buttons they have (buttonClose, buttonCloseAd) in
// their own node list.
#include <cstdint>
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
    // Adds the dialog's own UI package ("Assets/Game/kev/<package>/<package>" of its
    // source) to the preload list when it is not registered yet.
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;
    void onLoaded() override;
    void dispose() override;

    // The pages' controller "c1" of the root node; null without one.
    ui::Controller* pages();
    // The page shown (0 without pages).
    int32_t page();
    // Plays the ad point's video with offerParam(); the dialog stays open.
    void watch() { playVideo(advId, offerParam()); }
    // Plays an ad point's video for this dialog; nothing once its close has begun.
    void playVideo(const std::string& advName, const std::string& param);
    // The statistic of the ad point and the remote switch, for a paid page that shows now.
    void showOffer();
    // b_only_show_ad_btn = 1: the no-thanks button hidden, the plain close button shown.
    void applyOnlyAdSwitch();

    // a x b in 64 bits, saturated at the 32-bit bounds (the dialogs' shown and granted amounts).
    static int32_t saturatedProduct(int64_t a, int64_t b);

    void on_click_buttonClose();
    void on_click_buttonCloseAd();

    std::string advId;
    bool pausesGame = false;
    bool appliesOnlyAdSwitch = true;  // the remote switch b_only_show_ad_btn
    GamePause::Hold pauseHold;
    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonCloseAd;

protected:
    // The "opened" counter, for the dialogs that keep one.
    virtual void markOpened() {}
    // Before the page: false stops the pattern (the dialog closed itself).
    virtual bool prepareOffer() { return true; }
    // Chooses the page; -1 leaves the package's page.
    virtual int32_t choosePage() { return -1; }
    // Whether the page shown at load offers the video (dialogs with a free page: only the
    // paid one; dialogs that show their offer later return false and call showOffer()).
    virtual bool offerShownAtLoad() { return true; }
    // Whether the dialog listens for its success at all.
    virtual bool listensForOffer() { return true; }
    // Whether a success of that ad point is the dialog's own (dialogs with several points).
    virtual bool isOwnOffer(const std::string& advName) const { return advName == advId; }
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
