/*
 * Drives banner and custom advertisements through scripted channels and checks loading,
 * cool-downs, time-outs, showing, closing, styles and automatic reload. A handle from the manager
 * is bound to an item shared by all handles of the same argument, and the item works with one
 * channel advertisement. ChannelScripts holds, per argument, how the channel answers and how often
 * it was called; Reports keeps what a handle told its user. Time moves only through seconds(), so
 * the waits below are sums of simulated time and must be changed together.
 */
#include <memory>
#include <string>
#include <vector>

#include "ScriptedChannelAds.h"
#include "sdk/ads/MavAdvBannerManager.h"
#include "sdk/ads/MavAdvCustomManager.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"
#include "platform/engine/StaticReset.h"
#include "support/World.h"

namespace colony::test {
namespace {

// What a handle reported, in order: "show", "close", "error:<message>".
struct Reports {
    std::vector<std::string> seen;
    template <class H>
    void watch(H& handle) {
        // The callbacks capture this, so a Reports must stay in place while its handles can still
        // report. The tests declare it before the handle for that reason.
        handle.onShow([this] { seen.push_back("show"); });
        handle.onClose([this] { seen.push_back("close"); });
        handle.onError([this](const MavError& e) { seen.push_back("error:" + e.errMsg()); });
    }
};

class StayAdTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        ChannelScripts::clear();
        config(MavJson::object());
    }
    void TearDown() override {
        // Scripts are cleared only after the world is down, and again before each test, so that no
        // counter carries over.
        World::TearDown();
        ChannelScripts::clear();
    }
    static void config(const MavJson& values) { MavConfig::SetLocalJsonData(values); }
    // A new world for one case of a table whose cases need their own managers.
    void freshWorld(const MavJson& values) {
        // The old host goes before the static state is reset, and the new one is made on clean
        // state. Managers, cool-downs and scripts all start again, so handles and script
        // references have to be taken after this call.
        host.reset();
        engine::StaticReset::resetAll();
        ChannelScripts::clear();
        host = std::make_unique<engine::Host>();
        config(values);
    }

    std::shared_ptr<MavAdvBannerAd> banner(const std::string& arg, Reports& r) {
        auto h = MavAdvBannerManager::CreateBannerAd<ScriptedBanner>(arg);
        r.watch(*h);
        return h;
    }
    std::shared_ptr<MavAdvCustomAd> custom(const std::string& arg, Reports& r) {
        auto h = MavAdvCustomManager::CreateCustomAd<ScriptedCustom>(arg);
        r.watch(*h);
        return h;
    }
    // Gives null once the item of that argument has been destroyed.
    static std::shared_ptr<MavBannerItem> bannerItem(const std::string& arg) {
        return MavAdvBannerManager::Instance().item(arg);
    }
};

// ---------------------------------------------------------------- banner items

TEST_F(StayAdTest, RequestCoolDownIsTheSettingInWholeSecondsAndAtLeast15) {
    struct Case {
        MavJson cd;
        int expect;
    };
    // The setting is in milliseconds and is cut to whole seconds: 45999 gives 45. Then the floor
    // applies: 10000 gives 10, raised to 15. The null row leaves the setting out, which gives 30.
    for (const Case& c : {Case{10000, 15}, Case{45000, 45}, Case{15999, 15}, Case{45999, 45}, Case{nullptr, 30}}) {
        SCOPED_TRACE(c.cd.dump());
        freshWorld(c.cd.is_null() ? MavJson::object() : MavJson{{"i_sdk_adv_banner_cd", c.cd}});
        Reports r;
        banner("b", r);
        EXPECT_EQ(bannerItem("b")->requestCD, c.expect);
        EXPECT_EQ(bannerItem("b")->adIntervals, 30);
        EXPECT_EQ(bannerItem("b")->allowShowNum, 2);
    }
}

TEST_F(StayAdTest, OneItemPerArgumentAndTheChannelIsInitialisedWithIt) {
    Reports r;
    auto a1 = banner("a", r);
    auto a2 = banner("a", r);
    auto b = banner("b", r);
    // The two handles are separate objects although they share one item, which is why only one
    // channel instance exists for "a".
    EXPECT_NE(a1, a2);
    EXPECT_EQ(MavAdvBannerManager::Instance().bannerItemCache().size(), 2u);
    EXPECT_EQ(ChannelScripts::of("a").instances, 1);
    EXPECT_EQ(ChannelScripts::of("b").instances, 1);
    EXPECT_EQ(bannerItem("a")->GetArg(), "a");
}

TEST_F(StayAdTest, ShowLoadsThenShowsAndCountsTheShow) {
    Reports r;
    auto h = banner("b", r);
    // The script answers at once unless told otherwise, so load, show and report are all finished
    // when this call returns.
    h->show(MavJson::object());
    auto& s = ChannelScripts::of("b");
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(s.shows, 1);
    EXPECT_EQ(r.seen, std::vector<std::string>{"show"});
    auto item = bannerItem("b");
    EXPECT_TRUE(item->isShowing);
    EXPECT_TRUE(item->hadshown);
    // A load is good for two shows by default, and one has been used.
    EXPECT_EQ(item->remainShowNumber, 1);

    h->close();
    EXPECT_FALSE(item->isShowing);
    EXPECT_EQ(s.closes, 1);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"show", "close"}));
    h->close();  // not showing: nothing
    EXPECT_EQ(s.closes, 1);
}

TEST_F(StayAdTest, ShownTwiceAndHiddenReloadsAtTheNextTickOnlyWithAutomaticReload) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        freshWorld({{"i_sdk_adv_banner_cd", 10000}, {"i_sdk_banner_autoRefresh_mode", automatic ? 1 : 0}});
        Reports r;
        auto h = banner("b", r);
        // Two shows use up the single load: remainShowNumber goes 2, 1, 0. A further show would
        // need a new load.
        for (int i = 0; i < 2; ++i) {
            h->show(MavJson::object());
            h->close();
        }
        auto& s = ChannelScripts::of("b");
        EXPECT_EQ(s.loads, 1);
        EXPECT_EQ(s.shows, 2);
        EXPECT_EQ(bannerItem("b")->remainShowNumber, 0);
        // Nothing loads at 14.5 s, since the configured 10 s was raised to 15. At 15.5 s the
        // cool-down is over and a tick has passed.
        seconds(14.5f);
        EXPECT_EQ(s.loads, 1) << "cool-down of 15 s";
        seconds(1.0f);
        EXPECT_EQ(s.loads, automatic ? 2 : 1);
        // The automatic reload has just started a new cool-down, so loading is barred again;
        // without it the permission is still unused.
        EXPECT_EQ(bannerItem("b")->allowLoad(), !automatic);
    }
}

TEST_F(StayAdTest, AClickAllowsAReloadAtOnce) {
    config({{"i_sdk_adv_banner_cd", 60000}, {"i_sdk_banner_autoRefresh_mode", 1}});
    Reports r;
    auto h = banner("b", r);
    h->show(MavJson::object());
    auto& s = ChannelScripts::of("b");
    EXPECT_FALSE(bannerItem("b")->allowLoad());
    s.click();
    EXPECT_TRUE(bannerItem("b")->allowLoad());
    // Slightly more than one second, so that a tick surely falls into the wait.
    seconds(1.05f);
    EXPECT_EQ(s.loads, 2) << "the next tick reloads, cool-down or not";
    // The reload uses up the click; otherwise each tick would load again.
    EXPECT_FALSE(bannerItem("b")->hadClick);

    // Without automatic reload, the next show loads.
    config({{"i_sdk_adv_banner_cd", 60000}});
    s.click();
    h->close();
    h->show(MavJson::object());
    EXPECT_EQ(s.loads, 3);
    // The reload above replaced the banner while it was visible, which was the second show; this
    // is the third.
    EXPECT_EQ(s.shows, 3);
}

TEST_F(StayAdTest, ALoadThatNeverAnswersFailsAfter20sAndItsLateAnswerIsIgnored) {
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    // The script keeps the unanswered callback in heldLoads, so the test can answer it after the
    // time-out.
    s.load = Answer::never;
    h->show(MavJson::object());
    seconds(19.9f);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_TRUE(bannerItem("b")->isLoading);
    seconds(0.2f);
    EXPECT_EQ(r.seen, std::vector<std::string>{"error:加载超时"});
    auto item = bannerItem("b");
    EXPECT_FALSE(item->isLoading);
    EXPECT_FALSE(item->isShowing);
    ASSERT_TRUE(item->err.has_value());
    EXPECT_EQ(item->err->errMsg(), "加载超时");

    ASSERT_EQ(s.heldLoads.size(), 1u);
    // Null means success. Even so, the item must not become loaded or shown, because this load was
    // already reported as failed.
    s.heldLoads[0](nullptr);
    EXPECT_FALSE(item->loadSuccess);
    EXPECT_EQ(s.shows, 0);
    EXPECT_EQ(r.seen.size(), 1u);
}

TEST_F(StayAdTest, AnAnsweredLoadsTimeOutEndsNoLaterLoad) {
    config({{"i_sdk_adv_banner_cd", 10000}});
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    s.load = Answer::never;
    h->show(MavJson::object());
    seconds(5);
    MavError e = ChannelScripts::fail();
    // The error is passed by pointer to a local, which is valid for the duration of this call.
    s.heldLoads[0](&e);  // answered at 5 s
    EXPECT_EQ(r.seen, std::vector<std::string>{"error:无广告填充"});

    seconds(13);  // 18 s: the cool-down is over, a second load starts
    // The cool-down of 15 s runs from the start of the first load. Counted from the answer at 5 s
    // it would last until 20 s, and this show would not load.
    h->show(MavJson::object());
    EXPECT_EQ(s.loads, 2);
    seconds(2.5f);  // past 20 s, where the first load's time-out was
    auto item = bannerItem("b");
    EXPECT_TRUE(item->isLoading);
    EXPECT_EQ(r.seen.size(), 1u);
    // 18 + 2.5 + 17.3 = 37.8 s, just before the second load's limit at 18 + 20 = 38 s; the next
    // step goes to 38.1 s.
    seconds(17.3f);
    EXPECT_EQ(r.seen.size(), 1u);
    seconds(0.3f);  // 38 s: the second load's own time-out
    EXPECT_EQ(r.seen, (std::vector<std::string>{"error:无广告填充", "error:加载超时"}));
}

TEST_F(StayAdTest, AShowWhileShowingAnswersPlaying) {
    // Separate records show that the refusal reaches only the handle that asked, although both
    // handles share the item.
    Reports r1, r2;
    auto h1 = banner("b", r1);
    auto h2 = banner("b", r2);
    h1->show(MavJson::object());
    h2->show(MavJson::object());
    EXPECT_EQ(r1.seen, std::vector<std::string>{"show"});
    EXPECT_EQ(r2.seen, std::vector<std::string>{"error:正在播放中"});
    EXPECT_TRUE(bannerItem("b")->isShowing) << "the first show goes on";
    EXPECT_EQ(ChannelScripts::of("b").shows, 1);
}

TEST_F(StayAdTest, AShowWithNothingLoadedAnswersTheLastError) {
    config({{"i_sdk_adv_banner_cd", 10000}});
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    // The first show loads and reports the failure. The second falls into the cool-down, so the
    // item answers with the error it kept.
    s.load = Answer::failed;
    h->show(MavJson::object());
    h->show(MavJson::object());  // in the cool-down: no load, the stored error
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"error:无广告填充", "error:无广告填充"}));
}

TEST_F(StayAdTest, AFailedChannelShowEndsTheShowAndDropsTheLoad) {
    config({{"i_sdk_adv_banner_cd", 10000}});
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    s.show = Answer::failed;
    h->show(MavJson::object());
    EXPECT_EQ(r.seen, std::vector<std::string>{"error:无广告填充"});
    auto item = bannerItem("b");
    EXPECT_FALSE(item->isShowing);
    // The loaded advertisement is given up after a failed show, so the next show needs a new load.
    // The failed attempt is not counted, and both shows remain.
    EXPECT_FALSE(item->loadSuccess);
    EXPECT_EQ(item->remainShowNumber, 2);
}

TEST_F(StayAdTest, AShowClosedBeforeTheChannelAnswersClosesTheChannelAdvertisement) {
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    s.show = Answer::never;
    h->show(MavJson::object());
    h->close();
    EXPECT_EQ(s.closes, 1);
    s.heldShows[0](nullptr);
    // The first close came while the show was still pending. When the channel then reports
    // success, the item has to close it again, or the advertisement would stay on screen after the
    // user closed it. No "show" is reported for it.
    EXPECT_EQ(s.closes, 2);
    EXPECT_EQ(r.seen, std::vector<std::string>{"close"});
    EXPECT_TRUE(bannerItem("b")->hadshown);
}

TEST_F(StayAdTest, ALoadAnsweredLaterShowsThen) {
    Reports r;
    auto h = banner("b", r);
    auto& s = ChannelScripts::of("b");
    s.load = Answer::later;
    // The channel answers after 3 s; the show waits for that and needs no second call.
    s.delay = 3;
    h->show(MavJson::object());
    EXPECT_EQ(s.shows, 0);
    seconds(3.1f);
    EXPECT_EQ(s.shows, 1);
    EXPECT_EQ(r.seen, std::vector<std::string>{"show"});
}

TEST_F(StayAdTest, ADestroyedItemKeepsNoChannelAdvertisement) {
    Reports r1, r2;
    auto h1 = banner("b", r1);
    auto h2 = banner("b", r2);
    auto& s = ChannelScripts::of("b");
    s.load = Answer::never;
    h1->show(MavJson::object());
    h1->destroy();
    EXPECT_EQ(s.destroys, 1);
    EXPECT_EQ(bannerItem("b"), nullptr);
    // Neither this late success nor the time-out, which the 21 s below step past, may reach the
    // old handle or show anything.
    s.heldLoads[0](nullptr);  // the load of the destroyed item answers late
    seconds(21);

    h2->show(MavJson::object());  // still bound to the destroyed item
    // A handle keeps its binding to the item it was made with. After the destruction it reports an
    // error and does not load, even though a new handle for "b" would work.
    EXPECT_EQ(r2.seen, std::vector<std::string>{"error:未知错误"});
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(s.shows, 0);
    EXPECT_TRUE(r1.seen.empty());

    Reports r3;
    auto h3 = banner("b", r3);
    EXPECT_EQ(s.instances, 2) << "a new item with a new channel advertisement";
    s.load = Answer::now;
    h3->show(MavJson::object());
    EXPECT_EQ(r3.seen, std::vector<std::string>{"show"});
    h2->destroy();  // the old item's handle leaves the new item in place
    EXPECT_NE(bannerItem("b"), nullptr);
}

// ---------------------------------------------------------------- styles

TEST_F(StayAdTest, BannerStyleComesFromTheLayoutTheTagTheAdvIdOrStar) {
    MavLog::setDebug(true);
    // Entries may be partial: a missing value comes from the default style x 0.5, y 0, width 1,
    // height 1. So "a1" gives 0.25, 0, 0.75, 1 and "*" gives 0.5, 0.9, 1, 1.
    const MavJson styles = {{"t1", {{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.4}}},
                            {"a1", {{"x", 0.25}, {"width", 0.75}}},
                            {"*", {{"y", 0.9}}}};
    struct Case {
        const char* name;
        MavJson data;
        MavJson styles;
        bannerAd::Style expect;
    };
    // The rows go down the order of precedence: layout in the request, entry of the tag, entry of
    // the advId, then "*". The first row carries both a layout and a known tag to show that the
    // layout wins, and the second shows that a tag is trimmed and beats the advId.
    const std::vector<Case> cases = {
        {"layout", {{"tag", "t1"}, {"layout", {{"x", 0}, {"y", 1}}}}, styles, {0, 1, 1, 1}},
        {"tag entry", {{"tag", " t1 "}, {"advId", "a1"}}, styles, {0.1, 0.2, 0.3, 0.4}},
        {"advId entry", {{"advId", "a1"}}, styles, {0.25, 0, 0.75, 1}},
        {"star", {{"tag", "zz"}}, styles, {0.5, 0.9, 1, 1}},
        {"none", MavJson::object(), nullptr, {0.5, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config(c.styles.is_null() ? MavJson::object() : MavJson{{"t_sdk_adv_banner_tags_style_setting", c.styles}});
        Reports r;
        auto h = banner(c.name, r);
        h->show(c.data);
        const auto& got = ChannelScripts::of(c.name).lastStyle;
        ASSERT_TRUE(got.has_value());
        // Comparing the texts checks all four values at once and prints both styles on failure.
        EXPECT_EQ(got->toString(), c.expect.toString());
    }
    EXPECT_TRUE(log->contains("bannerAd/MavAdvBannerManager: data.layout:{\"x\":0,\"y\":1}"));
    EXPECT_TRUE(log->contains("this.channelBannerStyle[tag]:{\"x\":0.1,\"y\":0.2,\"width\":0.3,\"height\":0.4}"));
    EXPECT_TRUE(log->contains("this.channelBannerStyle[*]:null"));
    EXPECT_EQ(bannerAd::Style().toString(), "x:0.5 y:0 width:1 height:1");
}

TEST_F(StayAdTest, CustomStyleComesFromTheArgumentOrStarAndIgnoresTheLayout) {
    MavLog::setDebug(true);
    const MavJson styles = {{"a", {{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.4}}},
                            {"*", {{"width", 0.5}}}};
    struct Case {
        const char* arg;
        MavJson styles;
        customAd::Style expect;
    };
    // "a" has its own entry and "b" falls back to "*", which sets only the width and leaves x 0, y
    // 1, height 0 from the default. "c" runs without the setting.
    for (const Case& c : {Case{"a", styles, {0.1, 0.2, 0.3, 0.4}}, Case{"b", styles, {0, 1, 0.5, 0}},
                          Case{"c", nullptr, {0, 1, 0, 0}}}) {
        SCOPED_TRACE(c.arg);
        config(c.styles.is_null() ? MavJson::object() : MavJson{{"t_sdk_adv_custom_args_style_setting", c.styles}});
        Reports r;
        auto h = custom(c.arg, r);
        // The layout and the tag "a" are decoys: if either were used, "b" and "c" would get
        // another style than expected.
        h->show({{"layout", {{"x", 0.9}, {"y", 0.9}}}, {"tag", "a"}});
        const auto& got = ChannelScripts::of(c.arg).lastStyle;
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->toString(), c.expect.toString());
    }
    EXPECT_TRUE(log->contains("customAd/MavAdvCustomManager: this.channelCustomStyle[arg]:null"));
    EXPECT_TRUE(log->contains("this.channelCustomStyle[*]:{\"width\":0.5}"));
}

// ---------------------------------------------------------------- custom family

TEST_F(StayAdTest, CustomAutomaticReloadGoesByArgument) {
    struct Case {
        const char* name;
        MavJson setting;
        bool reloadA;
        bool reloadB;
    };
    // An entry for the argument beats "*", so b with 0 stays off although "*" is on. The last row
    // shows that the banner switch, which is on in all rows, does not reload custom
    // advertisements.
    const std::vector<Case> cases = {
        {"listed a", {{"a", 1}}, true, false},
        {"star", {{"*", 1}}, true, true},
        {"star but b", {{"*", 1}, {"b", 0}}, true, false},
        {"none", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MavJson values = {{"i_sdk_adv_custom_cd", 10000}, {"i_sdk_banner_autoRefresh_mode", 1}};
        if (!c.setting.is_null()) values["t_sdk_adv_custom_args_auto_refresh_setting"] = c.setting;
        freshWorld(values);
        Reports ra, rb;
        auto a = custom("a", ra);
        auto b = custom("b", rb);
        // Failed loads leave nothing to show, so each item wants a reload as soon as its cool-down
        // of 15 s has ended, and 15.5 s is enough to see it.
        ChannelScripts::of("a").load = Answer::failed;
        ChannelScripts::of("b").load = Answer::failed;
        a->show(MavJson::object());
        b->show(MavJson::object());
        seconds(15.5f);
        EXPECT_EQ(ChannelScripts::of("a").loads, c.reloadA ? 2 : 1);
        EXPECT_EQ(ChannelScripts::of("b").loads, c.reloadB ? 2 : 1);
        EXPECT_EQ(MavAdvCustomManager::IsAutoRefreshByArg("a"), c.reloadA);
    }
}

TEST_F(StayAdTest, CustomCloseBackEndsTheShowAndRunsBothCloseCallbacks) {
    Reports r;
    auto h = custom("c", r);
    h->show(MavJson::object());
    auto item = MavAdvCustomManager::Instance().item("c");
    ASSERT_TRUE(item->isShowing);
    auto& s = ChannelScripts::of("c");
    // Here the close comes from the channel's side. The item ends the show without calling the
    // channel's close in return, which is why closes is only 1 after the later close by the
    // handle.
    s.closeBack();
    EXPECT_FALSE(item->isShowing);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"show", "close"}));
    h->close();  // already ended: nothing more
    EXPECT_EQ(r.seen.size(), 2u);

    // A close by the handle runs its close callback once and closes the channel.
    h->show(MavJson::object());
    h->close();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"show", "close", "show", "close"}));
    EXPECT_EQ(s.closes, 1);
    EXPECT_FALSE(item->isShowing);
}

TEST_F(StayAdTest, CustomItemsReadTheirOwnSettings) {
    // The banner cool-down of 90000 is present to prove that it is not used: the custom item must
    // take 20 s from its own key.
    config({{"i_sdk_adv_custom_cd", 20000},
            {"i_sdk_custom_refresh_intervals", 12},
            {"i_sdk_adv_custom_valid_show_count", 4},
            {"i_sdk_adv_banner_cd", 90000}});
    Reports r;
    custom("c", r);
    auto item = MavAdvCustomManager::Instance().item("c");
    EXPECT_EQ(item->requestCD, 20);
    EXPECT_EQ(item->adIntervals, 12);
    EXPECT_EQ(item->allowShowNum, 4);
    EXPECT_EQ(MavCustomItem::TAG, "customAd/MavCustomItem");
    EXPECT_EQ(MavAdvCustomNormalAd::TAG, "customAd/MavAdvCustomNormalAd");
    EXPECT_EQ(MavBannerItem::TAG, "bannerAd/MavBannerItem");
}

}  // namespace
}  // namespace colony::test
