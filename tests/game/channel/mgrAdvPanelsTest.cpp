/*
 * Tests how mgrAdv ties advertisements to panels. The tests open, hide and close small panels
 * through Director, then read the commands that reached the backend, the log lines that name the
 * branch taken, and the events collected by the fixture. A banner and an interstitial are played
 * by the panel hooks, while the custom advertisement has one owner at a time, chosen again when
 * listed panels come and go. Native results and clicks are fed in as SDK replies. The tables,
 * hooks and switch lists must be in place before the first panel opens, which SetUp takes care of.
 */
#include <algorithm>

#include "ChannelWorld.h"
#include "framework/config/CfgLoader.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/PanelHooks.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "game/ui/dialogs/PanelLocalInterstitial.h"
#include "platform/engine/Screen.h"
#include "platform/ui/UI.h"

namespace colony::test {
namespace {

using engine::Json;
using Names = std::vector<std::string>;

// Describes the next AdPanel to be made. The item name is also the name under which the panel is
// found later and matched with its row in ad_banner_int_ui_db.
struct AdPanelConfig {
    std::string item = "PanelA";
    int32_t layer = PANEL_LAYER::UI;
};

// A panel of package "t"; the item and the layer are taken from `next` when it is made.
class AdPanel : public PanelBase {
public:
    // Static because Director::openPanel<AdPanel>() builds the panel itself and passes no item or
    // layer. It has to be set right before each opening, as open() does.
    static inline AdPanelConfig next;
    AdPanel() : item_(next.item) {
        panelLayer = next.layer;
        bShowMask = false;
    }
    std::string getSourceName() override { return "ui://t/" + item_; }
    EXPORT_NODES(AdPanel)

private:
    // A copy per panel: `next` changes with the following opening while this panel may still be
    // open.
    std::string item_;
};

// Fixture with the listed panels, their advertisement points and recorders for the native and
// click events.
class mgrAdvPanelsTest : public ChannelWorld {
protected:
    // The order matters: packages and tables come first, then the manager and its hooks, then the
    // switch values, and last one frame. Requests are cleared after that, so a test sees just the
    // commands it caused.
    void SetUp() override {
        ChannelWorld::SetUp();
        engine::Screen::setSize(720, 1280);
        ui::Root::inst().applyScreenSize();
        Director::init();
        std::string items;
        // Builds the item list of package "t", one full-screen item per name; the comma goes in
        // front of each item but the first.
        for (const char* n : {"PanelA", "PanelB", "PanelC", "PanelD", "PanelI", "PanelX"})
            items += std::string(items.empty() ? "" : ",") + R"({"name":")" + n + R"(","width":720,"height":1280})";
        ui::Packages::addPackage(R"({"name":"t","items":[)" + items + "]}", "test/t", nullptr);
        // mgrAdv opens these two panels itself during the tests, so their package must exist as
        // well.
        ui::Packages::addPackage(R"({"name":"channel","items":[
            {"name":"PanelLocalBanner","width":720,"height":200},
            {"name":"PanelLocalInterstitial","width":720,"height":1280}]})",
                                 "test/channel", nullptr);
        // PanelA shows a banner and takes the custom advertisement; B and C take custom
        // advertisements (C's point is switched off); D never takes one; I plays an
        // interstitial when it is created; X is not listed.
        loadTables(R"({
          "adv_db": {
            "banner_A": {"advName": "banner_A", "advId": "id_bA", "advType": "banner", "defaultRate": 100,
                         "tezIndex": 0, "tag": "tag_bA"},
            "custom_A": {"advName": "custom_A", "advId": "id_cA", "advType": "custom", "defaultRate": 100, "tezIndex": 0},
            "custom_B": {"advName": "custom_B", "advId": "id_cB", "advType": "custom", "defaultRate": 100, "tezIndex": 1},
            "custom_C": {"advName": "custom_C", "advId": "id_cC", "advType": "custom", "defaultRate": 100, "tezIndex": 2},
            "int_I": {"advName": "int_I", "advId": "id_iI", "advType": "interstitial", "defaultRate": 100, "tezIndex": 0},
            "native_emb": {"advName": "native_emb", "advId": "id_e", "advType": "embedded", "defaultRate": 100}},
          "ad_banner_int_ui_db": {
            "PanelA": {"viewName": "PanelA", "index": 1, "bannerEventId": "banner_A", "customEventId": "custom_A"},
            "PanelB": {"viewName": "PanelB", "index": 2, "customEventId": "custom_B"},
            "PanelC": {"viewName": "PanelC", "index": 3, "customEventId": "custom_C"},
            "PanelD": {"viewName": "PanelD", "index": 4, "customEventId": "custom_B", "customAdMode": -1},
            "PanelI": {"viewName": "PanelI", "index": 5, "intEventId": "int_I"}}})");
        // This flag is static and outlives the fixture, so TearDown sets it back to false.
        CfgLoader::loaded = true;
        initRecord();
        addMgrAdv();
        mgrAdv::installPanelHooks();
        PanelHooks::isAllGuideFinished = [] { return mgrGuide::isAllGuideFinished(); };
        PanelHooks::isGuiding = [] { return mgrGuide::isGuiding(); };
        // The lists hold tezIndex + 1. With {1, 2} the custom points with tezIndex 0 (custom_A)
        // and 1 (custom_B) are on, while custom_C with tezIndex 2 would need the value 3.
        db::tez_db::ad_banner_switchs = {1};
        db::tez_db::ad_custom_switchs = {1, 2};
        db::tez_db::ad_interstitial_switchs = {1};
        db::tez_db::ad_inst_cd = 30;
        db::tez_db::ad_banner_refresh_cd = 0;
        // Called after the assignments above, so that the manager works from the new cool-down
        // values and not from those of an earlier test.
        mgrAdv::hotfixTez();
        frames(1);  // the manager's first frame registers the panel notices
        backend->requests.clear();
        // The pointer form of any_cast gives null for a payload of another type, so such an event
        // is skipped here instead of throwing.
        MavEventDispatcher::RegisterCommonEvent("NATIVE_ADV_LOADED", [this](const std::any& p) {
            if (auto* d = std::any_cast<NativeAdvLoadedData>(&p)) loaded.push_back(*d);
        });
        MavEventDispatcher::RegisterCommonEvent("ADV_CLOSE_NATIVE", [this](const std::any& p) {
            if (auto* s = std::any_cast<std::string>(&p)) closedNative.push_back(*s);
        });
        MavEventDispatcher::RegisterCommonEvent("ADV_CLICK_SUC", [this](const std::any& p) {
            if (auto* u = std::any_cast<AdvUserData>(&p)) clicked.push_back(*u);
        });
    }
    void TearDown() override {
        CfgLoader::loaded = false;
        ChannelWorld::TearDown();
    }

    // Fills AdPanel::next first, because the panel's constructor runs inside openPanel and reads
    // it there.
    static AdPanel* open(const std::string& item, int32_t layer = PANEL_LAYER::UI) {
        AdPanel::next = {item, layer};
        return Director::openPanel<AdPanel>();
    }
    // The advIds of the commands sent under `cmd`, in order; with a prefix only those
    // that start with it ("id_b" banners, "id_c" custom advertisements).
    Names advIds(const std::string& cmd, const std::string& prefix = "") const {
        Names out;
        for (const auto& s : backend->sent(cmd)) {
            std::string id = s["data"].value("advId", "");
            // A match at position 0 means that the id starts with the prefix; an empty prefix lets
            // each id through.
            if (id.rfind(prefix, 0) == 0) out.push_back(id);
        }
        return out;
    }
    Names customOpens() const { return advIds("/c/openAdv", "id_c"); }
    Names customCloses() const { return advIds("/c/closeAdv", "id_c"); }
    static std::string owner() { return mgrAdv::currCustomAdOwnerViewName.value_or("<none>"); }
    // Counts the open panels of this name over all layers, to show that a panel was reused and not
    // opened twice. Empty stack entries are skipped before their name is read.
    static int openCount(const std::string& name) {
        int n = 0;
        for (int32_t l = 0; l < PANEL_LAYER::COUNT; ++l)
            for (const auto& r : Director::stackOf(l)) n += r && r->viewName == name;
        return n;
    }
    // Plays the SDK's answer to a native request through the bridge, so the handler guard is
    // covered too. The user data is passed as text, which lets a test hand in something that is
    // not JSON.
    void nativeResult(int code, const std::string& userData, const std::string& title = "t",
                      const std::string& msg = "") const {
        backend->reply("/c/openNativeAdvResult",
                       Json{{"code", code},
                            {"userData", userData},
                            {"msg", msg},
                            {"nativeData", {{"url", "https://img/a.png"}, {"title", title}, {"desc", "d"}}}});
    }
    // The user data text as a result would carry it back: just the advName is set, which is what
    // mgrAdv needs to find the row.
    static std::string userDataOf(const std::string& advName) {
        AdvUserData u;
        u.advName = advName;
        return u.toJsonText();
    }

    // Payloads of NATIVE_ADV_LOADED in order of arrival. The next list, from ADV_CLOSE_NATIVE,
    // holds advNames such as "banner_A", not the advIds used in the commands.
    std::vector<NativeAdvLoadedData> loaded;
    Names closedNative;
    std::vector<AdvUserData> clicked;
};

// ---- the banner that follows the focused listed panel ----

TEST_F(mgrAdvPanelsTest, BannerShowsWhileItsPanelIsTheTopListedPanelAndHidesWhenItCloses) {
    open("PanelB");  // listed, no banner of its own
    EXPECT_TRUE(advIds("/c/openAdv", "id_b").empty());
    AdPanel* a = open("PanelA");
    EXPECT_EQ(advIds("/c/openAdv", "id_b"), Names{"id_bA"});
    EXPECT_EQ(PanelBase::showingBannerAdvId, "banner_A");
    auto* local = Director::findPanel<PanelLocalBanner>(-1);
    ASSERT_NE(local, nullptr) << "a banner play opens the local banner panel";
    EXPECT_TRUE(local->visible());
    EXPECT_EQ(local->panelLayer, PANEL_LAYER::FUNCTION);
    EXPECT_TRUE(a->isFocus) << "the local banner does not take the focus of the dialog layer";

    // An unlisted panel above takes the focus but leaves the banner up.
    AdPanel* x = open("PanelX");
    EXPECT_TRUE(local->visible());
    Director::closePanel(x);
    EXPECT_EQ(advIds("/c/openAdv", "id_b"), (Names{"id_bA", "id_bA"})) << "A regains the focus and plays again";
    EXPECT_EQ(advIds("/c/closeAdv", "id_b"), Names{"id_bA"}) << "the shown banner closes before the new play";
    EXPECT_TRUE(local->visible());

    // Closing A gives the focus back to B, which has no banner: the banner goes.
    backend->requests.clear();
    // The line may have been logged before, so the check further down is for exactly one more.
    const int emptied = log->count("PanelNativeBanner fill native empty");
    Director::closePanel(a);
    EXPECT_EQ(advIds("/c/closeAdv", "id_b"), Names{"id_bA"});
    EXPECT_FALSE(local->visible());
    EXPECT_EQ(log->count("PanelNativeBanner fill native empty"), emptied + 1);
    // Hiding the banner also closes the native advertisement of its point. A closeType of 0 is
    // what closeNativeAdv sends when its second argument is false.
    auto natives = backend->sent("/c/closeNativeAdv");
    ASSERT_EQ(natives.size(), 1u);
    EXPECT_EQ(natives[0]["data"]["closeType"], 0);
    EXPECT_EQ(closedNative.back(), "banner_A");
    EXPECT_TRUE(PanelBase::showingBannerAdvId.empty());

    // The next banner play shows the same local panel again instead of opening another.
    open("PanelA");
    EXPECT_TRUE(local->visible());
    EXPECT_EQ(openCount("PanelLocalBanner"), 1);
}

// The play starts from the opening of PanelI alone, through the intEventId of its row. The test
// closes the panel and opens it again without letting any time pass, so the 30 s of ad_inst_cd
// still run.
TEST_F(mgrAdvPanelsTest, InterstitialPlaysWhenItsPanelIsCreatedWithTheManagersChecks) {
    AdPanel* i = open("PanelI");
    EXPECT_EQ(advIds("/c/openAdv", "id_i"), Names{"id_iI"});
    Director::closePanel(i);
    // The interstitial type cool-down (ad_inst_cd) refuses the next one.
    log->clear();
    open("PanelI");
    // The requests were not cleared, so an unchanged list of one id means that the second opening
    // sent nothing.
    EXPECT_EQ(advIds("/c/openAdv", "id_i"), Names{"id_iI"});
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "广告无次数或广告类型CD中"));
}

// ---- the custom advertisement ----

TEST_F(mgrAdvPanelsTest, CustomAdvertisementOpensForTheTopListedPanel) {
    open("PanelX");  // unlisted: nothing
    EXPECT_TRUE(mgrAdv::openingPanelInfo.empty());
    open("PanelA");
    EXPECT_EQ(owner(), "PanelA");
    // One opening causes both plays, the banner before the custom advertisement.
    EXPECT_EQ(advIds("/c/openAdv"), (Names{"id_bA", "id_cA"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  没有自定义广告开启"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  开启新自定义广告"));
    // Checked with count first, because operator[] would insert a missing entry and hide the
    // failure.
    ASSERT_EQ(mgrAdv::openingPanelInfo.count("PanelA"), 1u);
    EXPECT_TRUE(mgrAdv::openingPanelInfo["PanelA"].bCustomEnabled);
    EXPECT_FALSE(mgrAdv::openingPanelInfo["PanelA"].bIgnoreCustom);
}

// PanelD names a custom point but refuses with customAdMode -1. The search for the top panel
// passes over it and finds PanelA again, which is already the owner, so no command is sent.
TEST_F(mgrAdvPanelsTest, PanelThatRefusesCustomAdvertisementsOnTopLeavesItBelow) {
    open("PanelA");
    backend->requests.clear();
    log->clear();
    open("PanelD");  // customAdMode -1
    EXPECT_TRUE(mgrAdv::openingPanelInfo["PanelD"].bIgnoreCustom);
    EXPECT_EQ(owner(), "PanelA");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  顶层面板是当前自定义广告的面板，忽略"));
    EXPECT_TRUE(customCloses().empty());
    EXPECT_TRUE(customOpens().empty());
}

TEST_F(mgrAdvPanelsTest, HiddenPanelIsPassedOver) {
    open("PanelB");
    // The higher layer puts PanelA above PanelB and later above PanelD, so it would stay the owner
    // if hidden panels counted.
    AdPanel* a = open("PanelA", PANEL_LAYER::UI_TOP);
    ASSERT_EQ(owner(), "PanelA");
    a->hide();
    // Cleared after the hide: that the close of id_cA still shows up below means the hide itself
    // did not move the advertisement, but the next listed notice did.
    backend->requests.clear();
    log->clear();
    open("PanelD");  // a listed notice refreshes; D itself never takes the advertisement
    EXPECT_EQ(owner(), "PanelB");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  顶层面板发生了改变"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  顶层面板有自定义广告"));
    EXPECT_EQ(customCloses(), Names{"id_cA"});
    EXPECT_EQ(customOpens(), Names{"id_cB"});
}

// The counterpart of the refusing PanelD: PanelC does not refuse, so it counts as the top panel
// even though its point is switched off. The advertisement of PanelA is closed, and the search
// does not go on to the panel below.
TEST_F(mgrAdvPanelsTest, ListedPanelWhoseCustomPointWasRefusedClosesTheCurrentOneAndOpensNone) {
    open("PanelA");
    backend->requests.clear();
    log->clear();
    open("PanelC");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "自定义广告没有开启")) << "taken at C's first notice";
    EXPECT_FALSE(mgrAdv::openingPanelInfo["PanelC"].bCustomEnabled);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "  顶层面板没有自定义广告，关闭当前自定义广告"));
    EXPECT_EQ(customCloses(), Names{"id_cA"});
    EXPECT_TRUE(customOpens().empty());
    EXPECT_EQ(owner(), "<none>");

    // The refusal is kept for C's life, even once its point is switched on.
    db::tez_db::ad_custom_switchs = {1, 2, 3};
    // PanelX is unlisted and has no entry, so the owner is still decided by PanelC.
    open("PanelX");
    AdPanel* c2 = open("PanelC");  // a second notice for the same name only refreshes
    // The entry is kept by view name, not by panel object. The second PanelC therefore shares the
    // refusal taken for the first, although the list now holds the value 3.
    EXPECT_FALSE(mgrAdv::openingPanelInfo["PanelC"].bCustomEnabled);
    EXPECT_EQ(owner(), "<none>");
    (void)c2;
}

// Closing removes the panel's entry at once, but the choice of the new owner is put off by one
// frame. Between the two, the owner still names a panel that is gone.
TEST_F(mgrAdvPanelsTest, ClosingTheOwnerMovesTheAdvertisementOnTheNextFrame) {
    open("PanelB");
    AdPanel* a = open("PanelA");
    ASSERT_EQ(owner(), "PanelA");
    EXPECT_EQ(customCloses(), Names{"id_cB"}) << "A took it over from B";
    backend->requests.clear();
    Director::closePanel(a);
    EXPECT_EQ(mgrAdv::openingPanelInfo.count("PanelA"), 0u);
    EXPECT_EQ(owner(), "PanelA") << "the refresh waits for the next frame";
    EXPECT_TRUE(customOpens().empty());
    frames(1);
    // PanelB is the top listed panel again, so the old advertisement is closed and its own opened.
    EXPECT_EQ(owner(), "PanelB");
    EXPECT_EQ(customCloses(), Names{"id_cA"});
    EXPECT_EQ(customOpens(), Names{"id_cB"});
}

// PanelX stays open above but is unlisted, so after the close no candidate is left: one close
// command goes out and the owner becomes empty.
TEST_F(mgrAdvPanelsTest, ClosingTheLastListedPanelClosesItsAdvertisement) {
    AdPanel* a = open("PanelA");
    open("PanelX");
    ASSERT_EQ(owner(), "PanelA");
    backend->requests.clear();
    a->close(true);
    frames(1);
    EXPECT_TRUE(mgrAdv::openingPanelInfo.empty());
    EXPECT_EQ(owner(), "<none>");
    EXPECT_EQ(customCloses(), Names{"id_cA"});
    // Unlisted panels closing change nothing.
    backend->requests.clear();
    Director::closePanel(Director::findPanelByName("PanelX"));
    frames(1);
    EXPECT_TRUE(customCloses().empty());
}

// ---- native advertisements ----

TEST_F(mgrAdvPanelsTest, NativeInterstitialOpensOneLocalInterstitialWithItsContext) {
    // The point int_I has the type interstitial, which sends the result to a local panel with the
    // loaded data as its context.
    nativeResult(1, userDataOf("int_I"), "first");
    auto* p = Director::findPanel<PanelLocalInterstitial>(-1);
    ASSERT_NE(p, nullptr);
    auto* ctx = std::any_cast<NativeAdvLoadedData>(&p->context);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->nativeData.title, "first");
    EXPECT_EQ(ctx->userData.advName, "int_I");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "mgrAdv:openNativeAdvResult code:1"));

    // A second result: the open one takes the new context and comes to the top of its layer.
    auto* other = Director::openPanel<PanelLocalBanner>();
    // Makes sure the banner panel really covers the interstitial, otherwise the move to the top
    // below would prove nothing.
    ASSERT_EQ(Director::stackOf(PANEL_LAYER::FUNCTION).back().get(), other);
    nativeResult(1, userDataOf("int_I"), "second");
    EXPECT_EQ(openCount("PanelLocalInterstitial"), 1);
    // The same pointer as before: the open panel was reused, with its context replaced.
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::FUNCTION).back().get(), p);
    EXPECT_EQ(std::any_cast<NativeAdvLoadedData>(p->context).nativeData.title, "second");
    // Interstitial results go to their panel and do not raise NATIVE_ADV_LOADED.
    EXPECT_TRUE(loaded.empty());
}

// The advType of the row decides the route: an embedded point goes to the event at once, a banner
// point needs an open PanelLocalBanner to receive it.
TEST_F(mgrAdvPanelsTest, NativeResultsOfOtherTypesGoToTheLoadedEvent) {
    nativeResult(1, userDataOf("native_emb"), "emb");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].nativeData.title, "emb");
    EXPECT_EQ(loaded[0].userData.advName, "native_emb");

    // A banner result without a local banner panel is dropped ...
    nativeResult(1, userDataOf("banner_A"), "banner");
    EXPECT_EQ(loaded.size(), 1u);
    // ... and reaches the event once that panel exists.
    Director::openPanel<PanelLocalBanner>();
    nativeResult(1, userDataOf("banner_A"), "banner");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].userData.advName, "banner_A");
    EXPECT_EQ(Director::findPanel<PanelLocalInterstitial>(-1), nullptr);
}

// Four ways to get nothing: a failure code with a message, a point name without a row, unreadable
// user data with the success code, and unreadable user data with a failure code. The first, second
// and last leave a log line that is checked.
TEST_F(mgrAdvPanelsTest, FailedOrUnknownNativeResultsAreLoggedAndIgnored) {
    nativeResult(0, userDataOf("native_emb"), "t", "no fill");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "mgrAdv:openNativeAdvResult code:0"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "打开原生广告失败:no fill"));
    nativeResult(1, userDataOf("gone"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrAdv.openNativeAdvResult userData数据异常"));
    nativeResult(1, "not json");  // dropped by the bridge's handler guard
    nativeResult(2, "not json");  // a failure code is not parsed at all
    // This line shows that the handler dealt with code 2 normally, since the code is looked at
    // before the user data.
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "mgrAdv:openNativeAdvResult code:2"));
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(Director::findPanel<PanelLocalInterstitial>(-1), nullptr);
}

// The second argument becomes closeType 1 for true and 0 for false. Of the four calls two take
// effect; an empty name or a name without a row sends no command and raises no event.
TEST_F(mgrAdvPanelsTest, CloseNativeAdvSendsTheCloseKindAndAnnouncesIt) {
    mgrAdv::closeNativeAdv("banner_A", true);
    mgrAdv::closeNativeAdv("native_emb", false);
    mgrAdv::closeNativeAdv("", true);
    mgrAdv::closeNativeAdv("gone", true);
    auto sent = backend->sent("/c/closeNativeAdv");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"]["advId"], "id_bA");
    EXPECT_EQ(sent[0]["data"]["closeType"], 1);
    // The user data is made fresh from the name, so all other members have their defaults.
    EXPECT_EQ(sent[0]["data"]["userData"], R"({"advName":"banner_A","param":null,"bClick":false,"actualShowCount":0})");
    EXPECT_EQ(sent[1]["data"]["advId"], "id_e");
    EXPECT_EQ(sent[1]["data"]["closeType"], 0);
    EXPECT_EQ(closedNative, (Names{"banner_A", "native_emb"}));
}

// The click sets bClick in the caller's own record before that record is written into the command,
// so both the record and the sent text carry the mark.
TEST_F(mgrAdvPanelsTest, NativeClickMarksTheUserDataAndReportsIt) {
    AdvUserData u;
    u.advName = "banner_A";
    u.param = "p";
    mgrAdv::onNativeAdvClick("banner_A", &u);
    EXPECT_TRUE(u.bClick);
    // A name without a row sends nothing, which is why two commands are expected below after three
    // clicks.
    mgrAdv::onNativeAdvClick("gone", &u);
    // The panel base's banner button reports through its hook with the local banner's data.
    auto* local = Director::openPanel<PanelLocalBanner>();
    // Filled by hand, because no banner was played in this test and the hook reads the user data
    // from the panel.
    AdvUserData shown;
    shown.advName = "banner_A";
    local->userData = shown;
    PanelHooks::onNativeAdvClick("banner_A", local);
    EXPECT_TRUE(local->userData->bClick);

    auto sent = backend->sent("/c/clickNativeAdv");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"]["advId"], "id_bA");
    EXPECT_EQ(sent[0]["data"]["tag"], "tag_bA");
    // The user data is JSON text inside the JSON command, so it has to be parsed a second time.
    auto sentUser = AdvUserData::parse(sent[0]["data"]["userData"].get<std::string>());
    EXPECT_TRUE(sentUser.bClick);
    EXPECT_EQ(sentUser.param, "p");
    EXPECT_TRUE(AdvUserData::parse(sent[1]["data"]["userData"].get<std::string>()).bClick);
}

// Code 1 raises ADV_CLICK_SUC with the user data that came back; code 0 leaves just the log line.
TEST_F(mgrAdvPanelsTest, ClickResultsAnnounceOnlySuccesses) {
    backend->reply("/c/clickAdvResult", Json{{"code", 1}, {"userData", userDataOf("native_emb")}});
    backend->reply("/c/clickAdvResult", Json{{"code", 0}, {"userData", userDataOf("banner_A")}});
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].advName, "native_emb");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "mgrAdv:clickAdvResult code:0"));

    // This second kind of click result is logged and nothing more: the number of announced clicks
    // stays at one.
    backend->reply("/c/clickNativeAdvResult", Json::object());
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "这个消息好像没有作用"));
    EXPECT_EQ(clicked.size(), 1u);
    // Requests were last cleared in SetUp, so this covers the whole test.
    EXPECT_TRUE(backend->requests.empty()) << "results send nothing back";
}

}  // namespace
}  // namespace colony::test
