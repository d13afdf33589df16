// The settings dialog: the pause, the sliders and switches against the saved settings, the
// root pages from the remote fields, the gift code and copy commands, the gift's toasts and
// the two events it closes on.
#include <gtest/gtest.h>

#include "../../channel/ChannelWorld.h"
#include "../UiGameWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {
namespace {

// Opens the real settings panel through Director and checks it in both directions: settings
// written beforehand must show in its controls, and control events must reach the saved records.
// Effects are read from the scripted SDK backend's sent commands, from the time scale, or from the
// recorder count and tip texts that the fixture gathers from the event dispatcher. The settings
// are static, so a test writes the ones it depends on before it calls open(). A closed panel shows
// itself by its Ref turning false.
class SettingDialog : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        // The fixture keeps its own shared pointer to the backend, so a test can ask later which
        // commands the panel sent through the middleware.
        backend = std::make_shared<ScriptedBackend>();
        MavSdkMiddleware::setSdkBridge(backend);
        startInventory(true);
        addContentPackage("setting");
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED,
                                                [this](const std::any&) { ++recorderChanges; });
        // payloadAs gives null when the payload is of another type, so a tip that is not a string
        // is left out of the list.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& e) {
            if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e)) tips.push_back(*s);
        });
    }
    // Two frames pass before the panel is handed out, so a caller can assert isLoaded() and read
    // the controls at once.
    engine::Ref<PanelSetting> open() {
        engine::Ref<PanelSetting> p(Director::openPanel<PanelSetting>());
        frames(2);
        return p;
    }
    // A missing controller reads as -1, which matches no page expected here, so the check fails
    // instead of dereferencing null.
    static int rootPage(PanelSetting* p, const char* name) {
        ui::Controller* c = p->getResNode()->getController(name);
        return c ? c->selectedIndex() : -1;
    }
    // Waits a tenth of a second longer than the close time, so that a panel closed with its
    // animation is gone afterwards.
    void pastClose() { seconds(PanelBase::kCloseTime + 0.1f); }

    std::shared_ptr<ScriptedBackend> backend;
    int recorderChanges = 0;
    std::vector<std::string> tips;
};

TEST_F(SettingDialog, PausesWhileOpenAndTheControlsStartFromTheSavedSettings) {
    // Neither 0 nor 1, so both the pause and the value after closing are visible changes. Closing
    // sets the scale to 1 and does not bring 0.5 back.
    engine::Time::setTimeScale(0.5f);
    mgrSdk::uuid = "uuid-42";
    mgrSdk::channelUserId = std::string();
    mgrGame::setVibrateEnable(false);
    mgrVideoRecorder::setUserOpenVideoRecord(true);
    db::tez_db::isSupportVibrate = true;
    db::tez_db::isSupportRecordShare = false;
    db::tez_db::b_advanced_setting = 1;
    db::tez_db::b_qq_privacy_btn_text = 1;
    db::tez_db::s_kefu_text = "客服: help@colony.test";

    auto p = open();
    ASSERT_TRUE(p && p->isLoaded());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(p->labelUUID->text(), "uuid-42");
    EXPECT_EQ(p->labelChannelUserId->text(), "") << "an empty id keeps the package's text";
    EXPECT_EQ(p->labelMail->text(), "客服: help@colony.test");
    EXPECT_EQ(p->buttonAdvanceSetting->title(), "用户与隐私");
    EXPECT_EQ(p->sliderMusic->max(), 1);
    EXPECT_EQ(p->sliderMusic->value(), mgrSound::musicVolume());
    EXPECT_EQ(p->sliderSound->value(), mgrSound::soundVolume());
    // Page 0 means on and page 1 means off for both switches: vibration was saved as false,
    // recording as true.
    EXPECT_EQ(p->vibrateCtrl->selectedIndex(), 1);
    EXPECT_EQ(p->videoRecordUsrCtrl->selectedIndex(), 0);
    EXPECT_EQ(rootPage(p.get(), "shock"), 0);
    EXPECT_EQ(rootPage(p.get(), "video"), 1);
    EXPECT_EQ(rootPage(p.get(), "advanceSetting"), 0);
    EXPECT_EQ(rootPage(p.get(), "uidcopy"), 1);

    // Sliders store value / max.
    p->sliderMusic->setValue(0.25);
    // The test raises Changed itself, as this is the event on which the panel stores the volume.
    p->sliderMusic->dispatch(ui::EventType::Changed);
    EXPECT_FLOAT_EQ(mgrSound::currSaveInfo.currMusicVolume, 0.25f);
    // With a maximum of 4, a value of 3 must be saved as 3 / 4 = 0.75. The music slider's maximum
    // of 1 could not tell this from saving the raw value.
    p->sliderSound->setMax(4);
    p->sliderSound->setValue(3);
    p->sliderSound->dispatch(ui::EventType::Changed);
    EXPECT_FLOAT_EQ(mgrSound::currSaveInfo.currSoundVolume, 0.75f);

    // Each switch toggles its page; the recording one queues its notice.
    p->on_click_buttonSwitchShock();
    EXPECT_TRUE(mgrGame::getVibrateEnable());
    EXPECT_EQ(p->vibrateCtrl->selectedIndex(), 0);
    // The second click must undo the first, which shows that the switch inverts the saved value
    // and does not just turn it on.
    p->on_click_buttonSwitchShock();
    EXPECT_FALSE(mgrGame::getVibrateEnable());
    EXPECT_EQ(p->vibrateCtrl->selectedIndex(), 1);
    p->on_click_buttonSwithchVideo();
    EXPECT_FALSE(mgrVideoRecorder::getUserOpenVideoRecord());
    EXPECT_EQ(p->videoRecordUsrCtrl->selectedIndex(), 1);
    EXPECT_EQ(recorderChanges, 0) << "queued";
    // The notice goes out on a later frame, so the counter still reads 0 right after the click.
    frames(1);
    EXPECT_EQ(recorderChanges, 1);

    p->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SettingDialog, RootPagesFollowTheRemoteFieldsTheOtherWay) {
    db::tez_db::isSupportVibrate = false;
    db::tez_db::isSupportRecordShare = true;
    // A value of 2 selects page 1, while 1 selected page 0 in the test before.
    db::tez_db::b_advanced_setting = 2;
    // With 0 the panel leaves the button's title alone, so the text comes from the package.
    db::tez_db::b_qq_privacy_btn_text = 0;
    auto p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(rootPage(p.get(), "shock"), 1);
    EXPECT_EQ(rootPage(p.get(), "video"), 0);
    EXPECT_EQ(rootPage(p.get(), "advanceSetting"), 1);
    EXPECT_EQ(p->buttonAdvanceSetting->title(), "隐私设置") << "the package's title";
}

TEST_F(SettingDialog, ExchangeSendsTheTypedCodeAndTheGiftShowsOneToastPerItemThenCloses) {
    mgrSdk::uuid = "uuid-42";
    auto p = open();
    ASSERT_TRUE(p);
    // An empty field ends the exchange before the backend is reached; the tip is its one effect.
    p->on_click_buttonExchange();  // nothing typed
    EXPECT_TRUE(backend->sent("/c/useCdkey").empty());
    EXPECT_EQ(tips, std::vector<std::string>{"请输入兑换码!"});

    p->editExchange->setText("GIFT-2027");
    p->on_click_buttonExchange();
    auto sent = backend->sent("/c/useCdkey");
    ASSERT_EQ(sent.size(), 1u);
    // The code is searched for in the whole dumped command, so the check does not depend on the
    // name of the field that carries it.
    EXPECT_NE(sent[0].dump().find("GIFT-2027"), std::string::npos);
    seconds(2);
    EXPECT_TRUE(p && !p->isClosing()) << "no reply: the settings stay open";

    p->on_click_buttonCopy();
    auto copy = backend->sent("/c/setClipboardData");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_NE(copy[0].dump().find("uuid-42"), std::string::npos);

    // Drops the tip left by the empty exchange, so the count below covers the gift's toasts alone.
    tips.clear();
    // Three entries, of which the last has no item row: two toasts are expected, and the unknown
    // item must not stop the close.
    std::vector<ItemInfo> gift(3);
    gift[0].itemId = "1", gift[0].count = 5;
    gift[1].itemId = "2", gift[1].count = 100;
    gift[2].itemId = "no-such-item", gift[2].count = 1;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_USE_CDK_SUC, gift);
    frames(1);
    EXPECT_EQ(tips.size(), 2u) << "one per item with a row";
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SettingDialog, TheStageGoingAwayClosesItAtOnceAndAStrayGiftPayloadShowsNothing) {
    auto p = open();
    ASSERT_TRUE(p);
    // The payload has the wrong type, so there is nothing to list, yet the event itself still
    // starts the close.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_USE_CDK_SUC, std::string("not a list"));
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(p->isClosing());

    // A second panel is needed because the first one is already closing.
    auto q = open();
    ASSERT_TRUE(q);
    // No frame runs between the event and the check, so a close that waited for its animation
    // would leave q set and fail.
    MavEventDispatcher::DispatchEventImm(PanelSetting::MSG_DESTROY_STAGE_BASE, std::any());
    EXPECT_FALSE(q) << "closed without its animation";
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace colony::test
