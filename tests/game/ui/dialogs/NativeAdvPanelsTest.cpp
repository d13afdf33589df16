// The game's own native advertisement panels: the banner strip (hidden until filled, its
// click area, the bottom anchoring, its closes) and the interstitial (click areas by mode,
// empty fills, refills for its ad point, the delayed close after a click success), with
// the fallback to the built-in icon for tiny pictures.
#include <nlohmann/json.hpp>

#include "ChannelPanelWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/helpers/ObjExtentions.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "game/ui/dialogs/PanelLocalInterstitial.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Probe.h"
#include "platform/ui/Root.h"

namespace colony::test {
namespace {

using engine::Json;

// Feeds advertisements to the banner and the interstitial and checks what they show and what they
// report to the platform side. Data arrives as a load event, as the context of an opened panel or
// as a backend reply that opens the interstitial. Clicks and closes leave as requests, which the
// tests count and inspect. Both panels react only to events carrying their own ad point, so the
// helpers put advName into each payload. Tests that count requests over several rounds clear the
// recorded ones between them.
class NativeAdvPanels : public ChannelPanelWorld {
protected:
    static NativeAdvLoadedData loaded(const std::string& advName, const std::string& title,
                                      const std::string& url = "https://img.example/a.png",
                                      const std::string& desc = "desc") {
        NativeAdvLoadedData d;
        d.userData.advName = advName;
        d.nativeData.url = url;
        d.nativeData.title = title;
        d.nativeData.desc = desc;
        return d;
    }
    static void fillEvent(const NativeAdvLoadedData& d) {
        // The event is delivered during this call, so a panel already open has its new texts when
        // it returns.
        MavEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, d);
    }
    static void clickSuc(const std::string& advName) {
        AdvUserData u;
        u.advName = advName;
        MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, u);
    }
    std::vector<int> closeTypes() const {
        std::vector<int> out;
        // Collects the close types in the order sent; a request without one shows up as -1 instead
        // of being lost.
        for (const auto& s : sent("/c/closeNativeAdv")) out.push_back(s["data"].value("closeType", -1));
        return out;
    }
    // The native result as the platform side sends it.
    void nativeResult(const std::string& advName, const std::string& title) {
        AdvUserData u;
        u.advName = advName;
        // userData travels as JSON text inside the reply, while nativeData is a nested object.
        backend->reply("/c/openNativeAdvResult",
                       Json{{"code", 1},
                            {"userData", u.toJsonText()},
                            {"nativeData", {{"url", "https://img.example/i.png"}, {"title", title}, {"desc", "d"}}}});
        frames(2);
    }
};

TEST_F(NativeAdvPanels, BannerStaysHiddenUntilFilledThenShowsTheAdvertisementAndReportsClicks) {
    // Registered under the address without ".short.webp". The fill below carries that suffix after
    // both the path and the query, and a.jpg.short.webp?v=jpg.short.webp must become a.jpg?v=jpg
    // for this picture to be found.
    pictures["https://img.example/a.jpg?v=jpg"] = {300, 200};
    auto banner = open<PanelLocalBanner>();
    ASSERT_TRUE(banner && banner->isLoaded());
    EXPECT_TRUE(log->contains("打开原生banner..."));
    EXPECT_TRUE(log->contains("PanelNativeBanner fill native empty"));
    EXPECT_FALSE(banner->getResNode()->visible());
    EXPECT_FALSE(banner->buttonFull->visible());
    // Calls the handler directly, since a hidden banner cannot be tapped; the handler itself has
    // to refuse the click.
    banner->on_click_buttonPanel();  // nothing is shown yet
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 0);

    fillEvent(loaded("banner_A", "Ant game", "https://img.example/a.jpg.short.webp?v=jpg.short.webp"));
    frames(1);
    const std::string tree = ui::dumpTree(banner.get());
    EXPECT_NE(tree.find("\"cc_advTitle\" text=\"Ant game\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"cc_advDesc\" text=\"desc\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("url=\"https://img.example/a.jpg?v=jpg\""), std::string::npos) << tree;
    // The dump marks invisible nodes with "hidden" after the name, so the absence of this text
    // means the strip is shown.
    EXPECT_EQ(tree.find("\"CC_comBanner\" hidden"), std::string::npos) << tree;
    EXPECT_TRUE(banner->getResNode()->visible());
    EXPECT_TRUE(banner->advIcon->visible()) << "a usable picture keeps its loader";
    EXPECT_FALSE(banner->spriteDefaultAdvIcon->visible());
    EXPECT_EQ(banner->advName, "banner_A");

    ASSERT_TRUE(tapNode(banner.get(), "CC_comBanner/cc_buttonPanel")) << tapWhy;
    auto clicks = sent("/c/clickNativeAdv");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["data"]["advId"], "id_bA");
    // The user data comes back as text with bClick set, which marks the request as a click.
    EXPECT_TRUE(AdvUserData::parse(clicks[0]["data"]["userData"].get<std::string>()).bClick);

    // Emptied again (the ad-point manager closing its point): clicks do nothing.
    banner->fillEmpty();
    // Once emptied, the banner sends no further click, so the count stays at the one from the tap.
    banner->on_click_buttonPanel();
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 1);
}

TEST_F(NativeAdvPanels, ABannerWhoseResultNeverComesStaysHiddenAndItsNullFillIsLogged) {
    auto banner = open<PanelLocalBanner>();
    ASSERT_TRUE(banner);
    seconds(1);
    EXPECT_FALSE(banner->getResNode()->visible());
    // A null fill is logged and leaves the banner hidden, just as when no result arrives.
    banner->loadFromData(nullptr);
    EXPECT_TRUE(log->contains("PanelNativeBanner nativeData is nil"));
    EXPECT_FALSE(banner->getResNode()->visible());
    // The tap fails on the hidden strip, so the handler is called directly as well to show that it
    // reports nothing.
    ASSERT_FALSE(tapNode(banner.get(), "CC_comBanner/cc_buttonPanel"));
    banner->on_click_buttonPanel();
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 0);
}

TEST_F(NativeAdvPanels, TinyPicturesSwitchToTheBuiltInIconAndAFailedOneShowsNone) {
    struct Case {
        int w, h;
        bool fallback;
    };
    // One short side is enough for the fallback: 200x1 and 9x300 switch to the built-in icon,
    // while 10x10 is just large enough to keep the picture.
    const Case cases[] = {{1, 1, true}, {200, 1, true}, {9, 300, true}, {10, 10, false}, {200, 120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string url = "https://img.example/" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        // The size has to be known before the panels load the address, as the choice of icon
        // depends on the loaded picture.
        pictures[url] = {c.w, c.h};
        auto banner = open<PanelLocalBanner>();
        // The banner opens empty and is filled by the event, while the interstitial below gets its
        // advertisement as the opening context, so both ways of filling are covered.
        fillEvent(loaded("banner_A", "t", url, "the advertisement"));
        frames(2);
        EXPECT_EQ(banner->advIcon->visible(), !c.fallback);
        EXPECT_EQ(banner->spriteDefaultAdvIcon->visible(), c.fallback);
        EXPECT_EQ(banner->labelDefaultAdvDesc->visible(), c.fallback);
        if (c.fallback) {
            EXPECT_EQ(banner->labelDefaultAdvDesc->text(), "the advertisement");
        }
        auto inter = open<PanelLocalInterstitial>(loaded("int_I", "t", url, "the interstitial"));
        frames(2);
        EXPECT_EQ(inter->advIcon->visible(), !c.fallback);
        EXPECT_EQ(inter->spriteDefaultAdvIcon->visible(), c.fallback);
        if (c.fallback) {
            EXPECT_EQ(inter->labelDefaultAdvDesc->text(), "the interstitial");
        }
        // Both panels are closed and disposed before the next size, so each round starts with new
        // ones.
        Director::closePanel(banner.get());
        Director::closePanel(inter.get());
        pastClose();
    }
    // A picture that fails to download shows no fallback.
    auto banner = open<PanelLocalBanner>();
    // No picture is registered for this address, so the load fails. The loader stays visible but
    // empty, because the fallback depends on a picture's size and not on its absence.
    fillEvent(loaded("banner_A", "t", "https://img.example/missing.png"));
    frames(2);
    EXPECT_TRUE(banner->advIcon->visible());
    EXPECT_FALSE(banner->advIcon->loaded());
    EXPECT_FALSE(banner->spriteDefaultAdvIcon->visible());
}

TEST_F(NativeAdvPanels, BannerClickSuccessOfItsPointClosesItOnceAfterTenMilliseconds) {
    auto banner = open<PanelLocalBanner>();
    fillEvent(loaded("banner_A", "t"));
    clickSuc("banner_B");
    seconds(0.2f);
    ASSERT_TRUE(banner) << "another point's success leaves it";
    EXPECT_EQ(sentCount("/c/closeAdv"), 0);

    clickSuc("banner_A");
    // The repeated success falls within the delay and must not lead to a second close report.
    clickSuc("banner_A");
    EXPECT_TRUE(banner && !banner->isClosing()) << "the close waits 0.01 s";
    seconds(0.1f);
    EXPECT_FALSE(banner);
    ASSERT_EQ(sentCount("/c/closeAdv"), 1);
    EXPECT_EQ(sent("/c/closeAdv")[0]["data"]["advId"], "id_bA");
    // Two native close requests go out, both with type 0, next to the single closeAdv.
    EXPECT_EQ(closeTypes(), (std::vector<int>{0, 0})) << "closing the banner point closes its native too";
}

TEST_F(NativeAdvPanels, ManualBannerCloseReportsOnceWithTheCloseTypeTwiceAndPanelOnlyCloseOnlyTheNative) {
    auto banner = open<PanelLocalBanner>();
    fillEvent(loaded("banner_A", "t"));
    ASSERT_TRUE(tapNode(banner.get(), "CC_comBanner/cc_button_close")) << tapWhy;
    // The banner is gone as soon as the tap returns, with no close animation to wait for.
    EXPECT_FALSE(banner);
    EXPECT_EQ(sentCount("/c/closeAdv"), 1);
    // A close by the button also sends two native requests, but the second carries type 1 where a
    // click success gives 0.
    EXPECT_EQ(closeTypes(), (std::vector<int>{0, 1}));

    backend->requests.clear();
    auto other = open<PanelLocalBanner>();
    fillEvent(loaded("banner_B", "t"));
    // This event takes down only the native panel: one native close of type 0 goes out for
    // banner_B, and the ad point itself gets no closeAdv.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLOSE_NATIVE_BANNER);
    frames(1);
    EXPECT_FALSE(other);
    EXPECT_EQ(sentCount("/c/closeAdv"), 0);
    ASSERT_EQ(closeTypes(), (std::vector<int>{0}));
    EXPECT_EQ(sent("/c/closeNativeAdv")[0]["data"]["advId"], "id_bB");
}

TEST_F(NativeAdvPanels, BannerStripSitsOnTheBottomEdgeOfATallScreen) {
    // The screen, then the root and then the layers take the new size before the banner opens,
    // since it is placed against them. With a root height of 1560, the strip's top plus its own
    // height must come to 1560.
    engine::Screen::setSize(720, 1560);
    ui::Root::inst().applyScreenSize();
    for (const auto& layer : Director::layers2D)
        if (layer) layer->makeFullScreen();
    auto banner = open<PanelLocalBanner>();
    ASSERT_TRUE(banner && banner->comBanner);
    const float rootHeight = ui::Root::inst().height();
    ASSERT_FLOAT_EQ(rootHeight, 1560);
    const engine::Vector2 at = ObjExtentions::GetGlobalPosition(banner->comBanner.get());
    EXPECT_FLOAT_EQ(at.y + banner->comBanner->height(), rootHeight);
}

TEST_F(NativeAdvPanels, InterstitialClickAreasFollowTheInsertMode) {
    struct Case {
        int32_t mode;
        bool panel, small, full;
    };
    // Modes 2 and 4 give the small area, 3 gives the full one and 5 neither. The plain panel area
    // stays hidden in all four.
    const Case cases[] = {{2, false, true, false}, {3, false, false, true}, {4, false, true, false},
                          {5, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the reply, because the click areas are chosen when the interstitial is
        // filled.
        db::tez_db::native_insert_mode = c.mode;
        // Makes the close counts at the end of the round cover this mode alone.
        backend->requests.clear();
        nativeResult("int_I", "mode");
        auto* p = Director::findPanel<PanelLocalInterstitial>(-1);
        ASSERT_NE(p, nullptr);
        engine::Ref<PanelLocalInterstitial> inter(p);
        EXPECT_EQ(inter->state, PanelLocalInterstitial::FILLED);
        EXPECT_TRUE(inter->canFillUi());
        EXPECT_EQ(inter->buttonPanel->visible(), c.panel);
        EXPECT_EQ(inter->buttonPanelSmall->visible(), c.small);
        EXPECT_EQ(inter->buttonFull->visible(), c.full);
        EXPECT_TRUE(inter->btnClick->visible());
        EXPECT_TRUE(inter->button_close->visible());
        // Taps wait for the open animation to end.
        seconds(0.6f);  // the open animation
        int taps = 0;
        for (const char* n : {"cc_buttonPanel", "cc_buttonPanelSmall", "cc_buttonFull", "cc_btnClick"}) {
            const int before = sentCount("/c/clickNativeAdv");
            if (tapNode(inter.get(), n)) ++taps;
            // Compares the count before and after each tap: a visible area reports exactly one
            // click and a hidden one reports none.
            EXPECT_EQ(sentCount("/c/clickNativeAdv") - before, ui::findByPath(n, inter.get())->visible() ? 1 : 0) << n;
        }
        // btnClick can be tapped in every mode, which is the 1. Mode 2 adds the small area for 2
        // taps, while mode 5 leaves just 1.
        EXPECT_EQ(taps, 1 + c.small + c.full);
        ASSERT_TRUE(tapNode(inter.get(), "cc_button_close")) << tapWhy;
        pastClose();
        EXPECT_FALSE(inter);
        // The close button sends type 1 once, where the banner's close sends a native request
        // twice.
        EXPECT_EQ(closeTypes(), (std::vector<int>{1}));
        EXPECT_EQ(sentCount("/c/closeAdv"), 1);
    }
}

TEST_F(NativeAdvPanels, AnEmptyInterstitialIgnoresClicksAndItsOwnPointRefillsIt) {
    auto inter = open<PanelLocalInterstitial>();  // no advertisement handed over
    ASSERT_TRUE(inter);
    EXPECT_TRUE(log->contains("插屏PanelNativeAdv nativeData is nil"));
    // Opening without an advertisement leads to a state of its own, in which the icon is hidden
    // and the click handlers send nothing.
    EXPECT_EQ(inter->state, PanelLocalInterstitial::FILLED_EMPTY);
    EXPECT_FALSE(inter->advIcon->visible());
    inter->on_click_btnClick();
    inter->on_click_buttonPanelSmall();
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 0);
    Director::closePanel(inter.get());
    pastClose();

    nativeResult("int_I", "first");
    engine::Ref<PanelLocalInterstitial> p(Director::findPanel<PanelLocalInterstitial>(-1));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->advTitle->text(), "first");
    // An advertisement for int_J must leave the panel of int_I as it is.
    fillEvent(loaded("int_J", "other point"));
    EXPECT_EQ(p->advTitle->text(), "first");
    // Cleared so that the message checked below can only come from the refill and not from an
    // earlier fill.
    log->clear();
    fillEvent(loaded("int_I", "second"));
    EXPECT_EQ(p->advTitle->text(), "second");
    EXPECT_EQ(p->state, PanelLocalInterstitial::FILLED);
    EXPECT_TRUE(log->contains("PanelNativeAdv fill native empty")) << "the refill passes through the empty state";
    // After the refill, clicks are reported again under the panel's own ad point.
    p->on_click_btnClick();
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 1);
    EXPECT_EQ(sent("/c/clickNativeAdv")[0]["data"]["advId"], "id_iI");
}

TEST_F(NativeAdvPanels, InterstitialClickSuccessOfItsPointClosesItOnceAfterFiftyMilliseconds) {
    nativeResult("int_I", "t");
    engine::Ref<PanelLocalInterstitial> p(Director::findPanel<PanelLocalInterstitial>(-1));
    ASSERT_TRUE(p);
    seconds(0.6f);
    clickSuc("int_J");
    seconds(0.2f);
    // Well past the delay the panel is still open, so the success of int_J started no close.
    ASSERT_TRUE(p && !p->isClosing());
    clickSuc("int_I");
    clickSuc("int_I");
    // 0.03 s is inside the 0.05 s delay; the next wait brings the total to 0.08 s, which is past
    // it.
    seconds(0.03f);
    EXPECT_FALSE(p->isClosing()) << "the close waits 0.05 s";
    seconds(0.05f);
    EXPECT_TRUE(!p || p->isClosing());
    // The reference is checked first because the panel may already be disposed.
    if (p) p->close(true);  // closing again reports nothing more
    pastClose();
    EXPECT_FALSE(p);
    // Two successes and an extra close still give one closeAdv and one native close, of type 0
    // because the close button was not used.
    EXPECT_EQ(sentCount("/c/closeAdv"), 1);
    EXPECT_EQ(closeTypes(), (std::vector<int>{0}));
}

}  // namespace
}  // namespace colony::test
