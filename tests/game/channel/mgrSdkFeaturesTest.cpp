// The channel features of the channel manager: what each operation sends, what each reply
// turns into (events at once or queued, toasts, the shortcut flag, items), the exit
// confirmation, gift codes and jump rewards with their checks, purchases with their
// time-out, and the replies debug builds feed themselves.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "ChannelWorld.h"
#include "framework/build_config.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/SdkStruct.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OutsideText.h"
#include "platform/ui/Package.h"

namespace colony::test {
namespace {

using engine::Json;
using engine::LogLevel;

// A flat copy of one item change. The defaulted comparison lets a test compare a whole list of
// grants at once, including their order.
struct Grant {
    std::string itemId;
    int64_t change;
    // Gift codes are expected to grant with reason 6 and jump rewards with -1.
    int32_t reason;
    bool fly;
    bool operator==(const Grant&) const = default;
};

// Runs the channel manager and the item store against a recording backend. Toasts and item changes
// are collected from start-up on, while other events are collected once a test asks for them
// through listen.
class mgrSdkFeaturesTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        // Items 510, 554 and 601 have rows here although gift codes must refuse them. Their
        // refusal therefore comes from a check of its own and not from a failed lookup. Item 99,
        // used further down, has no row.
        loadTables(R"({"item_db": {
            "1": {"id": "1", "initCount": 0, "type": 1}, "2": {"id": "2", "initCount": 0, "type": 1},
            "5": {"id": "5", "initCount": 0, "type": 3}, "510": {"id": "510", "initCount": 0, "type": 5},
            "554": {"id": "554", "initCount": 0, "type": 5}, "601": {"id": "601", "initCount": 0, "type": 5}},
          "item_add_sub_statis_db": []})");
        initRecord();
        Director::init2DLayer();
        addMgrSdk();
        entry->addComponent<mItem>();
        frames(1);
        // Drops what was sent during start-up, so that the tests see just the requests they cause
        // themselves.
        backend->requests.clear();
        // The pointer form of any_cast yields null on a type mismatch, so the sender must store a
        // std::string and not a character pointer.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& d) {
            tips.push_back(*std::any_cast<std::string>(&d));
        });
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [this](const std::any& d) {
            // The payload carries a pointer to the event. The fields are copied during delivery,
            // so the list does not depend on how long the event lives.
            const auto* e = *std::any_cast<ItemChangeEvent*>(&d);
            grants.push_back({e->itemId, e->changeCount, e->reason, e->bFlyEff});
        });
    }

    // Every delivery of the event, with its payload.
    std::vector<std::any>& listen(const std::string& id) {
        // The handler keeps a reference to this map entry. std::map leaves references valid when
        // other ids are added, but erasing the entry would break the handler. Tests must therefore
        // clear the lists and leave the map's entries in place.
        auto& slot = events[id];
        MavEventDispatcher::RegisterCommonEvent(id, [&slot](const std::any& d) { slot.push_back(d); });
        return slot;
    }
    // Gives the data of the latest request with this command. The placeholder text avoids calling
    // back() on an empty list and makes a failed comparison say why it failed.
    Json lastData(const std::string& cmd) const {
        auto s = backend->sent(cmd);
        return s.empty() ? Json("<not sent>") : s.back()["data"];
    }
    void loadMainPackage() {
        ui::Package* pkg = ui::Packages::addPackage(R"({"name": "main", "items": [{"name": "PanelDialog"}]})",
                                                    "Assets/Game/kev/main/main", nullptr);
        ASSERT_TRUE(pkg);
        pkg->loadAllAssets({});
        ASSERT_TRUE(ui::Packages::isLoaded("main"));
    }

    std::vector<std::string> tips;
    std::vector<Grant> grants;
    std::map<std::string, std::vector<std::any>> events;
};

TEST_F(mgrSdkFeaturesTest, EachOperationSendsItsCommandWithItsRecord) {
    // Set before the calls because openJump takes its gameIndex from here and not from an
    // argument.
    build_config::GAME_ID = "943";
    struct Case {
        std::function<void()> call;
        const char* cmd;
        Json data;
    };
    // The expected records also pin down the argument order, which differs from the field order:
    // setHeadlineIMRankData("120", 0, 2, "u") sends value "120", dataType 0 and priority 2.
    // Left-out optional arguments are visible too: vibrate without an intensity sends "light", and
    // without user data it sends null.
    const std::vector<Case> cases{
        {[] { mgrSdk::recordGameVideo("start", 120); }, "/c/recorderGameVideo",
         {{"action", "start"}, {"durationTime", 120}}},
        {[] { mgrSdk::installShortcut("hub"); }, "/c/installShortcut", {{"userData", "hub"}}},
        {[] { mgrSdk::getShortcutState("hub"); }, "/c/getShortcutState", {{"userData", "hub"}}},
        {[] { mgrSdk::thirdExitGame(); }, "/c/exitGame", nullptr},
        {[] { mgrSdk::share("none"); }, "/c/openShare",
         {{"title", nullptr}, {"content", nullptr}, {"imagePath", nullptr}, {"url", nullptr}, {"userData", "none"}}},
        {[] { mgrSdk::openJump("1", 8); }, "/c/openJump", {{"gameIndex", "943"}, {"type", "1"}, {"count", 8}}},
        {[] { mgrSdk::jumpOtherGame("77", "2", "u"); }, "/c/jumpOtherGame",
         {{"gameIndex", "77"}, {"type", "2"}, {"userData", "u"}}},
        {[] { mgrSdk::openMoreWonderful(); }, "/c/jumpLeisureSubject", Json::object()},
        {[] { mgrSdk::setHeadlineIMRankData("120", 0, 2, "u"); }, "/c/setHeadlineIMRankData",
         {{"dataType", 0}, {"value", "120"}, {"priority", 2}, {"userData", "u"}}},
        {[] { mgrSdk::getHeadlineIMRankData("score", "分", "排行", "all", 1, "u"); }, "/c/getHeadlineIMRankData",
         {{"rankType", "score"}, {"dataType", 1}, {"relationType", "all"}, {"suffix", "分"}, {"rankTitle", "排行"},
          {"userData", "u"}}},
        {[] { mgrSdk::AddGameToMyFavorite("收藏", 3, "u"); }, "/c/addGameToMyFavorite",
         {{"typeId", 3}, {"content", "收藏"}, {"userData", "u"}}},
        {[] { mgrSdk::navigateLaunchRewardScene(); }, "/c/navigateLaunchRewardScene", {{"userData", ""}}},
        {[] { mgrSdk::queryShare(); }, "/c/queryShare", nullptr},
        {[] { mgrSdk::setClipboardData("uid-9", "u"); }, "/c/setClipboardData",
         {{"clipboardData", "uid-9"}, {"userData", "u"}}},
        {[] { mgrSdk::openAdvancedSetting(); }, "/c/openAdvancedSetting", nullptr},
        {[] { mgrSdk::vibrate("short", std::nullopt, std::nullopt); }, "/c/phoneVibrate",
         {{"type", "short"}, {"intensity", "light"}, {"userData", nullptr}}},
        {[] { mgrSdk::vibrate("long", "heavy", "u"); }, "/c/phoneVibrate",
         {{"type", "long"}, {"intensity", "heavy"}, {"userData", "u"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        // Clearing before the call makes the count of 1 prove that a single request went out, and
        // makes lastData read the request of this case.
        backend->requests.clear();
        c.call();
        ASSERT_EQ(backend->requests.size(), 1u);
        EXPECT_EQ(lastData(c.cmd), c.data);
    }
    EXPECT_TRUE(log->contains("jumpOtherGame:77"));
    backend->requests.clear();
    mgrSdk::recordGameVideo("pause", 120);
    EXPECT_TRUE(backend->requests.empty()) << "only start and stop reach the channel";
}

TEST_F(mgrSdkFeaturesTest, RepliesBecomeEventsAtOnceOrAtTheNextPump) {
    // A queued event must stay undelivered until the dispatcher's Update runs. The others must
    // arrive while the reply is being handled.
    struct Case {
        const char* reply;
        Json data;
        const char* event;  // null: no event
        bool queued;
    };
    // Code 1 is success. A failed share has an event of its own, tried with codes 0 and 3, whereas
    // a failed jump or favourite reply raises none of the listed events. The launch reward raises
    // its event even for an empty record, with no code at all.
    const std::vector<Case> cases{
        {"/c/shareGameVideoResult", {{"code", 1}, {"userData", "v"}}, "SDK_VIDEO_SHARE_SUC", false},
        {"/c/shareGameVideoResult", {{"code", 0}, {"userData", "v"}}, "SDK_VIDEO_SHARE_FAIL", false},
        {"/c/shareResult", {{"code", 1}, {"userData", "s"}}, "SDK_SHARE_SUC", false},
        {"/c/shareResult", {{"code", 3}, {"userData", "s"}}, "SDK_SHARE_FAIL", false},
        {"/c/openJumpResult", {{"code", 1}, {"type", "1"}}, "SDK_OPEN_JUMP_RESULT", false},
        {"/c/openJumpResult", {{"code", 0}, {"type", "1"}, {"msg", "x"}}, nullptr, false},
        {"/c/jumpOtherGameResult", {{"code", 1}, {"userData", {{"k", 1}}}}, "SDK_JUMP_GAME_SUC", false},
        {"/c/jumpOtherGameResult", {{"code", 0}, {"msg", "no"}}, nullptr, false},
        {"/c/addGameToMyFavorite", {{"code", 1}}, "ADD_FAVORITE_SUCCESS", true},
        {"/c/addGameToMyFavorite", {{"code", 0}}, nullptr, true},
        {"/c/launchRewardResult", Json::object(), "SDK_LAUNCH_REWARD_RESULT", true},
        {"/c/queryShareResult", {{"code", 1}, {"result", 4}}, "SDK_QUERY_SHARE_RESULT", true},
    };
    const std::vector<std::string> ids{"SDK_VIDEO_SHARE_SUC", "SDK_VIDEO_SHARE_FAIL", "SDK_SHARE_SUC",
                                       "SDK_SHARE_FAIL",      "SDK_OPEN_JUMP_RESULT", "SDK_JUMP_GAME_SUC",
                                       "ADD_FAVORITE_SUCCESS", "SDK_LAUNCH_REWARD_RESULT", "SDK_QUERY_SHARE_RESULT"};
    for (const auto& id : ids) listen(id);
    // Names each id once per delivery, in the order of ids and not in the order of arrival. A
    // duplicate delivery shows up as a repeated name.
    auto delivered = [&] {
        std::vector<std::string> out;
        for (const auto& id : ids)
            for (size_t i = 0; i < events[id].size(); ++i) out.push_back(id);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " " + c.data.dump());
        // Empties the lists but keeps the map entries, since the registered handlers still refer
        // to them.
        for (auto& [id, list] : events) list.clear();
        backend->reply(c.reply, c.data);
        const std::vector<std::string> expected = c.event ? std::vector<std::string>{c.event}
                                                          : std::vector<std::string>{};
        // Checked twice, before and after the pump. For an immediate event the second check also
        // shows that Update does not deliver it again.
        EXPECT_EQ(delivered(), c.queued ? std::vector<std::string>{} : expected);
        MavEventDispatcher::Update();
        EXPECT_EQ(delivered(), expected);
    }
    // The logged line joins the reply's type "1" and its message "x" behind the fixed text.
    EXPECT_TRUE(log->contains(LogLevel::Error, "互推列表获取失败：1x"));
    EXPECT_TRUE(log->contains("no"));

    // Payloads.
    for (auto& [id, list] : events) list.clear();
    backend->reply("/c/shareResult", Json{{"code", 1}, {"userData", "s"}});
    EXPECT_EQ(std::any_cast<std::string>(events["SDK_SHARE_SUC"].at(0)), "s");
    backend->reply("/c/openJumpResult", Json{{"code", 1}, {"type", "2"}, {"jumpInfo", {{{"index", "7"}}}}});
    // The reference form of any_cast throws when the payload has another type, so this line also
    // checks which type the event carries.
    const auto& list = std::any_cast<const SdkStruct::R_openJumpGame&>(events["SDK_OPEN_JUMP_RESULT"].at(0));
    EXPECT_EQ(list.type, "2");
    ASSERT_TRUE(list.jumpInfo);
    EXPECT_EQ(list.jumpInfo->at(0).index, "7");
    backend->reply("/c/queryShareResult", Json{{"code", 1}, {"result", 6}});
    // This reply queues its event, so the list stays empty until the pump has run. Reading it
    // earlier would make at(0) throw.
    MavEventDispatcher::Update();
    EXPECT_EQ(std::any_cast<const SdkStruct::R_QueryShareResult&>(events["SDK_QUERY_SHARE_RESULT"].at(0)).result, 6);
    // Relies on the launch-reward reply sent in the loop above.
    EXPECT_TRUE(mgrGame::isDailyNavigateLaunchRewardScene()) << "the launch-reward reply marks today's visit";
}

TEST_F(mgrSdkFeaturesTest, RepliesWithHugeTextsAreLoggedCutAsTheBridgeCutsThem) {
    // Far longer than a log line may be. In the openJumpResult case it fills both the type and the
    // message, so the limit has to hold for the joined line and not just for one field.
    const std::string huge(600000, 'm');
    const struct {
        const char* cmd;
        Json data;
    } replies[] = {
        {"/c/installShortcutResult", Json{{"code", 0}, {"msg", huge}}},
        {"/c/openJumpResult", Json{{"code", 0}, {"type", huge}, {"msg", huge}}},
        {"/c/jumpOtherGameResult", Json{{"code", 0}, {"msg", huge}}},
        {"/c/jumpOtherGameRewardResult", Json{{"code", 0}, {"msg", huge}}},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(r.cmd);
        log->clear();
        backend->reply(r.cmd, r.data);
        frames(1);
        ASSERT_TRUE(log->contains(huge.substr(0, 100))) << "the reply's text is logged";
        // The extra 100 bytes leave room for the fixed text around the excerpt. The check covers
        // each line logged for the reply, including those written by other code on the way.
        for (const auto& line : log->lines()) EXPECT_LE(line.text.size(), engine::kLogExcerptBytes + 100);
    }
}

TEST_F(mgrSdkFeaturesTest, ShortcutResultsByCode) {
    auto& suc = listen("SDK_INSTALL_SHORTCUT_SUC");
    struct Case {
        int code;
        bool saved;
        const char* toast;
    };
    // Codes 1 and 2 both count as installed: they save the flag, raise the event and show the same
    // toast. Code 0 does none of the first two and shows the failure toast.
    const Case cases[] = {{1, true, "添加桌面成功~"}, {2, true, "添加桌面成功~"}, {0, false, "添加桌面失败~"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The flag lives in the save record, so without this the "1" stored by the first two cases
        // would still be there when code 0 is tried.
        FileRecord::record->erase(mgrSdk::RECORD_INSTALL_SHORTCUT);
        suc.clear();
        tips.clear();
        backend->reply("/c/installShortcutResult", Json{{"code", c.code}, {"userData", "hub"}, {"msg", "拒绝"}});
        EXPECT_EQ(FileRecord::getData(mgrSdk::RECORD_INSTALL_SHORTCUT),
                  c.saved ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_EQ(mgrSdk::isInstallShortcut(), c.saved);
        EXPECT_EQ(suc.size(), c.saved ? 1u : 0u);
        if (c.saved) {
            EXPECT_EQ(std::any_cast<std::string>(suc[0]), "hub");
        }
        // The player sees a fixed toast. The channel's own reason for a failure goes to the log,
        // as checked after the loop.
        EXPECT_EQ(tips, std::vector<std::string>{c.toast});
    }
    EXPECT_TRUE(log->contains(LogLevel::Warning, "添加到桌面失败:拒绝"));

    // The state reply sets the capability whatever its code says.
    auto& state = listen("SDK_GET_SHORTCUT_STATE_SUC");
    // State 1 switches support on despite code 0, and state 3 below switches it off despite code
    // 1. The event is raised both times.
    backend->reply("/c/getShortcutStateResult", Json{{"code", 0}, {"state", 1}, {"bHasPrompt", true}});
    EXPECT_TRUE(db::tez_db::isSupportInstallShortcut);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_TRUE(std::any_cast<ShortcutState>(state[0]).bHasPrompt);
    backend->reply("/c/getShortcutStateResult", Json{{"code", 1}, {"state", 3}});
    EXPECT_FALSE(db::tez_db::isSupportInstallShortcut);
    EXPECT_EQ(state.size(), 2u);
}

TEST_F(mgrSdkFeaturesTest, ExitShowsOneConfirmationOnceTheChannelAndMainPackageAreIn) {
    std::vector<std::string> opened;
    MavEventDispatcher::RegisterCommonEvent("MSG_OPEN_PANEL", [&](const std::any& d) {
        opened.push_back(*std::any_cast<std::string>(&d));
    });
    mgrSdk::exitGame();
    EXPECT_TRUE(opened.empty()) << "nothing before the channel information";
    // Opens the first of two gates. The channel's answer and the loaded package are both needed
    // before the dialog can appear, and a call made too early is dropped, not remembered.
    mgrSdk::isChnResult = true;
    mgrSdk::exitGame();
    EXPECT_TRUE(opened.empty()) << "nothing while the package main is not loaded";
    loadMainPackage();

    // The second call finds bExitPanelPoped set and opens nothing, so repeated exit requests
    // cannot stack dialogs.
    mgrSdk::exitGame();
    mgrSdk::exitGame();
    EXPECT_EQ(opened, std::vector<std::string>{"ui://main/PanelDialog"});
    EXPECT_TRUE(mgrSdk::bExitPanelPoped);
    auto* panel = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(panel);
    // Taken as a copy, so that the callbacks can be called as the player's answer without
    // depending on the panel's own context.
    const auto ctx = *std::any_cast<DialogContext>(&panel->context);
    EXPECT_EQ(ctx.desc, "要离开游戏了吗？");
    EXPECT_TRUE(backend->sent("/c/exitGame").empty());

    // Answering no has to clear the flag as well. If it stayed set, exitGame would never show the
    // dialog again.
    ctx.onNo();
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);
    EXPECT_TRUE(backend->sent("/c/exitGame").empty());
    mgrSdk::exitGame();
    EXPECT_EQ(opened.size(), 2u) << "either answer allows it again";
    const auto again = *std::any_cast<DialogContext>(&Director::findPanel<PanelDialog>()->context);
    again.onYes();
    EXPECT_EQ(backend->sent("/c/exitGame").size(), 1u);
    EXPECT_TRUE(log->contains("退出游戏"));
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);

    // A channel that handles the exit gets it at once, without a dialog.
    mgrSdk::isChnResult = false;
    db::tez_db::isThirdExit = true;
    mgrSdk::exitGame();
    EXPECT_EQ(backend->sent("/c/exitGame").size(), 2u);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(mgrSdkFeaturesTest, ShareAndRewardedJumpSwitches) {
    struct Case {
        bool shareEnabled;
        std::vector<int32_t> someFunction;
        bool canShare;
        bool canJump;
    };
    // Sharing needs both isShareEnabled and a 1 at position 0. The rewarded jump needs a 1 at
    // position 9 and ignores isShareEnabled. Nine entries end at position 8, so the jump is off
    // although the last one is 1. With eleven entries it is on although the last one is 0, so the
    // position counts and not the end of the list.
    const std::vector<Case> cases{
        {true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true, true},
        {false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false, true},
        {true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, false},
        {true, {1, 0, 0, 0, 0, 0, 0, 0, 1}, true, false},  // nine entries, the last 1
        {true, {}, false, false},
        {true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.someFunction));
        db::tez_db::isShareEnabled = c.shareEnabled;
        db::tez_db::some_function = c.someFunction;
        EXPECT_EQ(mgrSdk::canShare(), c.canShare);
        EXPECT_EQ(mgrSdk::canRewardJumpOtherGame(), c.canJump);
    }
}

TEST_F(mgrSdkFeaturesTest, ShareVideoNeedsAFinishedRecordingOfFiveSeconds) {
    struct Case {
        int32_t seconds;
        bool recording;
        bool sent;
        bool refused;
    };
    // Four seconds is refused with a toast and a log line, and five is just enough. A recording
    // that is still running is turned away silently, even at 30 seconds.
    const Case cases[] = {{4, false, false, true}, {5, false, true, false}, {30, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        backend->requests.clear();
        tips.clear();
        log->clear();
        mgrVideoRecorder::lastRecordVideoTime = c.seconds;
        mgrVideoRecorder::isStartRecording = c.recording;
        // Set anew for each case, because a sent share moves the status on to PRE_RECORD while a
        // share that is not sent must leave it alone.
        mgrVideoRecorder::recordStatus = mgrVideoRecorder::RECORD_STATUS::RECORD_FINISH;
        mgrSdk::shareVideo("share", "tag");
        EXPECT_EQ(backend->sent("/c/shareGameVideo").size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(lastData("/c/shareGameVideo"), (Json{{"userData", "share"}, {"videoTag", "tag"}}));
        }
        EXPECT_EQ(mgrVideoRecorder::recordStatus, c.sent ? mgrVideoRecorder::RECORD_STATUS::PRE_RECORD
                                                         : mgrVideoRecorder::RECORD_STATUS::RECORD_FINISH);
        EXPECT_EQ(tips, c.refused ? std::vector<std::string>{"视频分享失败"} : std::vector<std::string>{});
        EXPECT_EQ(log->contains("录屏时长不够!"), c.refused);
    }
}

TEST_F(mgrSdkFeaturesTest, GiftCodeRepliesGrantAllCheckedLinesOrNothing) {
    // Becomes the userId of the redemption request checked below.
    mgrSdk::uuid = "dev-1";
    auto& used = listen("SDK_USE_CDK_SUC");
    struct Case {
        const char* name;
        Json reply;
        std::vector<Grant> grants;
        const char* toast;
    };
    // The lines are checked before the first grant: item 1 is valid in the "unknown id" case, yet
    // nothing is given because item 99 follows it. Counts must be numbers from 1 to 1000000, so
    // 1000001 and the text "5" fail. The code may be text and an id may be a number, which is
    // turned into text. With code "-1" the data is itself the message to show.
    const std::vector<Case> cases{
        {"one line", {{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", 5}}}}}, {{"1", 5, 6, false}},
         "兑换码兑换成功！"},
        {"two lines, code as text, numeric id",
         {{"code", "1"}, {"data", {{{"goodsid", "1"}, {"count", 5}}, {{"goodsid", 2}, {"count", 1000000}}}}},
         {{"1", 5, 6, false}, {"2", 1000000, 6, false}},
         "兑换码兑换成功！"},
        {"service text", {{"code", "-1"}, {"data", "兑换码已过期"}}, {}, "兑换码已过期"},
        {"other code", {{"code", 0}}, {}, "兑换码兑换失败"},
        {"no data", {{"code", 1}, {"data", nullptr}}, {}, "兑换码兑换成功！"},
        {"unknown id", {{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", 5}}, {{"goodsid", "99"}, {"count", 1}}}}},
         {}, "兑换码兑换失败"},
        {"counter 510", {{"code", 1}, {"data", {{{"goodsid", "510"}, {"count", 1}}}}}, {}, "兑换码兑换失败"},
        {"counter 554", {{"code", 1}, {"data", {{{"goodsid", "554"}, {"count", 1}}}}}, {}, "兑换码兑换失败"},
        {"ad vehicle 601", {{"code", 1}, {"data", {{{"goodsid", "601"}, {"count", 1}}}}}, {}, "兑换码兑换失败"},
        {"count 0", {{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", 0}}}}}, {}, "兑换码兑换失败"},
        {"count too high", {{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", 1000001}}}}}, {}, "兑换码兑换失败"},
        {"count as text", {{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", "5"}}}}}, {}, "兑换码兑换失败"},
        {"no goodsid", {{"code", 1}, {"data", {{{"count", 5}}}}}, {}, "兑换码兑换失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grants.clear();
        tips.clear();
        used.clear();
        backend->requests.clear();
        mgrSdk::sendCDK(std::string("ABCD1234"));
        EXPECT_EQ(lastData("/c/useCdkey"), (Json{{"userId", "dev-1"}, {"cdkStr", "ABCD1234"}, {"channelId", "0"}}));
        // sendCDK marks the redemption as pending and the reply clears the mark, whether or not it
        // grants something.
        EXPECT_TRUE(mgrSdk::isCdkPending());
        backend->reply("/c/useCdkey", c.reply);
        EXPECT_FALSE(mgrSdk::isCdkPending());
        EXPECT_EQ(grants, c.grants);
        EXPECT_EQ(tips, std::vector<std::string>{c.toast});
        // Without grants there must be no success event either. This includes the "no data" case,
        // which still shows the success toast.
        if (c.grants.empty()) {
            EXPECT_TRUE(used.empty());
            continue;
        }
        ASSERT_EQ(used.size(), 1u);
        // The event carries the granted lines, in the same order as the item changes.
        const auto& lines = std::any_cast<const std::vector<ItemInfo>&>(used[0]);
        ASSERT_EQ(lines.size(), c.grants.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].itemId, c.grants[i].itemId);
            EXPECT_EQ(lines[i].count, c.grants[i].change);
        }
    }
    // The total over all cases: 5 from "one line" and 5 from "two lines". Had the "unknown id"
    // case granted its valid first line, this would be 15.
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), 10);
    EXPECT_EQ(mItem::Inst->getItemAmount("510"), 0);
    // The log keeps the first two of the eight characters and masks the other six. The next test
    // shows that a code of three characters is masked completely.
    EXPECT_TRUE(log->contains("请求验证码:AB******"));
    EXPECT_FALSE(log->contains("ABCD1234")) << "the code never reaches the log in the clear";
}

TEST_F(mgrSdkFeaturesTest, GiftCodeNeedsACodeAndTakesOneReplyPerRedemption) {
    for (const std::optional<std::string>& code : {std::optional<std::string>(""), std::optional<std::string>()}) {
        tips.clear();
        mgrSdk::sendCDK(code);
        EXPECT_EQ(tips, std::vector<std::string>{"请输入兑换码!"});
        // The refusal comes before anything is sent or marked as pending, so a stray reply cannot
        // be taken for an answer to it.
        EXPECT_TRUE(backend->sent("/c/useCdkey").empty());
        EXPECT_FALSE(mgrSdk::isCdkPending());
    }
    const Json ok{{"code", 1}, {"data", {{{"goodsid", "1"}, {"count", 5}}}}};
    tips.clear();
    backend->reply("/c/useCdkey", ok);
    EXPECT_TRUE(grants.empty()) << "no redemption pending";
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(log->contains(LogLevel::Warning, "gift-code reply without a pending redemption"));

    mgrSdk::sendCDK(std::string("XYZ"));
    EXPECT_TRUE(log->contains("请求验证码:***"));
    // The first reply clears the pending mark, which turns the second into a reply without a
    // redemption. That is what keeps item 1 from being granted twice.
    backend->reply("/c/useCdkey", ok);
    backend->reply("/c/useCdkey", ok);
    EXPECT_EQ(grants, (std::vector<Grant>{{"1", 5, 6, false}})) << "the repeated reply grants nothing";
}

TEST_F(mgrSdkFeaturesTest, JumpRewardGrantsTheFirstCheckedLineOnly) {
    auto& reward = listen("SDK_JUMP_GAME_REWARD");
    struct Case {
        Json reply;
        std::vector<Grant> grants;
        bool event;
    };
    // A reward line is a pair of item id and count. From {2, 100}, {1, 5} only item 2 is granted.
    // When the first line fails its check, as {2, 0} does, the valid second line is not used in
    // its place. Code 1 raises the event even if nothing was granted, so listeners must not take
    // it as proof of a reward.
    const std::vector<Case> cases{
        {{{"code", 1}, {"rewards", {{2, 100}, {1, 5}}}, {"userData", "j"}}, {{"2", 100, -1, false}}, true},
        {{{"code", 1}, {"rewards", Json::array()}}, {}, true},
        {{{"code", 1}, {"rewards", {{510, 1}}}}, {}, true},
        {{{"code", 1}, {"rewards", {{99, 1}}}}, {}, true},
        {{{"code", 1}, {"rewards", {{2, 0}, {1, 5}}}}, {}, true},
        {{{"code", 1}, {"rewards", {{2}}}}, {}, true},
        {{{"code", 0}, {"rewards", {{2, 100}}}, {"msg", "未完成"}}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        grants.clear();
        reward.clear();
        backend->reply("/c/jumpOtherGameRewardResult", c.reply);
        EXPECT_EQ(grants, c.grants);
        EXPECT_EQ(reward.size(), c.event ? 1u : 0u);
    }
    EXPECT_TRUE(log->contains(LogLevel::Warning, "onJumpOtherGameRewardResult no reward:未完成"));
    // The 100 comes from the first case alone. The last case offers the same line with code 0 and
    // must add nothing, and the zero for item 1 shows that second lines were never used.
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), 100);
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), 0);
}

TEST_F(mgrSdkFeaturesTest, PurchaseHoldsTheWaitUntilItsReplyOrTheTimeOut) {
    auto& paid = listen("SDK_PAY_GOODS_SUC");
    struct Case {
        Json reply;
        bool paid;
        std::vector<std::string> toasts;
    };
    // A reply without a payId is accepted for the pending purchase, since a channel may not echo
    // it. On failure the channel's message becomes the toast.
    const std::vector<Case> cases{
        {{{"code", 1}, {"userData", "gem_pack"}, {"payId", "p1"}}, true, {}},
        {{{"code", 1}, {"userData", "gem_pack"}}, true, {}},  // no payId echoed
        {{{"code", 0}, {"msg", "余额不足"}}, false, {"余额不足"}},
        {{{"code", 0}, {"msg", ""}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        paid.clear();
        tips.clear();
        log->clear();
        mgrSdk::openPay("p1", "gem_pack");
        // The wait is held under its own key from the call until the reply, so its release can be
        // checked separately from other waits.
        EXPECT_TRUE(Director::isWaitHeld(mgrSdk::WAIT_PAY_GOODS_RESULT));
        EXPECT_EQ(lastData("/c/openPay"), (Json{{"payId", "p1"}, {"userData", "gem_pack"}}));
        backend->reply("/c/payResult", c.reply);
        EXPECT_FALSE(Director::isWaitHeld(mgrSdk::WAIT_PAY_GOODS_RESULT));
        EXPECT_FALSE(mgrSdk::pendingPayId());
        EXPECT_EQ(paid.size(), c.paid ? 1u : 0u);
        if (c.paid) {
            EXPECT_EQ(std::any_cast<std::string>(paid[0]), "gem_pack");
        }
        EXPECT_EQ(tips, c.toasts);
        EXPECT_EQ(log->contains("购买失败！！"), !c.paid);
    }
    // The time-out of an answered purchase does nothing.
    seconds(AdvPlaySettings::payTimeoutSeconds + 1);
    // The last case left the toast list empty, so a toast in it now could come only from a
    // time-out that outlived its purchase.
    EXPECT_TRUE(tips.empty());

    AdvPlaySettings::payTimeoutSeconds = 5;
    mgrSdk::openPay("p2", "coins");
    // Just below the limit of 5 seconds the wait must still be held. One more second makes 5.5 and
    // releases it, with a failure toast.
    seconds(4.5f);
    EXPECT_TRUE(Director::isWaitHeld(mgrSdk::WAIT_PAY_GOODS_RESULT));
    seconds(1);
    EXPECT_FALSE(Director::isWaitHeld(mgrSdk::WAIT_PAY_GOODS_RESULT));
    EXPECT_EQ(tips, std::vector<std::string>{"购买失败！！"});
    EXPECT_TRUE(log->contains("购买失败！！"));
    // A late success is still announced: the player has paid.
    paid.clear();
    backend->reply("/c/payResult", Json{{"code", 1}, {"userData", "coins"}});
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(mgrSdkFeaturesTest, DebugBuildsAnswerTheirOwnShareAndRankRequests) {
    build_config::DEBUG_MODE = true;
    auto& videoSuc = listen("SDK_VIDEO_SHARE_SUC");
    auto& shareFail = listen("SDK_SHARE_FAIL");
    // Long enough to pass the five-second check, without which shareVideo would refuse and no
    // reply would be fed.
    mgrVideoRecorder::lastRecordVideoTime = 10;
    mgrSdk::shareVideo("v", "");
    mgrSdk::share("none");
    mgrSdk::setHeadlineIMRankData("1", 0, 0, "r");
    mgrSdk::getHeadlineIMRankData("t", "", "", "", 0, "r");
    // The two shares are answered after different delays: share between 0.45 and 0.55 seconds,
    // shareVideo later, by about 1.05 seconds. The steps are chosen around these points, so
    // changing a delay means changing them too.
    seconds(0.45f);
    EXPECT_TRUE(shareFail.empty());
    seconds(0.1f);
    ASSERT_EQ(shareFail.size(), 1u);
    // The fed reply returns the user data of the call, as a channel would, so listeners can tell
    // which request it answers.
    EXPECT_EQ(std::any_cast<std::string>(shareFail[0]), "none");
    EXPECT_TRUE(videoSuc.empty());
    seconds(0.5f);
    ASSERT_EQ(videoSuc.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(videoSuc[0]), "v");
    EXPECT_EQ(tips, std::vector<std::string>{"[debug]:视频分享成功"});
    EXPECT_TRUE(log->contains("分享视频成功"));
    seconds(2);
    // Waits well past both delays, so that a reply fed repeatedly would raise the sum above 2.
    EXPECT_EQ(videoSuc.size() + shareFail.size(), 2u) << "one fed reply per call";
}

}  // namespace
}  // namespace colony::test
