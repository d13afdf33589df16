/*
 * Checks what PanelHooks does as panels open, gain focus and lose it: banner and interstitial
 * adverts, stage statistics, the jump widget and the banner button. The last part covers the image
 * loader. The hooks find table rows by the name of the panel's resource item, not by its class, so
 * a PanelA opened at "PanelX" uses the PanelX rows. Calls that would leave the view code are
 * replaced by functions that write to trace(), and the rows count while CfgLoader::loaded is true.
 */
#include <set>

#include <gtest/gtest.h>

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/view/MavGLoader.h"
#include "framework/view/PanelHooks.h"
#include "framework/view/ViewFixture.h"

using colony::test::PanelA;
using colony::test::PanelB;
using colony::test::PanelC;
using colony::test::PanelConfig;
using colony::test::trace;
using colony::test::ViewWorld;

namespace {
class HookWorld : public ViewWorld {
protected:
    void SetUp() override {
        ViewWorld::SetUp();
        // The three tables give PanelX different indexes (1, 7 and 3), so a result shows which
        // table was read. PanelY has an advert row but none for stages or jumps.
        db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(R"({
          "ad_banner_int_ui_db": {
            "PanelX": {"viewName":"PanelX","index":1,"bannerEventId":"bannerX","intEventId":"intX"},
            "PanelY": {"viewName":"PanelY","index":2,"bannerEventId":"bannerY","intEventId":"intY"}},
          "ui_statis_duration_db": {"PanelX": {"viewName":"PanelX","index":7}},
          "jump_point_event_db": {"PanelX": {"viewName":"PanelX","index":3}}})"));
        CfgLoader::loaded = true;
        db::tez_db::ad_banner_refresh_cd = 10;
        PanelHooks::isAllGuideFinished = [this] { return guideDone; };
        PanelHooks::isGuiding = [] { return false; };
        PanelHooks::checkActive = [this](const std::string& id, bool) { return active.count(id) > 0; };
        PanelHooks::dispatchAdv = [](const std::string& id, bool ignoreCheck, bool) {
            // The "!" records that the caller asked to skip the check, which tells the banner
            // requests from the interstitial ones in the expected lists.
            trace().push_back("dispatch:" + id + (ignoreCheck ? "!" : ""));
            return true;
        };
        PanelHooks::closeAdv = [](const std::string& id) { trace().push_back("closeAdv:" + id); };
        PanelHooks::statisOnStageStart = [](const std::string& s, const std::string& r) {
            trace().push_back("stageStart:" + s + "," + r);
        };
        PanelHooks::statisOnStageEnd = [](const std::string& s, const std::string& r, const std::string& why) {
            trace().push_back("stageEnd:" + s + "," + r + "," + why);
        };
    }
    void TearDown() override {
        CfgLoader::loaded = false;
        ViewWorld::TearDown();
    }
    PanelConfig at(const std::string& item, int32_t layer = PANEL_LAYER::UI) {
        PanelConfig c;
        c.src = "ui://t/" + item;
        c.layer = layer;
        return c;
    }
    std::vector<std::string> adv() const {
        std::vector<std::string> out;
        for (const auto& e : trace())
            if (e.rfind("dispatch:", 0) == 0 || e.rfind("closeAdv:", 0) == 0) out.push_back(e);
        return out;
    }
    bool guideDone = true;
    std::set<std::string> active{"bannerX", "bannerY"};
};
}  // namespace

TEST_F(HookWorld, BannerFollowsTheFocusWithinTheRefreshInterval) {
    auto* x = open<PanelA>(at("PanelX"));
    EXPECT_EQ(PanelBase::showingBannerAdvId, "bannerX");
    EXPECT_EQ(adv(), (std::vector<std::string>{"dispatch:bannerX!", "dispatch:intX"}));
    trace().clear();
    // Opening PanelY and closing it again falls into the same 10 s as the first banner. The
    // interstitial is tied to the opening: PanelX regains the focus on the close without a second
    // intX.
    auto* y = open<PanelB>(at("PanelY"));
    Director::closePanel(y);
    EXPECT_EQ(adv(), std::vector<std::string>{"dispatch:intY"}) << "within the refresh interval the banner stays";
    EXPECT_EQ(PanelBase::showingBannerAdvId, "bannerX");

    // 11 s exceed the interval of 10, so the next change of focus may replace the banner. The old
    // one is closed before the new one is requested.
    host->step(11.0f);
    trace().clear();
    open<PanelB>(at("PanelY"));
    EXPECT_EQ(adv(), (std::vector<std::string>{"closeAdv:bannerX", "dispatch:bannerY!", "dispatch:intY"}));

    // A panel without a row, or on a layer above UI_TOP, leaves the banner up.
    trace().clear();
    host->step(11.0f);
    open<PanelC>(at("PanelA"));
    open<PanelA>(at("PanelX", PANEL_LAYER::FUNCTION));
    EXPECT_EQ(adv(), std::vector<std::string>{"dispatch:intX"});
    EXPECT_EQ(PanelBase::showingBannerAdvId, "bannerY");

    // A focused panel whose banner is not active closes it.
    trace().clear();
    active.clear();
    Director::setPanelToTop(x);
    EXPECT_EQ(adv(), std::vector<std::string>{"closeAdv:bannerY"});
    EXPECT_TRUE(PanelBase::showingBannerAdvId.empty());
}

TEST_F(HookWorld, GuideRunningHoldsTheInterstitialUnlessTheSwitchAllowsIt) {
    // While the guide is running, neither kind of advert is requested. Setting the two switches
    // further down brings both back without the guide having ended.
    guideDone = false;
    open<PanelA>(at("PanelX"));
    EXPECT_TRUE(adv().empty());
    db::tez_db::b_inst_in_guide = 1;
    db::tez_db::b_banner_in_guide = 1;
    open<PanelB>(at("PanelX"));
    EXPECT_EQ(adv(), (std::vector<std::string>{"dispatch:bannerX!", "dispatch:intX"}));
}

TEST_F(HookWorld, FocusTimeIsReportedAsAStage) {
    auto* x = open<PanelA>(at("PanelX"));
    open<PanelB>(at("PanelY"));
    Director::closePanel(x);  // not the top: no focus change of its own
    std::vector<std::string> stages;
    for (const auto& e : trace())
        if (e.rfind("stage", 0) == 0) stages.push_back(e);
    // PanelX starts its stage on opening and ends it when PanelY takes the focus. PanelY has no
    // row in ui_statis_duration_db, and closing the unfocused PanelX adds nothing, so two entries
    // remain.
    EXPECT_EQ(stages, (std::vector<std::string>{"stageStart:7,0", "stageEnd:7,0,0"}));
}

TEST_F(HookWorld, NothingHappensBeforeTheTablesAreLoaded) {
    CfgLoader::loaded = false;
    open<PanelA>(at("PanelX"));
    EXPECT_TRUE(trace().size() > 0);
    EXPECT_TRUE(adv().empty());
    EXPECT_FALSE(has("stageStart:7,0"));
}

TEST_F(HookWorld, JumpWidgetIsAnchoredAndAddedWhenItsIndexIsSwitchedOn) {
    engine::Screen::setSize(720, 1560);
    root->applyScreenSize();
    addPackage(R"({"name":"j","items":[{"name":"PanelX","width":720,"height":1280,"children":[
        {"name":"CC_LLT_comJumpSingle","width":100,"height":60,"x":10,"y":200}]}]})");
    int made = 0;
    PanelHooks::createJumpGameSingle = [&made]() -> ui::Node* {
        ++made;
        return ui::make<ui::Component>();
    };
    db::tez_db::jump_single_switchs = {0};  // index 3 is off
    auto* p = open<PanelA>(at("PanelX"));
    (void)p;
    PanelConfig c;
    c.src = "ui://j/PanelX";
    auto* q = open<PanelB>(c);
    ui::Node* holder = q->resNode->getChild("CC_LLT_comJumpSingle");
    ASSERT_TRUE(holder);
    // The screen is 1560 high and the panel 1280, so 280 are left over, 140 of them above a
    // centred panel. Moving the holder up by 140, from 200 to 60, keeps it 200 from the top edge
    // of the screen.
    EXPECT_EQ(holder->y(), 200 - 140) << "anchored to the left-top corner";
    EXPECT_EQ(made, 0);
    // Index 3 was off until here, and the holder was anchored all the same; with the switch on,
    // the widget is made as well.
    db::tez_db::jump_single_switchs = {3};
    auto* r = open<PanelC>(c);
    auto* h2 = dynamic_cast<ui::Component*>(r->resNode->getChild("CC_LLT_comJumpSingle"));
    ASSERT_TRUE(h2);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(h2->numChildren(), 1);
    EXPECT_EQ(h2->getChildAt(0)->x(), 50);
}

TEST_F(HookWorld, BannerGoButtonShowsWithTheLocalBannerAndGetsOneClickHandler) {
    addPackage(R"({"name":"g","items":[{"name":"PanelX","width":720,"height":1280,"children":[
        {"name":"CC_LB_buttonNativeBannerGo","type":"button","width":100,"height":60,"x":10,"y":1200}]},
        {"name":"PanelLocalBanner","width":720,"height":200}]})");
    db::tez_db::ad_banner_switchs = {1};
    db::tez_db::ad_banner_ratios = {100};
    db::tez_db::ad_banner_go_switchs = {1};
    PanelConfig lb;
    lb.src = "ui://g/PanelLocalBanner";
    lb.layer = PANEL_LAYER::FUNCTION;
    auto* local = open<PanelC>(lb);
    PanelHooks::findLocalBanner = [local] { return static_cast<PanelBase*>(local); };
    int clicks = 0;
    PanelHooks::onNativeAdvClick = [&](const std::string& id, PanelBase* banner) {
        ++clicks;
        EXPECT_EQ(id, "bannerX");
        EXPECT_EQ(banner, local);
    };
    PanelConfig c;
    c.src = "ui://g/PanelX";
    auto* p = open<PanelA>(c);
    // The button's visibility is worked out in a per-frame update, so a change needs a frame
    // before it can be seen.
    frames(2);
    auto* button = p->resNode->getChild("CC_LB_buttonNativeBannerGo");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->visible());
    // Focus changes do not add a second handler.
    open<PanelB>(at("PanelA"));
    frames(1);
    // PanelA's instance lost the focus to the new panel and gets it back here, so its focus hook
    // runs again; a second handler would make the one click count twice.
    Director::setPanelToTop(p);
    frames(2);
    ui::EventContext ctx;
    button->dispatch(ui::EventType::Click, ctx);
    EXPECT_EQ(clicks, 1);
    local->setVisible(false);
    frames(1);
    EXPECT_FALSE(button->visible());
    // A switched-off ratio hides the button and ends the updater.
    local->setVisible(true);
    db::tez_db::ad_banner_ratios = {0};
    frames(1);
    EXPECT_FALSE(button->visible());
}

namespace {
struct LoaderWorld : ViewWorld {
    // Holds the callbacks so that a test can answer a request late, out of turn or after its
    // loader is gone.
    std::vector<std::pair<std::string, MavGLoader::ImageCallback>> requests;
    void SetUp() override {
        ViewWorld::SetUp();
        MavGLoader::registerLoaderClass();
        MavGLoader::imageRequest = [this](const std::string& url, MavGLoader::ImageCallback cb, bool cache) {
            EXPECT_TRUE(cache);
            requests.emplace_back(url, std::move(cb));
        };
    }
};
}  // namespace

TEST_F(LoaderWorld, WebImagesLoadThroughTheRequestAndOtherUrlsShowNothing) {
    auto* l = dynamic_cast<MavGLoader*>(ui::ObjectFactory::newLoader());
    ASSERT_TRUE(l);
    // Not a web address, so no request goes out, and the loader counts as neither loaded nor
    // failed.
    l->setUrl("Assets/Game/res/icon.png");
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(l->loaded());
    EXPECT_FALSE(l->loadFailed());

    l->setUrl("https://cdn.example/a.png");
    ASSERT_EQ(requests.size(), 1u);
    l->setUrl("https://cdn.example/b.png");
    // This answers the first address after the loader has moved on to the second; taking it would
    // show the wrong image.
    requests[0].second(std::make_shared<engine::Texture2D>("a", 4, 4));  // stale
    EXPECT_FALSE(l->loaded());
    requests[1].second(std::make_shared<engine::Texture2D>("b", 8, 8));
    ASSERT_TRUE(l->loaded());
    EXPECT_EQ(l->texture()->width(), 8);

    auto* f = dynamic_cast<MavGLoader*>(ui::ObjectFactory::newLoader());
    f->setUrl("http://x/y.png");
    requests.back().second(nullptr);
    EXPECT_TRUE(f->loadFailed());
    auto* gone = dynamic_cast<MavGLoader*>(ui::ObjectFactory::newLoader());
    gone->setUrl("http://x/z.png");
    gone->dispose();
    // The request is still open when its loader is disposed, so the late answer must not touch the
    // loader.
    requests.back().second(std::make_shared<engine::Texture2D>("z", 1, 1));  // ignored
}
