/*
 * Tests native ads, where handles made for the same argument share one item that loads the data
 * and starts the show. `NativeScripts::of(arg)` sets how the ad for an argument answers a load and
 * counts the calls it gets. A handle's `show` waits on the item's load, then reports through the
 * handle's callbacks, collected by `Reports`, and through a reply queued for the game, read by
 * `results()`. The load script has to be set before the show that needs it, and `seconds` moves
 * the time on which delays, cool-downs and reloads depend.
 */
#include <memory>
#include <string>
#include <vector>

#include "ScriptedNative.h"
#include "sdk/ads/MavAdvNativeManager.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavSdkManager.h"
#include "support/World.h"

namespace colony::test {
namespace {

using Type = MavAdvEnum::AdvType;
using Show = MavAdvNativeAdShowType;

// Collects a handle's callbacks as words in the order they arrive. The callbacks capture `this`,
// so a `Reports` has to outlive the handles it watches and must not move; the tests declare it
// ahead of them.
struct Reports {
    std::vector<std::string> seen;
    void watch(MavAdvNativeAd& h) {
        h.onShow([this] { seen.push_back("show"); });
        h.onClose([this] { seen.push_back("close"); });
        h.onClick([this] { seen.push_back("click"); });
        h.onError([this](const MavError& e) { seen.push_back("error:" + e.errMsg()); });
    }
};

class NativeAdTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Scripts are kept by argument and shared between tests, and many tests use "n". Without
        // clearing, the script or the counts of one test would carry over to the next.
        NativeScripts::clear();
        // An empty configuration removes the settings of an earlier test, such as automatic
        // refresh.
        MavConfig::SetLocalJsonData(MavJson::object());
    }
    void TearDown() override {
        World::TearDown();
        NativeScripts::clear();
    }
    std::shared_ptr<MavAdvNativeAd> native(const std::string& arg, Reports& r, Show showType = Show::game,
                                           Type type = Type::embed) {
        auto h = MavAdvNativeManager::CreateNativeAd<ScriptedNative>(arg, type, showType);
        r.watch(*h);
        return h;
    }
    static std::shared_ptr<MavNativeItem> item(const std::string& arg) {
        return MavAdvNativeManager::Instance().item(arg);
    }
    // The "/c/openNativeAdvResult" replies queued for the game, oldest first.
    static std::vector<MavJson> results() {
        std::vector<MavJson> out;
        for (const auto& text : MavSdkManager::Instance().responseCacheList) {
            // Replies are queued as JSON text among other commands, hence the parsing and the
            // filter. Reading does not empty the queue, so a second call returns the earlier
            // replies again.
            MavJson j = MavJson::parse(text);
            if (j["cmd"] == "/c/openNativeAdvResult") out.push_back(j["data"]);
        }
        return out;
    }
};

TEST_F(NativeAdTest, TwoHandlesOfOneArgumentShareOneLoadAndOneShow) {
    // The first pass loads at once, so the second handle finds the data there. In the second pass
    // the load takes 2 s and both handles wait in `loadingActionList`. Each pass has its own
    // argument and so its own item and counts.
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "the second shows while the load runs" : "one after the other");
        const std::string arg = together ? "together" : "sequential";
        auto& s = NativeScripts::of(arg);
        s.load = together ? Answer::later : Answer::now;
        s.delay = 2;
        Reports r1, r2;
        auto h1 = native(arg, r1);
        auto h2 = native(arg, r2);
        h1->show(MavJson::object());
        h2->show(MavJson::object());
        if (together) {
            EXPECT_EQ(item(arg)->loadingActionList.size(), 2u);
            seconds(2.1f);
        }
        EXPECT_EQ(s.loads, 1);
        // The ad itself is shown once, though both handles report a show and both stand in
        // `gameShowNativeAdList`.
        EXPECT_EQ(s.shows, 1);
        EXPECT_EQ(r1.seen, std::vector<std::string>{"show"});
        EXPECT_EQ(r2.seen, std::vector<std::string>{"show"});
        EXPECT_EQ(item(arg)->remainShowNumber, 0);
        EXPECT_EQ(item(arg)->gameShowNativeAdList.size(), 2u);
        EXPECT_TRUE(h1->showing());
    }
}

TEST_F(NativeAdTest, NoAutomaticReloadWhileAGameDrawnHandleShows) {
    MavConfig::SetLocalJsonData({{"i_sdk_native_autoRefresh_mode", 1},
                                 {"i_sdk_adv_native_life_time", 10000},
                                 {"i_sdk_native_autoRefresh_intervals", 3}});
    Reports rg, rs;
    auto game = native("g", rg, Show::game);
    auto sdk = native("s", rs, Show::sdk);
    game->show(MavJson::object());
    sdk->show(MavJson::object());
    // 40 s is time enough for the SDK-drawn handle to load again, while the game-drawn one keeps
    // its item at the first load for as long as it shows.
    seconds(40);
    EXPECT_EQ(NativeScripts::of("g").loads, 1) << "held by the game-drawn show";
    EXPECT_GE(NativeScripts::of("s").loads, 2) << "an SDK-drawn show does not hold it";
    EXPECT_FALSE(item("g")->allowLoad());

    game->close();
    EXPECT_EQ(rg.seen, (std::vector<std::string>{"show", "close"}));
    EXPECT_TRUE(item("g")->gameShowNativeAdList.empty());
    // The close lifts the hold, and the reload follows within 1.05 s.
    seconds(1.05f);
    EXPECT_EQ(NativeScripts::of("g").loads, 2);
}

TEST_F(NativeAdTest, AFailedLoadAnswersEveryWaitingCallerAndLaterCallersGetTheStoredError) {
    MavConfig::SetLocalJsonData({{"i_sdk_adv_native_life_time", 10000}});
    auto& s = NativeScripts::of("n");
    s.load = Answer::never;
    Reports r1, r2, r3;
    auto h1 = native("n", r1);
    auto h2 = native("n", r2);
    h1->show(MavJson::object());
    h2->show(MavJson::object());
    // Two shows and only one held load: the second caller joined the first one's load. The check
    // also protects the access to `held[0]` below.
    ASSERT_EQ(s.held.size(), 1u);
    MavError e = ChannelScripts::fail();
    // Answers the load by hand: no data and an error mean failure, data and no error mean success.
    s.held[0](nullptr, &e);
    EXPECT_EQ(r1.seen, std::vector<std::string>{"error:无广告填充"});
    EXPECT_EQ(r2.seen, std::vector<std::string>{"error:无广告填充"});
    EXPECT_TRUE(h1->showing()) << "a failed show stays until closed";
    EXPECT_TRUE(item("n")->loadingActionList.empty());

    auto h3 = native("n", r3);
    h3->show(MavJson::object());  // in the cool-down: the stored error, no load
    EXPECT_EQ(r3.seen, std::vector<std::string>{"error:无广告填充"});
    EXPECT_EQ(s.loads, 1);

    seconds(15.5f);  // the cool-down is over: the next caller loads, and it succeeds
    s.load = Answer::now;
    // A failed show still counts as showing, so the handle is closed before it can show again.
    // That is why "close" stands between the error and the show below.
    h3->close();
    h3->show(MavJson::object());
    EXPECT_EQ(s.loads, 2);
    EXPECT_EQ(r3.seen, (std::vector<std::string>{"error:无广告填充", "close", "show"}));
    // The successful load clears the stored error, so later callers no longer get it.
    EXPECT_FALSE(item("n")->err.has_value());
    const auto sent = results();
    // One reply for each show call: the two waiting handles, the call in the cool-down and the
    // final success.
    ASSERT_EQ(sent.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sent[i]["code"], 0);
    EXPECT_EQ(sent[3]["code"], 1);
}

TEST_F(NativeAdTest, ALoadThatNeverAnswersFailsAfter20sAndItsLateAnswerIsIgnored) {
    auto& s = NativeScripts::of("n");
    s.load = Answer::never;
    Reports r;
    auto h = native("n", r);
    h->show(MavJson::object());
    // The limit is 20 s: nothing is reported at 19.9 s, and the timeout error is there at 20.1 s.
    seconds(19.9f);
    EXPECT_TRUE(r.seen.empty());
    seconds(0.2f);
    EXPECT_EQ(r.seen, std::vector<std::string>{"error:加载超时"});
    const auto data = s.data;
    // Good data that arrives after the timeout is dropped: the item keeps none of it and shows
    // nothing, and the handle hears no more.
    s.held[0](&data, nullptr);
    EXPECT_FALSE(item("n")->inUseData.has_value());
    EXPECT_EQ(s.shows, 0);
    EXPECT_EQ(r.seen.size(), 1u);
}

TEST_F(NativeAdTest, TheResultCarriesTheRequestAndTheLoadedData) {
    struct Case {
        const char* name;
        Answer load;
        MavJson request;
        MavJson expect;
    };
    const MavJson loaded = {{"title", "标题"},         {"desc", "描述"},     {"icon", "icon.png"},
                            {"url", "https://img.example/ad.png"}, {"targetTitle", "去看看"}, {"adSource", "net"}};
    const MavJson empty = {{"title", ""}, {"desc", ""}, {"icon", ""}, {"url", ""}, {"targetTitle", ""}, {"adSource", ""}};
    // The cases cover the fallbacks. `userData` is trimmed but otherwise passed on as text, a
    // missing tag takes the value of `advId`, and other missing fields become empty strings. A
    // failure still sends all six fields of `nativeData`, left empty, with the error text as
    // `msg`.
    const std::vector<Case> cases = {
        {"loaded",
         Answer::now,
         {{"userData", "  {\"advName\":\"n1\"} "}, {"advId", "slot_9"}, {"tag", "t9"}},
         {{"code", 1},
          {"msg", "播放成功"},
          {"userData", "{\"advName\":\"n1\"}"},
          {"advId", "slot_9"},
          {"tag", "t9"},
          {"nativeType", MavAdvEnum::name(Type::embed)},
          {"nativeData", loaded}}},
        {"failed, tag from advId",
         Answer::failed,
         {{"advId", "slot_9"}},
         {{"code", 0},
          {"msg", "无广告填充"},
          {"userData", ""},
          {"advId", "slot_9"},
          {"tag", "slot_9"},
          {"nativeType", MavAdvEnum::name(Type::embed)},
          {"nativeData", empty}}},
        {"nothing in the request",
         Answer::now,
         MavJson::object(),
         {{"code", 1},
          {"msg", "播放成功"},
          {"userData", ""},
          {"advId", ""},
          {"tag", ""},
          {"nativeType", MavAdvEnum::name(Type::embed)},
          {"nativeData", loaded}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old replies have to go first, or the check for exactly one reply would count those of
        // the earlier cases.
        MavSdkManager::Instance().responseCacheList.clear();
        NativeScripts::of(c.name).load = c.load;
        Reports r;
        auto h = native(c.name, r);
        h->show(c.request);
        const auto sent = results();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.expect);
    }
    // The expected values use this same name, so an empty one would match itself unnoticed in the
    // cases above.
    EXPECT_FALSE(MavAdvEnum::name(Type::embed).empty());
}

TEST_F(NativeAdTest, ClickAndCloseGoThroughTheItemOnlyWhileShowing) {
    Reports r;
    auto h = native("n", r);
    auto& s = NativeScripts::of("n");
    // A click before the show does not reach the ad, and the second close further down is not
    // reported either.
    h->click();
    EXPECT_EQ(s.clicks, 0);
    h->show(MavJson::object());
    h->click();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(item("n")->hadClick);
    EXPECT_FALSE(item("n")->allowLoad()) << "the game-drawn show holds the reload";
    h->close();
    h->close();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"show", "click", "close"}));
    EXPECT_TRUE(item("n")->allowLoad());
}

TEST_F(NativeAdTest, AnAnswerAfterTheHandleClosedIsNotSent) {
    auto& s = NativeScripts::of("n");
    s.load = Answer::never;
    Reports r;
    auto h = native("n", r);
    h->show(MavJson::object());
    h->close();
    const auto data = s.data;
    // The load ends in time but its only caller has closed. No reply goes out and no show starts,
    // yet the item keeps the data, unlike after a timeout.
    s.held[0](&data, nullptr);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(s.shows, 0);
    EXPECT_EQ(r.seen, std::vector<std::string>{"close"});
    EXPECT_TRUE(item("n")->inUseData.has_value()) << "the data stays loaded for the next show";
}

TEST_F(NativeAdTest, DestroyRemovesTheItemFromTheManager) {
    Reports r;
    auto h1 = native("n", r);
    auto h2 = native("n", r);
    h1->show(MavJson::object());
    // Destroying one handle takes the shared item out of the manager, so the next handle for "n"
    // creates a second instance.
    h1->destroy();
    EXPECT_FALSE(h1->showing());
    EXPECT_EQ(item("n"), nullptr);
    auto h3 = native("n", r);
    EXPECT_EQ(NativeScripts::of("n").instances, 2);
    // `h2` still belongs to the first item. Removing by argument alone would throw out the item
    // that `h3` now uses.
    h2->destroy();  // the old item's handle leaves the new item in place
    EXPECT_NE(item("n"), nullptr);
}

}  // namespace
}  // namespace colony::test
