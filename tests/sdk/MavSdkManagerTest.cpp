/*
 * Runs the in-process SDK core from end to end: a test sets a configuration, starts the core,
 * sends JSON commands as the game would and pumps frames until the named replies arrive. The start
 * loads modules one after another, and a command is then answered by a module or, failing that, by
 * the manager itself. Some replies are held back until /c/setVersion has been sent, so tests often
 * send it first and wait for the channel information. The module cache, the communication log and
 * the event dispatcher are reached through singletons, so checks on them see whatever the start
 * has already put there.
 */
#include "sdk/core/MavSdkManager.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavModuleDemo.h"
#include "sdk/core/MavModuleRegistry.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkModule.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"

using colony::test::SdkCoreFixture;

namespace {

const std::string kUnsupported = "vorla引擎暂未开通该功能，如要使用，请联系开发人员!";

// Returns the keys in iteration order. Comparing the result with a list therefore checks the order
// of the fields as well as their presence.
std::vector<std::string> keysOf(const MavJson& j) {
    std::vector<std::string> out;
    for (auto& [k, v] : j.items()) out.push_back(k);
    return out;
}

// A module that reports config success only when told to.
class SlowModule : public MavSdkModule {
public:
    // The registry's factory creates the module, so a test has no other handle on it. Being
    // static, it outlives a test and has to be reset in the fixture.
    static inline std::shared_ptr<SlowModule> last;
    static inline std::vector<std::string> events;
    std::string className() const override { return "MavSDK.Modules.SlowModule.SlowModule"; }
    // Nothing here reports config success, and that is what stalls the loader. shared_from_this
    // needs an object already owned by a shared pointer, so it could not be called from a
    // constructor.
    void InitSDKModule() override { last = std::static_pointer_cast<SlowModule>(shared_from_this()); }
    void OnInitModule() override {
        // Counted rather than flagged, so that a second initialisation after a repeated success
        // report would show.
        ++initCount;
        events.push_back("OnInitModule");
    }
    int initCount = 0;
};
// The registration is a side effect of initialising this constant, which makes the name available
// to a module list before the test bodies run.
const bool kSlowRegistered =
    MavModuleRegistry::add("SlowModule", [] { return MavModuleBase::create<SlowModule>(); });

class SdkManager : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        // Without this, the check that a SlowModule was created could pass on an instance left by
        // an earlier test.
        SlowModule::last.reset();
        SlowModule::events.clear();
    }
};

TEST_F(SdkManager, SetVersionYieldsChannelInfoThroughTheFacadeWithNoPlatformSide) {
    useConfig();
    startSdk();
    EXPECT_TRUE(MavSdkMiddleware::isAllowStartGame) << "the in-process core starts inside the call offline";
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    MavJson info = replies("/c/channelInfoResult")[0]["data"];
    // Order matters here: a field added to the channel information has to be added at the same
    // position in this list.
    std::vector<std::string> expected = {
        "appName", "cardType", "isPayEnabled", "payInfo", "isShareEnabled", "isSupportRecordShare",
        "isSupportInstallShortcut", "isSupportFollowOfficialAccount", "isSupportFavoriteGuide",
        "isSupportHeadlineImRank", "isSupportLaunchReward", "mavsdkVersion", "packageVersion", "tezChannelId",
        "tezInfo", "uuid", "gameLanguage", "isThirdExit", "isAbout", "isMoreGame", "isMavMoreGame", "sdcardPath",
        "isShowUrlAdIcon", "cdkChannelId", "isJumpLeisureEnabled", "isUseSdkRank", "isSupportClipboardData",
        "isSupportFindMinigames", "findMinigamesImageUrl", "isSupportRecommendationBtn", "is4399Watermark",
        "referenceBannerHeight", "channelUserId", "isNewUser", "loginDays", "isSupportChannelMoreGameBox",
        "isSupportChannelBlockAd", "isSupportJumpList", "isSupportSubscribe", "isSupportGridAd",
        "isSupportVideoRank", "customerServiceInfo", "isSupportContentSecurityCheck", "appIdOrPkgName",
        "isSupportVibrate", "isSupportOpenUrl"};
    EXPECT_EQ(keysOf(info), expected);
    EXPECT_EQ(info["appName"], "demo");
    EXPECT_EQ(info["mavsdkVersion"], "3.2.1");
    EXPECT_EQ(info["tezChannelId"], "ch7");
    EXPECT_EQ(info["isShareEnabled"], true) << "demo capability and configuration switch both on";
    EXPECT_EQ(info["isPayEnabled"], false) << "the configuration switch is off";
    // tezInfo is JSON carried as text inside the JSON reply, so it takes a second parse to reach
    // its fields.
    ASSERT_TRUE(info["tezInfo"].is_string());
    EXPECT_EQ(MavJson::parse(info["tezInfo"].get<std::string>())["b_only_show_ad_btn"], "0");
    EXPECT_FALSE(info["uuid"].get<std::string>().empty());
}

TEST_F(SdkManager, BaseChannelInfoGoesOutDirectlyAfterAboutFiftyMilliseconds) {
    // The integer settings come out as booleans: touch start 0 becomes isStartGameByTouch false,
    // and licence mode 1 becomes isShowLicenceInfo true.
    useConfig({{"i_sdk_start_game_by_touch", 0}, {"i_sdk_licence_info_mode", 1}, {"s_sdk_licence_info", "证号"}});
    startSdk();
    double sentAt = engine::Time::unscaledTime();
    send("/c/getBaseChannelInfo");
    ASSERT_TRUE(waitFor("/c/getBaseChannelInfoResult"));
    double delay = receivedAt[indexOf("/c/getBaseChannelInfoResult")] - sentAt;
    // The reply is due after 0.05 s but can only leave on a frame, so two frames at 60 per second
    // are allowed on top: 0.05 + 0.033 gives an upper bound of about 0.083 s. The 1e-6 absorbs
    // floating-point rounding.
    EXPECT_GE(delay, 0.05 - 1e-6);
    EXPECT_LT(delay, 0.05 + 2.0 / 60);
    MavJson d = replies("/c/getBaseChannelInfoResult")[0]["data"];
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"appName", "gameName", "gameId", "gameLanguage", "channelName",
                                                   "isShowLicenceInfo", "licenceInfo", "isShowAgeLevelInfo",
                                                   "ageLevelInfo", "isStartGameByTouch"}));
    EXPECT_EQ(d["gameName"], "colony");
    EXPECT_EQ(d["gameId"], "g943");
    EXPECT_EQ(d["isShowLicenceInfo"], true);
    EXPECT_EQ(d["licenceInfo"], "证号");
    EXPECT_EQ(d["isStartGameByTouch"], false);
    EXPECT_EQ(indexOf("/c/channelInfoResult"), -1) << "no /c/setVersion, no channel information";
}

TEST_F(SdkManager, RepliesWaitForSetVersionAndLaterTezChangesYieldTezInfo) {
    useConfig({{"s_common_close_tez", false}, {"s_sdk_adv_h5_url", "http://ads.example/x"}});
    // Stands in for the server, so that s_remote is r1 by the time the start is over.
    server->reply("/h5/getdata/", 200, R"({"s_remote": "r1"})");
    startSdk();
    send("/c/exitGame");
    seconds(0.5f);
    EXPECT_TRUE(received.empty()) << "the default answer waits for /c/setVersion";
    send("/c/setVersion", MavJson::object());
    ASSERT_TRUE(pumpUntil([&] { return indexOf("/c/channelInfoResult") >= 0; }));
    ASSERT_EQ(indexOf("/c/exitGameResult"), 0) << "queued earlier, delivered first";
    EXPECT_EQ(received[0]["data"], (MavJson{{"code", 0}, {"msg", kUnsupported}}));
    MavJson info = replies("/c/channelInfoResult")[0]["data"];
    EXPECT_EQ(MavJson::parse(info["tezInfo"].get<std::string>())["s_remote"], "r1") << "sent after the tez result";
    // The data fetched during the start is already part of the channel information, so it causes
    // no separate message. Only the later change to r2 does.
    EXPECT_TRUE(replies("/c/tezInfoResult").empty());

    MavTez::Instance().setServiceJsonData(MavJson{{"s_remote", "r2"}});
    ASSERT_TRUE(waitFor("/c/tezInfoResult"));
    MavJson tez = replies("/c/tezInfoResult")[0]["data"];
    EXPECT_EQ(keysOf(tez), (std::vector<std::string>{"isShowUrlAdIcon", "isMavMoreGame", "isSupportJumpList", "tezInfo"}));
    EXPECT_EQ(tez["isShowUrlAdIcon"], true);
    EXPECT_EQ(tez["isMavMoreGame"], false);
    EXPECT_EQ(MavJson::parse(tez["tezInfo"].get<std::string>())["s_remote"], "r2");
}

TEST_F(SdkManager, ModulesLoadFixedNamesFirstOnceAndWarnAboutMissingOnes) {
    // MavModuleDemo is listed after MavModuleCDK and twice, yet it loads first and once.
    // MavModuleDefault is not listed and only draws a warning, which leaves two modules.
    useConfig({{"s_sdk_module_list", "MavModuleCDK,MavModuleDemo,MavModuleDemo"}});
    std::vector<std::string> order;
    // The listener and the init callback write into one list, so the check below can tell that the
    // event ran before the callback.
    auto holder = MavEvent::holder([&](MavEvent&) { order.push_back("/sdk/onGameStart"); });
    MavSDKEventDispatcher::getInstance().addEventListener("/sdk/onGameStart", 1, holder);
    bool initResult = false;
    MavSdkManager::Init([&](bool ok) {
        order.push_back("init callback");
        initResult = ok;
    }, nullptr);
    auto& modules = MavSdkManager::Instance().moduleObjectCache;
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->className(), "MavSDK.Modules.MavModuleDemo.MavModuleDemo");
    EXPECT_EQ(modules[1]->className(), "MavSDK.Modules.MavModuleCDK.MavModuleCDK");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning,
                              "Module MavModuleDefault does not exist in config, please check out the package configuration"));
    EXPECT_TRUE(initResult);
    EXPECT_EQ(order, (std::vector<std::string>{"/sdk/onGameStart", "init callback"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "purchases and advertisements are answered with success"));
    EXPECT_NE(dynamic_cast<MavStorageInterface*>(&MavStorageManager::Instance().storageDelegate()), nullptr);
    // typeid on a reference to a polymorphic object gives its dynamic type, so this names the
    // module actually in use and not the interface.
    EXPECT_EQ(typeid(MavStorageManager::Instance().storageDelegate()).name(), typeid(MavModuleDemo).name())
        << "the demo module became the storage back end";
}

TEST_F(SdkManager, ASlowModuleHoldsTheNextOneAndAStalledStartSaysWhy) {
    useConfig({{"s_sdk_module_list", "SlowModule,MavModuleCDK"}});
    bool done = false;
    MavSdkManager::Init([&](bool) { done = true; }, nullptr);
    ASSERT_TRUE(SlowModule::last);
    EXPECT_EQ(MavSdkManager::Instance().moduleObjectCache.size(), 1u) << "the next module waits";
    int order = 0, ranAt[2] = {0, 0};
    bool startedFirst = false;
    // Captures done at the moment the action runs. The loader queued its own continuation earlier,
    // so by then the next module is loaded and the start has finished.
    SlowModule::last->OnInitWithAction([&] {
        ranAt[0] = ++order;
        startedFirst = done;
    });
    SlowModule::last->OnInitWithAction([&] { ranAt[1] = ++order; });
    // Just past the 10 s reporting interval, so the first report is certain to be out. The next 10
    // s must bring at least one more.
    seconds(10.2f);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "Module SlowModule has not reported configSuccess"));
    int reports = log->count("Module SlowModule has not reported configSuccess");
    seconds(10.0f);
    EXPECT_GT(log->count("Module SlowModule has not reported configSuccess"), reports) << "reported again every 10 s";
    EXPECT_FALSE(done);

    // The start goes on inside this call: no frame is pumped before the checks. The second report
    // must change nothing, so initCount stays at 1.
    SlowModule::last->setConfigSuccess(true);
    SlowModule::last->setConfigSuccess(true);
    EXPECT_EQ(SlowModule::last->initCount, 1);
    EXPECT_EQ(MavSdkManager::Instance().moduleObjectCache.size(), 2u);
    EXPECT_TRUE(done);
    EXPECT_TRUE(startedFirst) << "the loader's continuation was queued first";
    EXPECT_EQ(ranAt[0], 1);
    EXPECT_EQ(ranAt[1], 2);
    // Cleared so that the count covers only the time after the start went on; 11 s is longer than
    // one interval, so a report still scheduled would show up.
    log->clear();
    seconds(11.0f);
    EXPECT_EQ(log->count("has not reported configSuccess"), 0) << "the reports stop once the start goes on";
}

TEST_F(SdkManager, NoModuleListIsAnErrorRepeatedWhileTheStartWaits) {
    // A null value counts as having no module list.
    useConfig({{"s_sdk_module_list", nullptr}});
    bool called = false;
    MavSdkManager::Init([&](bool) { called = true; }, nullptr);
    const std::string why = "There are not module_list in config, please check out the package configuration";
    EXPECT_EQ(log->count(why), 1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, why));
    // The error is logged once at the start and once more after 10 s, hence two. The init callback
    // is not called with false; the caller simply hears nothing.
    seconds(10.1f);
    EXPECT_EQ(log->count(why), 2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(MavSdkManager::Instance().running);
}

TEST_F(SdkManager, BadRequestsAreLoggedAndNeverReachTheSender) {
    useConfig();
    startSdk();
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    // Drops the replies from the start, so that the emptiness check at the end speaks only for the
    // requests below.
    received.clear();
    auto throwing = MavEvent::holder([](MavEvent&) { throw std::runtime_error("handler broke"); });
    MavSDKEventDispatcher::getInstance().addEventListener("/c/broken", 5, throwing);
    // In turn: no JSON, no data, no cmd, an array instead of an object, a cmd that is not a
    // string, and a valid request whose listener throws. Each one logs a single line with the same
    // prefix, which makes six.
    for (const char* bad : {"not json", R"({"cmd":"/c/exitGame"})", R"({"data":{}})", R"([1,2])",
                            R"({"cmd":7,"data":{}})", R"({"cmd":"/c/broken","data":{}})"})
        EXPECT_NO_THROW(MavSdkMiddleware::request(bad)) << bad;
    EXPECT_EQ(log->count("请求数据不合法: "), 6);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "请求数据不合法: handler broke"));
    // Names starting with /sdk/ are internal events. The request is well formed, but the game may
    // not raise them, so it is refused with a warning instead of the error above.
    send("/sdk/onGameResume");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "refused: not a game command: /sdk/onGameResume"));
    frames(20);
    EXPECT_TRUE(received.empty()) << "nothing is answered";
    EXPECT_FALSE(MavSdkManager::Instance().isGameShow) << "the internal event did not run";
}

TEST_F(SdkManager, ManagerAnswersAdStateVastrelAndAdsWhenNoModuleTakesThem) {
    useConfig({{"s_sdk_module_list", "MavModuleCDK"}, {"i_sdk_vastrel_mode", 1}});
    startSdk();
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    send("/c/getAdvState", {{"advIds", {"a1", "a2"}}});
    // The spaces around the id are trimmed before use: " v1 " comes back as "v1" in both advId and
    // tag, while userData is returned unchanged.
    send("/c/openAdv", {{"advId", " v1 "}, {"userData", "{\"p\":1}"}});
    send("/c/closeAdv", {{"advId", "b1"}, {"closeType", 1}});
    send("/c/postVastrel", MavJson::array({"nosuchname", "x"}));
    // Only the last command is waited for; the replies to the earlier ones are read straight
    // afterwards, which relies on replies leaving in order.
    ASSERT_TRUE(waitFor("/c/postVastrelResult"));
    EXPECT_EQ(replies("/c/getAdvStateResult")[0]["data"], (MavJson{{"states", {{"a1", 1}, {"a2", 1}}}, {"userData", ""}}));
    MavJson open = replies("/c/openAdvResult")[0]["data"];
    // In these replies code 0 means failure and code 1 success. A failed open must not be followed
    // by a reward reply, which is checked next.
    EXPECT_EQ(open, (MavJson{{"code", 0}, {"msg", "失败"}, {"advId", "v1"}, {"tag", "v1"}, {"userData", "{\"p\":1}"}}));
    EXPECT_TRUE(replies("/c/rewardAdvResult").empty());
    EXPECT_TRUE(log->contains("error:[\"code:0 errMsg:该广告位【v1】未配置广告\"]"));
    EXPECT_EQ(replies("/c/closeAdvResult")[0]["data"],
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "b1"}, {"tag", "b1"}, {"userData", ""}}));
    EXPECT_EQ(replies("/c/postVastrelResult")[0]["data"], (MavJson{{"code", 0}, {"msg", "failed"}}));
}

TEST_F(SdkManager, FocusChangesReachTheGameOncePerChange) {
    useConfig();
    startSdk();
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    host->sendApplicationFocus(true);  // the creation notice came before the listeners
    // Repeats the state just reported, so it is swallowed: the four notices true, true, false,
    // true yield resume, pause, resume.
    host->sendApplicationFocus(true);
    host->sendApplicationFocus(false);
    host->sendApplicationFocus(true);
    frames(10);
    std::vector<std::string> seen;
    for (auto& r : replies("/c/lifeCycle")) seen.push_back(r["data"]["lifeCycle"]);
    EXPECT_EQ(seen, (std::vector<std::string>{"onGameResume", "onGamePause", "onGameResume"}));
}

TEST_F(SdkManager, CommunicationLogMasksSecretsAndKeepsTheLastThousand) {
    useConfig();
    startSdk();
    send("/c/useCdkey", {{"userId", "u1"}, {"cdkStr", "SECRET-CODE"}});
    send("/c/setUserCloudStorage", {{"data", "cloud-save-body"}});
    send("/c/getUserCloudStorage");
    frames(10);
    std::string all;
    // Both places where a secret could surface are gathered into one text: the communication log
    // and the engine log.
    for (auto& e : MavSdkManager::Instance().communicationLogList) all += e.dump();
    for (auto& l : log->lines()) all += l.text;
    EXPECT_EQ(all.find("SECRET-CODE"), std::string::npos);
    EXPECT_EQ(all.find("cloud-save-body"), std::string::npos);
    // Masking replaces the value and leaves the key, so the log still shows which field was sent.
    EXPECT_NE(all.find("\"cdkStr\":\"***\""), std::string::npos);
    EXPECT_EQ(replies("/c/getUserCloudStorageResult")[0]["data"]["data"], "cloud-save-body") << "the game gets it";
    auto& first = MavSdkManager::Instance().communicationLogList.front();
    EXPECT_EQ(first["time"], "2026/03/02-10:00:00");

    for (int i = 0; i < 1100; ++i) MavSdkManager::CacheCommunicationLog("line " + std::to_string(i));
    auto& list = MavSdkManager::Instance().communicationLogList;
    EXPECT_EQ(list.size(), MavSdkManager::kCommunicationLogLimit);
    EXPECT_EQ(list.back()["log"], "line 1099");
    EXPECT_EQ(list.front()["log"], "line 100");
}

TEST_F(SdkManager, DebugInitKeepsTheDemoModuleListThroughReMerges) {
    useConfig({{"s_sdk_module_list", "MavModuleCDK"}});
    bool ok = false;
    // The first field turns debug mode on, which replaces the configured MavModuleCDK with the
    // demo module alone.
    MavSdkMiddleware::InitSdk(MavSdkMiddleware::InitOption{true, [&](bool b) { ok = b; }});
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "当前处于调试模式，正式出包环境下请关闭！"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(MavSdkMiddleware::bInit());
    ASSERT_EQ(MavSdkManager::Instance().moduleObjectCache.size(), 1u);
    EXPECT_EQ(MavSdkManager::Instance().moduleObjectCache[0]->className(), "MavSDK.Modules.MavModuleDemo.MavModuleDemo");
    MavTez::Instance().setServiceJsonData(MavJson{{"x", "1"}});  // re-merges the configuration
    // The merge starts again from the configured values, so the debug override has to be applied
    // anew each time or MavModuleCDK would return here.
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list", ""), "MavModuleDemo");
}

}  // namespace

namespace {

TEST_F(SdkManager, HostileRequestsAreRefusedUnparsedAndTheNextGoodOneIsHandled) {
    useConfig();
    startSdk();
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    received.clear();
    log->clear();
    // 100,000 open brackets are far beyond the nesting limit of 256. The limit stops the parser
    // early, where recursion to that depth could exhaust the stack.
    const std::string deep = R"({"cmd":"/c/getAdvState","data":)" + std::string(100000, '[');
    // 20 << 20 is 20,971,520 characters. The nesting is shallow, so only the size limit can refuse
    // this one.
    const std::string huge = R"({"cmd":"/c/getAdvState","data":{"advIds":[")" + std::string(20 << 20, 'x') + R"("]}})";
    for (const std::string* bad : {&deep, &huge}) EXPECT_NO_THROW(MavSdkMiddleware::request(*bad));
    EXPECT_EQ(log->count("请求数据不合法: "), 2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "nesting deeper than the limit of 256"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "more than the limit of"));
    for (const auto& line : log->lines()) EXPECT_LT(line.text.size(), 4096u) << "logged texts are cut";
    // A valid command straight after the refusals must get exactly one reply, which shows that
    // they left nothing behind in the core.
    send("/c/getAdvState", {{"advIds", {"a1"}}});
    ASSERT_TRUE(waitFor("/c/getAdvStateResult"));
    EXPECT_EQ(replies("/c/getAdvStateResult").size(), 1u);
}

TEST_F(SdkManager, GiftCodesAndCloudSavesAreMaskedInEveryLogLine) {
    useConfig();
    startSdk();
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    send("/c/useCdkey", {{"cdkStr", "SECRET-CODE"}});
    send("/c/setUserCloudStorage", {{"data", "SECRET-SAVE"}, {"userData", "none"}, {"immediately", "0"}});
    // The closing braces are missing, so this never becomes a JSON object. The error line has to
    // hide the save without any parsed fields to go by.
    MavSdkMiddleware::request(R"({"cmd":"/c/setUserCloudStorage","data":{"data":"SECRET-SAVE")");
    frames(20);
    for (const auto& line : log->lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

TEST_F(SdkManager, ASecondInitStartsNothingTwice) {
    useConfig();
    startSdk();
    const size_t modules = MavSdkManager::Instance().moduleObjectCache.size();
    const size_t listeners =
        MavSDKEventDispatcher::getInstance().listeners(MavConstant::MavCmd::CMD_GETBASECHANNELINFO).size();
    startSdk();
    int calledBack = 0;
    // Adds 1 for true and 100 for false, so a total of 1 means one call with true: two such calls
    // would give 2, and a single failure 100.
    MavSdkManager::Init([&](bool ok) { calledBack += ok ? 1 : 100; }, nullptr);
    EXPECT_EQ(calledBack, 1) << "a caller of a running core hears so at once";
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "Init called again"));
    EXPECT_EQ(MavSdkManager::Instance().moduleObjectCache.size(), modules) << "one module load";
    EXPECT_EQ(MavSDKEventDispatcher::getInstance().listeners(MavConstant::MavCmd::CMD_GETBASECHANNELINFO).size(),
              listeners);
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor("/c/channelInfoResult"));
    // Gives a duplicate answer time to arrive; counting at once could miss it.
    frames(30);
    EXPECT_EQ(replies("/c/channelInfoResult").size(), 1u) << "one answer per /c/setVersion";
}

}  // namespace
