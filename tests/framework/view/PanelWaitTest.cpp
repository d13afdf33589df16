/*
 * Exercises the waiting overlay on a UI world that holds only its own package. The tests cover the
 * late open report, the two fades, the made-up progress count, the tip line taken from the config
 * tables and closing on RES_LOAD_END. What open() is given as context decides the last point: an
 * empty one leaves closing to others, while a number ties the overlay to the scene load of that
 * number.
 */
#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/PanelWait.h"
#include "platform/ui/UiFixture.h"

namespace colony::test {
namespace {

class PanelWaitTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // The tip label comes with a text of its own, so a test can tell a label left alone from
        // one that was written to.
        ui::Packages::addPackage(R"({"name":"load","items":[{"name":"PanelWait","width":720,"height":1280,"children":[
            {"name":"CC_graphLoading","type":"graph"},{"name":"CC_imageLoading","type":"image"},
            {"name":"cc_labelPropgress","type":"text","text":""},{"name":"cc_labelTipInfo","type":"text","text":"package tip"}]}]})",
                                 "test", nullptr);
        Director::init();
    }
    static void loadTables(const std::string& json) {
        // The source answers at once, without a file. It keeps its own copy of the json because it
        // stays installed after this call returns.
        CfgLoader::textSource = [json](const std::string&, std::function<void(std::shared_ptr<engine::TextAsset>)> done) {
            done(std::make_shared<engine::TextAsset>("allCfgDb", json));
        };
        CfgLoader::init([](bool) {});
    }
    // The report may come long after this returns, so the flag is held by pointer and must outlive
    // the wait. The reported result itself is ignored.
    PanelWait* open(std::any ctx, bool* reported = nullptr) {
        return Director::openPanel<PanelWait>(std::move(ctx), [reported](bool) {
            if (reported) *reported = true;
        });
    }
};

TEST_F(PanelWaitTest, ReportsLateFadesInAndCountsToNinetyNine) {
    bool reported = false;
    PanelWait* w = open({}, &reported);
    EXPECT_FALSE(reported);
    EXPECT_FLOAT_EQ(w->imageLoading->alpha(), 0);
    EXPECT_EQ(w->labelTipInfo->text(), "package tip");  // tables not loaded: the package's text
    seconds(0.31f);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(w->bAnimPlayEnd);
    EXPECT_FLOAT_EQ(w->imageLoading->alpha(), 1);
    seconds(0.25f);
    EXPECT_EQ(w->labelPropgress->text(), "1%");
    // Far longer than the count needs: it stops at 99 and its timer ends, so the overlay does not
    // claim 100% by itself.
    seconds(60);
    EXPECT_EQ(w->labelPropgress->text(), "99%");
    EXPECT_EQ(w->currFakeProgress, 99);
    EXPECT_FALSE(w->timerFakeProgress->running());
}

TEST_F(PanelWaitTest, ShowsALoadingTipOnlyFromTheAllowedLines) {
    // Just one line is allowed, so the outcome is certain however the line is picked.
    loadTables(R"({"role_talk_db":{"1":{"id":"1","word":"no","bLoadingCanShow":false},
                                   "2":{"id":"2","word":"yes","bLoadingCanShow":true}}})");
    EXPECT_EQ(open({})->labelTipInfo->text(), "yes");
    Director::closePanel<PanelWait>();
    CfgLoader::reset();
    loadTables(R"({"role_talk_db":{"1":{"id":"1","word":"no","bLoadingCanShow":false}}})");
    // With tables loaded but no line allowed, the label is emptied and does not keep "package
    // tip".
    EXPECT_EQ(open({})->labelTipInfo->text(), "");
}

TEST_F(PanelWaitTest, ClosesItselfOnlyForTheSceneLoadItWasOpenedWith) {
    PanelWait* plain = open({});
    seconds(0.4f);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(3));
    seconds(1);
    EXPECT_EQ(Director::findPanel<PanelWait>(), plain);  // the Director's waits close it
    Director::closePanel(plain);

    engine::Ref<PanelWait> scene(open(std::any(int32_t(3))));
    // Load 2 is not the one this overlay waits for; load 3 is. Both end before the fade-in is
    // over, so the end has to be remembered in the flag.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(2));
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(3));
    EXPECT_TRUE(scene->bSceneLoadEnded);
    seconds(0.31f);  // the fade-in ends: the fade-out starts
    EXPECT_TRUE(scene);
    seconds(0.31f);
    EXPECT_FALSE(scene);
}

}  // namespace
}  // namespace colony::test
