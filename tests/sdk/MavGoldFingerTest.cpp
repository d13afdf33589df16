// The SDK developer panel: what it shows from storage and the city list, what its fields,
// switches and keyboard store, the text windows, the version dialog and the tester white
// list against the loopback server.
#include <gtest/gtest.h>
#include <httplib.h>

#include "SdkCoreFixture.h"
#include "platform/engine/Screen.h"
#include "sdk/ads/MavAdvRecord.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavGoldFingerInputEventTrigger.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavGoldFingerTextWindow.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

namespace colony::test {
namespace {

using Manager = MavGoldFingerManager;

// Works on the one panel that the manager builds and keeps. The helpers find its parts, click and
// type as a tester would, and read back texts and storage. Most tests call Manager::Show() first,
// because panel() dereferences a pointer that is null until then.
class GoldFinger : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        addDialogTemplates();
        useConfig();
    }

    // Replaces the shipped city list; it has to run before the Show that should read it.
    static void cities(const MavJson& entries) {
        engine::Resources::add("mavCityIds", std::make_shared<engine::TextAsset>("mavCityIds", entries.dump()));
    }
    // The default marks a key that was never written, which an empty stored text would not show.
    static std::string stored(const std::string& key) { return MavStorageManager::getStorage(key, "<none>"); }
    static MavGoldFingerPanel& panel() { return *Manager::goldFingerPanel; }
    static engine::GameObject* canvas() { return engine::GameObject::find(MavGoldFingerPanel::CANVAS_NAME); }

    // False for a missing object, for one without a button and for a click the button does not
    // take, so a test can assert the click itself.
    static bool click(const engine::Ref<engine::GameObject>& obj) {
        auto* button = obj ? obj->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    static std::string textOf(engine::GameObject* obj) {
        auto* t = obj ? obj->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    // A button's caption sits in a child named Text, not on the button's own object.
    static std::string labelOf(const engine::Ref<engine::GameObject>& obj) {
        return obj ? textOf(obj->childByName("Text")) : "<none>";
    }
    static engine::InputField& field(const engine::Ref<engine::GameObject>& obj) {
        return *obj->getComponent<engine::InputField>();
    }
    static engine::Dropdown& dropdown() { return *panel().cityIdsDropdownObject->getComponent<engine::Dropdown>(); }
    // Fires the event a field gets when it is selected, which makes it the target of the panel's
    // keyboard.
    static void touch(const engine::Ref<engine::GameObject>& obj) {
        obj->getComponent<MavGoldFingerInputEventTrigger>()->fire(engine::EventTriggerType::Select);
    }
    // The key of the panel's keyboard labelled value.
    static engine::GameObject* key(const std::string& value) {
        // The keyboard is a list of rows with keys as their children, so a key is found by its
        // caption at the second level.
        engine::GameObject* keyboard = panel().keyboardObject.get();
        for (int r = 0; r < keyboard->childCount(); ++r)
            for (int k = 0; k < keyboard->child(r)->childCount(); ++k) {
                engine::GameObject* obj = keyboard->child(r)->child(k);
                if (textOf(obj->childByName("Text")) == value) return obj;
            }
        return nullptr;
    }
    static void press(const std::string& value) {
        engine::GameObject* obj = key(value);
        // A failed assertion leaves press alone; the calling test goes on.
        ASSERT_TRUE(obj) << value;
        obj->getComponent<engine::Button>()->click();
    }
    // The open text windows, oldest first.
    std::vector<engine::GameObject*> textWindows() const {
        std::vector<engine::GameObject*> out;
        // The windows are separate root objects that share one name, so find() could return just
        // one of them.
        for (engine::GameObject* obj : host->roots())
            if (obj->name() == MavGoldFingerTextWindow::NAME && obj->activeSelf()) out.push_back(obj);
        return out;
    }
    static std::string windowText(engine::GameObject* window) {
        return engine::CanvasTree::text(*window, "contentText");
    }
    static engine::GameObject* dialog() { return engine::GameObject::find("MavSimpleDialog"); }
    static std::string dialogText() { return dialog() ? engine::CanvasTree::text(*dialog(), "MavDialogContent") : ""; }
};

TEST_F(GoldFinger, ShowReflectsStorage) {
    MavStorageManager::setStorage("isTezDebugOpen", "true");
    MavStorageManager::setStorage("tezDebugTemplateId", "t7");
    MavStorageManager::setStorage("tezDebugCityId", "310000");
    MavStorageManager::setStorage("isTestStatisticsOpen", "true");
    MavStorageManager::setStorage("testUserId", "u9");
    Manager::Show();
    ASSERT_TRUE(canvas()) << "visible on its own canvas";
    EXPECT_EQ(field(panel().templateIdInputFieldObject).text(), "t7");
    EXPECT_EQ(labelOf(panel().tezDebugSwitchButtonObject), "tez调试【开】");
    EXPECT_EQ(textOf(panel().testStatisticsStatusTextObject.get()), "【开】");
    EXPECT_EQ(field(panel().testUserIdInputFieldObject).text(), "u9");
    EXPECT_EQ(textOf(panel().cityIdObject.get()), "【310000_海滨城】") << "from content/Resources/mavCityIds";
    // The stored id 310000 is the second entry of the shipped list, at index 1.
    EXPECT_EQ(panel().cityIdShowItem, 1);
    EXPECT_EQ(textOf(panel().contentSecurityCheckStatusObject.get()), "【否】") << "no listener";
    EXPECT_FALSE(panel().keyboardShown()) << "the keyboard is hidden at build";

    // Closing hides; the next Show reuses the panel and reads storage again.
    auto* built = Manager::goldFingerPanel.get();
    // The click hides the canvas but keeps the panel object, so the raw pointer taken above stays
    // valid for the comparison.
    EXPECT_TRUE(click(panel().closeObject));
    EXPECT_FALSE(canvas());
    EXPECT_TRUE(log->contains("关闭了金手指"));
    // Storage changes while the panel is hidden, so the captions below can be right only if Show
    // reads it again.
    MavStorageManager::setStorage("isTezDebugOpen", "false");
    MavStorageManager::setStorage("isTestStatisticsOpen", "false");
    Manager::Show();
    EXPECT_EQ(Manager::goldFingerPanel.get(), built);
    EXPECT_EQ(labelOf(panel().tezDebugSwitchButtonObject), "tez调试【关】");
    EXPECT_EQ(textOf(panel().testStatisticsStatusTextObject.get()), "【关】");
}

TEST_F(GoldFinger, CityList) {
    // Covers two entries with the same id and one without a name.
    cities({"110000_测试城", "220000_二城", "110000_重复", "330000"});
    MavStorageManager::setStorage("tezDebugCityId", "999");
    Manager::Show();
    Manager::Show();
    EXPECT_EQ(dropdown().options, (std::vector<std::string>{"110000_测试城", "220000_二城", "110000_重复", "330000"}))
        << "showing twice lists each city once";
    // The id is the part before the underscore; an entry without one is its own id. The list keeps
    // duplicates so that its indexes match the drop-down's.
    EXPECT_EQ(Manager::cityIdList, (std::vector<std::string>{"110000", "220000", "110000", "330000"}));
    EXPECT_EQ(Manager::cityIdsMap.at("110000"), 0) << "the first entry of a city id";
    EXPECT_EQ(textOf(panel().cityIdObject.get()), "【110000_测试城】") << "an unknown stored id shows the first";

    MavStorageManager::setStorage("tezDebugCityId", "220000");
    Manager::Show();
    EXPECT_EQ(textOf(panel().cityIdObject.get()), "【220000_二城】");
    // The label and the drop-down may differ: the label follows storage, while the drop-down stays
    // at its first entry.
    EXPECT_EQ(dropdown().value, 0) << "the drop-down's own choice is not moved";

    struct Case {
        int index;
        std::string stored, label;
    };
    // Index 0 is already the drop-down's value, so this also shows that choosing it again still
    // stores 110000 over 220000.
    for (const Case& c : {Case{0, "110000", "【110000_测试城】"}, Case{3, "330000", "【330000】"}}) {
        ASSERT_TRUE(dropdown().select(c.index));
        EXPECT_EQ(stored("tezDebugCityId"), c.stored);
        EXPECT_EQ(textOf(panel().cityIdObject.get()), c.label);
    }
}

TEST_F(GoldFinger, EmptyOrMissingCityListStoresNoCity) {
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        // This makes the asset a JSON text instead of an array, so it can be read but holds no
        // list.
        if (missing) cities("not a list");
        else cities(MavJson::array());
        Manager::Show();
        EXPECT_EQ(textOf(panel().cityIdObject.get()), "【】");
        EXPECT_TRUE(dropdown().options.empty());
        // Without a city nothing may be written, not even an empty id.
        EXPECT_EQ(stored("tezDebugCityId"), "<none>");
    }
}

TEST_F(GoldFinger, FieldsAndSwitchesStoreWhatTheTesterSets) {
    MavStorageManager::setStorage("tezDebugTemplateId", "t7");
    Manager::Show();
    field(panel().templateIdInputFieldObject).setText("t8");
    EXPECT_EQ(stored("tezDebugTemplateId"), "t8");
    // Writes past the panel: if setting the text back to t7 were reported, the marker would be
    // overwritten.
    MavStorageManager::setStorage("tezDebugTemplateId", "marker");
    field(panel().templateIdInputFieldObject).setText("t7");
    EXPECT_EQ(stored("tezDebugTemplateId"), "marker") << "back to the opened text reports nothing";
    field(panel().testUserIdInputFieldObject).setText("tester 1");
    EXPECT_EQ(stored("testUserId"), "tester 1");

    // Nothing is stored for either switch, so both start off; the first click stores true and the
    // second false.
    for (std::string expected : {"true", "false"}) {
        EXPECT_TRUE(click(panel().tezDebugSwitchButtonObject));
        EXPECT_EQ(stored("isTezDebugOpen"), expected);
        EXPECT_EQ(labelOf(panel().tezDebugSwitchButtonObject), expected == "true" ? "tez调试【开】" : "tez调试【关】");
        EXPECT_TRUE(click(panel().testStatisticsSwitchButtonObject));
        EXPECT_EQ(stored("isTestStatisticsOpen"), expected);
        EXPECT_EQ(textOf(panel().testStatisticsStatusTextObject.get()), expected == "true" ? "【开】" : "【关】");
    }
    // A second Show must not attach the field's listener again or leave it without one.
    Manager::Show();
    field(panel().templateIdInputFieldObject).setText("t9");
    EXPECT_EQ(stored("tezDebugTemplateId"), "t9") << "one report per change after a second Show";
}

TEST_F(GoldFinger, SettersApplyAtOnceAndButtonsNeedAListener) {
    // Built without the manager, so nobody listens to its buttons. The setters have to work before
    // the panel is ever shown.
    MavGoldFingerPanel view;
    ASSERT_TRUE(view.cityIdObject);
    view.SetCityId("【x】");
    view.SetContentSecurityCheckStatus(true);
    EXPECT_EQ(textOf(view.cityIdObject.get()), "【x】");
    EXPECT_EQ(textOf(view.contentSecurityCheckStatusObject.get()), "【是】");
    EXPECT_EQ(view.cityId, "【x】");
    view.Show();
    // The click itself succeeds; what must not change is the state behind it.
    EXPECT_TRUE(click(view.keyboardSwitchButtonObject));
    EXPECT_FALSE(view.keyboardShown()) << "no listener: the button does nothing";
    EXPECT_TRUE(click(view.testStatisticsSwitchButtonObject));
    EXPECT_FALSE(view.isTestStatisticsOpen);
}

TEST_F(GoldFinger, KeyboardTypesIntoTheTouchedField) {
    Manager::Show();
    auto& templateField = field(panel().templateIdInputFieldObject);
    EXPECT_TRUE(click(panel().keyboardSwitchButtonObject));
    ASSERT_TRUE(panel().keyboardShown());
    EXPECT_TRUE(log->contains("onKeyBoardSwitchClick"));

    // The keyboard is open but has no target yet, so the key is dropped.
    press("1");
    EXPECT_EQ(templateField.text(), "") << "no field touched";
    touch(panel().templateIdInputFieldObject);
    EXPECT_TRUE(log->contains("OnSelect"));
    press("1");
    press("2");
    // DEL takes the last character, leaving 1 of 12.
    press("DEL");
    EXPECT_EQ(templateField.text(), "1");
    EXPECT_EQ(stored("tezDebugTemplateId"), "1") << "typing reports like editing";
    EXPECT_TRUE(log->contains("点击了键盘:DEL"));
    press("CLR");
    EXPECT_EQ(templateField.text(), "");
    press("DEL");
    EXPECT_EQ(templateField.text(), "") << "DEL on an empty field";

    // Reopening the keyboard drops the focus until a field is touched again.
    EXPECT_TRUE(click(panel().keyboardSwitchButtonObject));
    EXPECT_FALSE(panel().keyboardShown());
    EXPECT_TRUE(click(panel().keyboardSwitchButtonObject));
    press("2");
    EXPECT_EQ(templateField.text(), "");
    touch(panel().testUserIdInputFieldObject);
    // The field has to stay the target after losing the selection; otherwise a press on the
    // panel's own keys could leave them with nowhere to type.
    panel().testUserIdInputFieldObject->getComponent<MavGoldFingerInputEventTrigger>()->fire(
        engine::EventTriggerType::Deselect);
    press("2");
    EXPECT_EQ(field(panel().testUserIdInputFieldObject).text(), "2") << "deselecting keeps the focus";
    EXPECT_TRUE(log->contains("OnDeselect"));

    // The close bar hides the keyboard; a field that is gone is no focus.
    EXPECT_TRUE(click(panel().closeObject));
    EXPECT_FALSE(panel().keyboardShown());
    Manager::Show();
    // An input field outside the panel, so it can be destroyed while it is the target.
    engine::GameObject* loose = engine::GameObject::create("loose");
    loose->addComponent<engine::InputField>();
    Manager::AttachFocusedInput(loose);
    EXPECT_EQ(MavGoldFingerPanel::focusedInput(), loose);
    // Destroyed at once and not at the end of the frame, so the next line already has to see that
    // the target is gone.
    engine::destroyImmediate(loose);
    EXPECT_EQ(MavGoldFingerPanel::focusedInput(), nullptr);
    // Typing without a target must do nothing; the test passes here by not failing.
    MavGoldFingerPanel::InputValue("1");
    Manager::AttachFocusedInput(canvas());
    EXPECT_EQ(MavGoldFingerPanel::focusedInput(), nullptr) << "an object without a text input";
}

TEST_F(GoldFinger, KeyboardDeletesWholeCharacters) {
    Manager::Show();
    touch(panel().testUserIdInputFieldObject);
    // Each of these characters takes three bytes in UTF-8. DEL has to remove three of the six,
    // since cutting a single byte would leave broken text.
    MavGoldFingerPanel::InputValue("测");
    MavGoldFingerPanel::InputValue("试");
    MavGoldFingerPanel::InputValue("DEL");
    EXPECT_EQ(field(panel().testUserIdInputFieldObject).text(), "测");
}

TEST_F(GoldFinger, ConfigurationListings) {
    // Each source gets keys of its own, so a listing that read the wrong source would show at
    // once.
    MavTez::Instance().setLocalJsonData(MavJson::parse(R"({"s_a": "x", "b_on": true})"));
    MavTez::Instance().setServiceJsonData(MavJson::parse(R"({"o_obj": {"k": 1}, "t_arr": [1, "2"], "i_n": 5})"));
    MavConfig::Instance().setMergeJsonData(MavJson::parse(R"({"s_sdk": "v", "b_off": false, "n": null})"));
    Manager::Show();
    struct Case {
        engine::Ref<engine::GameObject> button;
        // One line per key. Booleans are written True and False, null leaves the brackets empty,
        // and objects and arrays appear as compact JSON.
        std::string text;
    };
    std::vector<Case> cases{
        {panel().defaultTezObject, "【s_a】=【x】\n【b_on】=【True】"},
        {panel().remoteTezObject, "【o_obj】=【{\"k\":1}】\n【t_arr】=【[1,\"2\"]】\n【i_n】=【5】"},
        {panel().cConfigObject, "【s_sdk】=【v】\n【b_off】=【False】\n【n】=【】"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(click(c.button));
        auto windows = textWindows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windowText(windows[0]), c.text);
        ASSERT_TRUE(engine::CanvasTree::click(*windows[0], "closeButton"));
        // The window is gone after the next frame, so without this the list of windows would still
        // be checked too early.
        frames(1);
        EXPECT_TRUE(textWindows().empty());
    }
    ASSERT_TRUE(click(panel().effectiveTezObject));
    ASSERT_EQ(textWindows().size(), 1u);
    // Looks for one entry instead of comparing the whole text, because the effective listing
    // brings the entries of several sources together.
    EXPECT_NE(windowText(textWindows()[0]).find("【o_obj】=【{\"k\":1}】"), std::string::npos) << "the merged text";

    EXPECT_EQ(Manager::listJson("[1]"), std::nullopt) << "not an object: nothing listed";
}

TEST_F(GoldFinger, LogWindowsAndTheirCloseBar) {
    // One entry is JSON and the other plain text; both must be listed unchanged.
    MavSdkManager::CacheCommunicationLog(R"({"cmd":"/c/a"})");
    MavSdkManager::CacheCommunicationLog("plain");
    MavAdvRecord::record = {"ad one\n", "ad two\n"};
    Manager::Show();
    ASSERT_TRUE(click(panel().communicationLogObject));
    ASSERT_TRUE(click(panel().adLogObject));
    auto windows = textWindows();
    ASSERT_EQ(windows.size(), 2u) << "each button opens a window of its own";
    // Taken here and compared with the stamps in the window, so caching, opening and this call
    // must fall within the same second.
    std::string stamp = "【" + MavTools::GetTime("yyyy/MM/dd-HH:mm:ss") + "】";
    EXPECT_EQ(windowText(windows[0]), stamp + "\n{\"cmd\":\"/c/a\"}\n" + stamp + "\nplain");
    EXPECT_EQ(windowText(windows[1]), "ad one\nad two\n");

    engine::GameObject* bar = windows[0]->findInDescendants("closeButton");
    auto& barRect = engine::RectTransform::of(*bar);
    // The division is between whole numbers: a height of 1930 gives 96, not 96.5. The expectation
    // has to round the same way.
    EXPECT_EQ(barRect.sizeDelta.y, static_cast<float>(engine::Screen::height() / 20));
    // Anchor and pivot at 1 hang the bar from the top edge of the screen.
    EXPECT_EQ(barRect.anchorMin.y, 1.0f);
    EXPECT_EQ(barRect.pivot.y, 1.0f);
    EXPECT_EQ(engine::CanvasTree::text(*bar, "closeButtonText"), "关闭");

    // A long text grows past the viewport and scrolls below the bar.
    std::string longText;
    // 200 lines are enough to be taller than the screen, which is what makes scrolling necessary.
    for (int i = 0; i < 200; ++i) longText += "line " + std::to_string(i) + "\n";
    bool closed = false;
    auto window = MavGoldFingerTextWindow::Show(longText, [&] { closed = true; });
    engine::GameObject* root = window->canvasObject();
    auto& content = engine::RectTransform::of(*root->findInDescendants("contentText"));
    auto& scroll = engine::RectTransform::of(*root->findInDescendants("contentScrollView"));
    EXPECT_GT(content.sizeDelta.y, static_cast<float>(engine::Screen::height()));
    // The top edge lies half the view's height above its anchored position. On a screen 2000 high
    // the bar takes 100, so the edge must be at -100.
    EXPECT_EQ(scroll.anchoredPosition.y + scroll.sizeDelta.y / 2, -static_cast<float>(engine::Screen::height() / 20))
        << "the scroll view's top edge sits under the bar";
    EXPECT_TRUE(root->findInDescendants("contentScrollView")->getComponent<engine::ScrollRect>()->vertical);

    ASSERT_TRUE(engine::CanvasTree::click(*windows[0], "closeButton"));
    frames(1);
    // Left are the advertisement log and the long text; the long text's callback must not have run
    // for another window's bar.
    EXPECT_EQ(textWindows().size(), 2u) << "closing destroys that window alone";
    EXPECT_FALSE(closed);
    ASSERT_TRUE(engine::CanvasTree::click(*root, "closeButton"));
    // No frame in between: the callback runs within the click.
    EXPECT_TRUE(closed);
}

TEST_F(GoldFinger, VersionDialogAndContentSecurity) {
    // targetProjectGitAddr is left out on purpose; its line in the dialog must still appear, with
    // nothing after the colon.
    MavConfig::Instance().setMergeJsonData(
        MavJson{{"s_sdk_tez_version", "2.5"}, {"prjVersion", "p1"}, {"targetProjectBranch", "main"}});
    // Kept in a variable because removing the listener later needs the same holder.
    auto pass = MavEvent::holder([](MavEvent& e) { e.setReturnValue(true); });
    MavSDKEventDispatcher::getInstance().addEventListener(Manager::SECURITY_CHECK_STATUS_EVENT, 1, pass);
    Manager::Show();
    EXPECT_EQ(textOf(panel().contentSecurityCheckStatusObject.get()), "【是】");
    ASSERT_TRUE(click(panel().gameVersionObject));
    ASSERT_TRUE(dialog());
    EXPECT_EQ(engine::CanvasTree::text(*dialog(), "MavDialogTitle"), "游戏版本号");
    EXPECT_EQ(dialogText(), "tezVersion:2.5\nprojectLog:p1\ntargetProjectBranch:main\ntargetProjectGitAddr:");
    ASSERT_TRUE(engine::CanvasTree::click(*dialog(), "MavDialogYes"));
    frames(1);
    EXPECT_FALSE(dialog());

    // An answer that is not a boolean counts as no.
    MavSDKEventDispatcher::getInstance().removeEventListener(Manager::SECURITY_CHECK_STATUS_EVENT, pass);
    // The text "true" is not the boolean, so the panel must show no. The first listener was
    // removed so that this one answers alone.
    MavSDKEventDispatcher::getInstance().addEventListener(
        Manager::SECURITY_CHECK_STATUS_EVENT, 1, MavEvent::holder([](MavEvent& e) { e.setReturnValue(std::string("true")); }));
    Manager::Show();
    EXPECT_EQ(textOf(panel().contentSecurityCheckStatusObject.get()), "【否】");
}

// ---------------------------------------------------------------- white list

class WhiteList : public GoldFinger {
protected:
    void SetUp() override {
        GoldFinger::SetUp();
        // Sends the white list check to the loopback server; it has to be set before a test
        // verifies a user.
        net::Settings::current().hosts[MavSettings::WHITE_LIST_HOST] = server->base();
        startSdk();
        send("/c/setVersion", {{"version", "1"}});
        uuid = MavUserDevice::uuid();
        // The id is part of the expected dialogs and queries, so an empty one would make those
        // checks meaningless.
        ASSERT_FALSE(uuid.empty());
    }
    // Answers by user id: code 1 for `listed`, else code 0 with "not listed".
    void answerFor(const std::string& listed) {
        // The listed id is captured by value, because the handler runs after answerFor has
        // returned.
        server->handle("/checkwhiteuser", [listed](const RecordedRequest& req, httplib::Response& res) {
            std::string user;
            for (auto& [k, v] : req.query)
                if (k == "userId") user = v;
            res.set_content(user == listed ? R"({"code":1,"msg":"ok"})" : R"({"code":0,"msg":"not listed"})",
                            "application/json");
        });
    }
    void verify() {
        // The count is taken first, so the wait ends with the new request and not with one already
        // answered.
        size_t before = server->requestCount();
        Manager::verifyWhiteUser();
        pumpUntil([&] { return server->requestCount() > before && dialog(); });
        // Gives a second request or a late dialog, which no test expects here, the time to show
        // up.
        settle();
    }
    void confirm() {
        ASSERT_TRUE(dialog());
        ASSERT_TRUE(engine::CanvasTree::click(*dialog(), "MavDialogYes"));
        // The dialog closes with the next frame; until then dialog() would still find it.
        frames(1);
    }
    std::string uuid;
};

TEST_F(WhiteList, DeviceUuidConfirmedSendsTheResultToTheGame) {
    // Sets a second candidate, so the single request below proves that the search stops at the
    // first listed id.
    MavChannelInfo::channelInfo().channelUserId = "open 7";
    answerFor(uuid);
    verify();
    EXPECT_EQ(dialogText(), "用户id：" + uuid + "(sdk)是白名单用户，本次运行生效");
    EXPECT_TRUE(Manager::isWhiteUser);
    auto reqs = server->requests();
    ASSERT_EQ(reqs.size(), 1u) << "the channel user id is not asked";
    using Q = std::vector<std::pair<std::string, std::string>>;
    // Pairs are compared in sequence, so the order of the parameters counts as well.
    EXPECT_EQ(reqs[0].query, (Q{{"gameId", "g943"}, {"userId", uuid}, {"channelId", "ch7"}, {"platform", "H5"}}));
    ASSERT_TRUE(waitFor(Manager::WHITE_USER_RESULT_CMD));
    EXPECT_EQ(replies(Manager::WHITE_USER_RESULT_CMD)[0]["data"],
              MavJson::parse(R"({"code":1,"isWhiteUser":true,"msg":"当前用户是白名单用户"})"));
    EXPECT_TRUE(log->contains(R"(data:{"code":1,"msg":"ok"})"));
    confirm();

    // A second verify answers from memory.
    Manager::verifyWhiteUser();
    EXPECT_EQ(dialogText(), "当前用户是白名单用户，若要更新状态请重启后重新请求");
    // The game's message comes by way of the frame loop, so a few frames pass before the replies
    // are counted.
    for (int i = 0; i < 10; ++i) frames(1);
    EXPECT_EQ(replies(Manager::WHITE_USER_RESULT_CMD).size(), 2u);
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(WhiteList, TheChannelUserIdIsAskedOnlyAfterTheFirstRefusalIsConfirmed) {
    MavChannelInfo::channelInfo().channelUserId = "open&7";
    answerFor("open&7");
    verify();
    EXPECT_EQ(dialogText(), "用户id：" + uuid + "(sdk)不是白名单用户,服务器错误信息：not listed。点击确定继续。");
    // With the dialog left open, waiting longer must not lead to the second request.
    settle();
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_FALSE(Manager::isWhiteUser);
    // Counted again, so the wait below needs one more request, the one for the channel user id.
    size_t before = server->requestCount();
    confirm();
    pumpUntil([&] { return server->requestCount() > before && dialog(); });
    settle();
    auto reqs = server->requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The & has to travel as %26. Sent as it is, it would end the parameter, and the server would
    // look up the id open.
    EXPECT_NE(reqs[1].rawQuery.find("userId=open%267"), std::string::npos) << reqs[1].rawQuery;
    EXPECT_EQ(dialogText(), "用户id：open&7(channel)是白名单用户，本次运行生效");
    EXPECT_TRUE(Manager::isWhiteUser);
}

TEST_F(WhiteList, RefusedEverywhereEndsAfterTheLastDialog) {
    answerFor("nobody");
    verify();
    // No channel user id is set in this test, so confirming the refusal of the device id ends the
    // search.
    confirm();
    settle();
    EXPECT_FALSE(dialog()) << "no other candidate";
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(WhiteList, BadRepliesConfirmNothing) {
    struct Case {
        int status;
        std::string body, dialog;
    };
    // Code 1 counts as a number alone: the text "1" and a missing code are refusals that show the
    // server's message. Text that is not JSON, or is JSON but no object, is shown as it came.
    for (const Case& c : {Case{200, R"({"code":"1","msg":"text code"})",
                               "用户id：" + uuid + "(sdk)不是白名单用户,服务器错误信息：text code。点击确定继续。"},
                          Case{200, R"({"msg":"no code"})", "用户id：" + uuid + "(sdk)不是白名单用户,服务器错误信息：no code。点击确定继续。"},
                          Case{200, "<html>", "服务器数据不是json：<html>"}, Case{200, "[1]", "服务器数据不是json：[1]"}}) {
        SCOPED_TRACE(c.body);
        server->reply("/checkwhiteuser", c.status, c.body);
        verify();
        EXPECT_EQ(dialogText(), c.dialog);
        EXPECT_FALSE(Manager::isWhiteUser);
        // Closes the dialog so that the next pass does not take it for its own.
        confirm();
    }
    server->reply("/checkwhiteuser", 500, "boom");
    verify();
    // rfind with position 0 tests the beginning of the text; what follows the fixed words is left
    // open.
    EXPECT_EQ(dialogText().rfind("无法从服务器获取白名单信息：：", 0), 0u) << dialogText();
    EXPECT_FALSE(Manager::isWhiteUser);
    EXPECT_TRUE(replies(Manager::WHITE_USER_RESULT_CMD).empty());
}

// A reply nested 100,000 deep (200 KB): refused by the limits of outside text before it is
// looked into; the check fails with a log line, also when it says code 1.
TEST_F(WhiteList, AReplyBeyondTheLimitsIsALoggedFailure) {
    // The brackets balance, so the reply is well-formed JSON and is refused for its depth alone.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Code 1 stands in front of the nested part, so reading the reply piece by piece would find a
    // confirmation before reaching the limit.
    for (const std::string code : {"0", "1"}) {
        SCOPED_TRACE(code);
        server->reply("/checkwhiteuser", 200, R"({"code":)" + code + R"(,"msg":)" + deep + "}");
        verify();
        EXPECT_EQ(dialogText(), "无法从服务器获取白名单信息：：nesting deeper than the limit of 256");
        EXPECT_FALSE(Manager::isWhiteUser);
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "white list check failed, reply refused"));
        EXPECT_TRUE(log->contains(" bytes)")) << "the logged reply is cut";
        confirm();
    }
    EXPECT_TRUE(replies(Manager::WHITE_USER_RESULT_CMD).empty());
}

TEST_F(WhiteList, NoIdsAtAll) {
    // The channel user id is unset as well, so there is no candidate and the dialog opens within
    // the call, before any request.
    MavUserDevice::Instance().setUuid("");
    Manager::verifyWhiteUser();
    EXPECT_EQ(dialogText(), "没有可用userId");
    EXPECT_EQ(server->requestCount(), 0u);
}

}  // namespace
}  // namespace colony::test
