/*
 * Tests one ad object from its binding to its close, with scripted objects whose load answers and
 * reports the test itself chooses. A test makes an object through the module, opens it with a
 * request, then plays the ad's part by calling the report methods. The outcome is read from the
 * callbacks recorded on the request, the statistics rows and the report messages. Configuration
 * must come before the opening, and the scripted load answer before the configuration, because a
 * preload object starts loading as soon as it is configured. The tests advance the clock
 * themselves, so delays can be checked closely.
 */
#include "sdk/ads/MavAdvObjectBase.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/ads/MavAdvBase.h"
#include "sdk/ads/MavAdvManager.h"
#include "support/ads/AdsFixture.h"

using colony::test::AdsFixture;
using colony::test::ScriptedAdvModule;
using colony::test::ScriptedAdvObject;
using RT = MavAdvEnum::RewardType;
using LT = MavAdvEnum::LoadType;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

namespace {

class MavAdvObjectTest : public AdsFixture {
protected:
    // A configured object of the class for arg.
    std::shared_ptr<ScriptedAdvObject> object(const MavAdvObjectClass& cls, const std::string& arg, int loadType = 1,
                                              bool ready = true) {
        auto o = module->make(cls, arg, loadType);
        o->ready = ready;
        // Configuring comes last because it makes a preload object load at once. Tests that script
        // the answer of that first load call make themselves, as this helper leaves no gap to set
        // it.
        o->setConfigSuccess(true);
        return o;
    }
    std::shared_ptr<ScriptedAdvObject> video(const std::string& arg = "a1", int loadType = 1, bool ready = true) {
        return object(ScriptedAdvModule::videoClass(), arg, loadType, ready);
    }
    std::shared_ptr<ScriptedAdvObject> inter(const std::string& arg = "i1", int loadType = 1, bool ready = true) {
        return object(ScriptedAdvModule::interClass(), arg, loadType, ready);
    }
};

// ---------------------------------------------------------------- rewards

enum class Step { Show, Click, Skip, Close, PlayerClose };

// One script of steps and what the request must have recorded after it. The number in a step is
// the count handed to reportClose; the other steps ignore it. rewards lists each rewarded count in
// order, and closes holds true for a close by the player and false for one reported by the ad.
struct RewardCase {
    const char* name;
    bool isVideo;
    RT templateReward;  // show or click
    std::vector<std::pair<Step, int>> steps;
    std::vector<int> rewards;
    std::vector<bool> closes;
    int clicks;
};

TEST_F(MavAdvObjectTest, RewardFollowsTheTemplateTypeTheObjectKindAndTheReports) {
    // With a show template an interstitial is rewarded with 1 at its show, so the second show and
    // the close count of 3 change nothing, while a video waits for its close and is rewarded with
    // that 3. A close by the player carries no count and gives 1, unless the video was skipped.
    // With a click template three clicks give one reward of 1 and one recorded click; without a
    // click the close gives nothing.
    const std::vector<RewardCase> cases = {
        {"show template, interstitial", false, RT::show, {{Step::Show, 0}, {Step::Show, 0}, {Step::Close, 3}}, {1}, {false}, 0},
        {"show template, video", true, RT::show, {{Step::Show, 0}, {Step::Close, 3}}, {3}, {false}, 0},
        {"show template, video closed by the player", true, RT::show, {{Step::Show, 0}, {Step::PlayerClose, 0}}, {1}, {true}, 0},
        {"show template, video skipped", true, RT::show, {{Step::Show, 0}, {Step::Skip, 0}, {Step::Close, 2}}, {}, {false}, 0},
        {"show template, video skipped, player close", true, RT::show,
         {{Step::Show, 0}, {Step::Skip, 0}, {Step::PlayerClose, 0}}, {}, {true}, 0},
        {"click template, interstitial", false, RT::click,
         {{Step::Show, 0}, {Step::Click, 0}, {Step::Click, 0}, {Step::Click, 0}, {Step::Close, 1}}, {1}, {false}, 1},
        {"click template, video", true, RT::click, {{Step::Show, 0}, {Step::Click, 0}, {Step::Close, 2}}, {1}, {false}, 1},
        {"click template, no click", false, RT::click, {{Step::Show, 0}, {Step::Close, 1}}, {}, {false}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs its own argument: making the same class with the same argument again
        // returns the first object, and its earlier plays would break the check for exactly one
        // play below.
        auto o = c.isVideo ? video("v" + std::to_string(n)) : inter("i" + std::to_string(n));
        ++n;
        auto r = request("slot1");
        // A show template gives a video the reward on a close without a skip.
        RT type = c.isVideo && c.templateReward == RT::show ? RT::CloseNotSkip : c.templateReward;
        open(*o, *r, type);
        ASSERT_EQ(o->playCalls, 1);
        for (auto [step, count] : c.steps) {
            switch (step) {
                case Step::Show: o->reportShow(); break;
                case Step::Click: o->reportClick(); break;
                case Step::Skip: o->reportSkip(); break;
                case Step::Close: o->reportClose(count); break;
                // The player's close enters from the request's side, through its top handle, and
                // not as a report from the ad object. That is why it has no count.
                case Step::PlayerClose: r->top->close(true); break;
            }
        }
        EXPECT_EQ(r->rewards, c.rewards);
        EXPECT_EQ(r->closes, c.closes);
        EXPECT_EQ(r->shows, 1);
        EXPECT_EQ(r->clicks, c.clicks);
        EXPECT_TRUE(r->errors.empty());
        EXPECT_FALSE(o->isPlaying());
    }
}

// A close from the request's side must also reach the ad object, exactly once, and take its
// delegate away. The handle from open is kept because it still leads to that delegate afterwards,
// where isUserClose tells that the player closed it.
TEST_F(MavAdvObjectTest, ThePlayersCloseRunsTheObjectsCloseStep) {
    auto o = video();
    auto r = request("slot1");
    auto handle = open(*o, *r, RT::CloseNotSkip);
    o->reportShow();
    r->top->close(true);
    EXPECT_EQ(o->closeCalls, 1);
    EXPECT_EQ(o->dele(), nullptr);
    EXPECT_TRUE(handle->dele->isUserClose);
    EXPECT_TRUE(log->contains("MavSDK/Ad.MavAdvObjectBase: close"));
    // A click sent down from the top handle still gets to the object after the close.
    r->top->click();
    EXPECT_EQ(o->clickCalls, 1);
    EXPECT_TRUE(log->contains("clickAdv"));
}

// ---------------------------------------------------------------- opening refusals

struct RefusalCase {
    const char* name;
    // Called inside the loop, so each object is built just before its own opening.
    std::function<std::shared_ptr<ScriptedAdvObject>()> prepare;
    // Text that reaches the request. It differs from the text in the statistics row only for the
    // object that is not configured.
    std::string errMsg;
    std::string statisMsg;
};

TEST_F(MavAdvObjectTest, RefusalsInOrderFailTheRequestWithTheirTexts) {
    // Declared outside the cases so that the first request of the busy object outlives its lambda
    // and still holds the object when the second request tries to open it.
    std::shared_ptr<Request> busy;
    const std::vector<RefusalCase> cases = {
        {"not configured",
         [this] {
             // Made without the configuring helper. ready is true, so the missing configuration is
             // the one thing this case lacks.
             auto o = module->make(ScriptedAdvModule::videoClass(), "a1", 1);
             o->ready = true;
             return o;
         },
         "该广告对象未初始化好", "广告对象未初始化好"},
        {"already playing",
         [this, &busy] {
             auto o = video("a2");
             busy = request("slotBusy");
             open(*o, *busy, RT::CloseNotSkip);
             return o;
         },
         "该广告对象正在播放中", "该广告对象正在播放中"},
        {"preload object not loaded",
         [this] {
             auto o = module->make(ScriptedAdvModule::videoClass(), "a3", 2);
             // The load started by configuring never answers, so at the opening the object has
             // neither loaded nor failed, and the general not-ready text is used.
             o->loadAnswer = ScriptedAdvObject::LoadAnswer::never;
             o->setConfigSuccess(true);
             return o;
         },
         "该广告对象未准备好", "该广告对象未准备好"},
        {"preload object whose load failed",
         [this] {
             auto o = module->make(ScriptedAdvModule::videoClass(), "a4", 2);
             o->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
             // After a failed load the refusal passes on the load's own message in place of the
             // general text.
             o->loadFailMessage = "no fill 1001";
             o->setConfigSuccess(true);
             return o;
         },
         "no fill 1001", "no fill 1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = c.prepare();
        // Counted after prepare, because the busy case has already written rows for its first
        // request. The refused opening must add exactly two more: the request and its failure.
        size_t before = advRows().size();
        auto r = request("slot1");
        open(*o, *r, RT::CloseNotSkip);
        Rows rows = advRows();
        ASSERT_EQ(rows.size(), before + 2);
        EXPECT_EQ(rows[before][2], "branchAdvRequest");
        EXPECT_EQ(rows[before][5], "slot1");
        EXPECT_EQ(rows[before + 1][2], "failed");
        EXPECT_EQ(rows[before + 1][3], c.statisMsg);
        EXPECT_EQ(rows[before + 1][5], "slot1");
        ASSERT_EQ(r->errors.size(), 1u);
        ASSERT_EQ(r->errors[0].size(), 1u);
        EXPECT_EQ(r->errors[0][0].code(), 0);
        EXPECT_EQ(r->errors[0][0].errMsg(), c.errMsg);
        // The source is the full class name, an underscore and the argument, so the first case
        // gives colony::test::ScriptedVideoAdv_a1.
        EXPECT_EQ(r->errors[0][0].desc(), "colony::test::ScriptedVideoAdv_" + o->arg());
        EXPECT_TRUE(r->top->dele->isfail());
        EXPECT_EQ(r->rewards.size(), 0u);
    }
}

TEST_F(MavAdvObjectTest, LaunchCoolDownRefusesUntilMoreThanItsTimeHasPassed) {
    configure({{"i_sdk_adv_video_launch_cd", 2000}});
    // The manager is built anew after the cool-down is set, and its initTime starts here, so the
    // two steps of one second below make exactly 2000 ms.
    MavAdvManager::resetInstance();
    MavAdvManager::startWork();
    auto o = video();
    host->step(1.0f);
    host->step(1.0f);
    ASSERT_EQ(MavAdvManager::nowMs() - MavAdvManager::Instance().initTime, 2000);
    auto r = request("slot1");
    // At exactly 2000 ms the object is still refused, since the time passed must exceed the
    // cool-down. At 2001 ms the same object plays.
    open(*o, *r, RT::CloseNotSkip);
    ASSERT_EQ(r->errors.size(), 1u);
    EXPECT_EQ(r->errors[0][0].errMsg(), "该广告对象暂时不允许播放");
    EXPECT_EQ(advRowsBrief().back(), (Row{"failed", "该广告对象暂时不允许播放", ""}));
    EXPECT_EQ(o->playCalls, 0);

    host->step(0.001f);
    ASSERT_EQ(MavAdvManager::nowMs() - MavAdvManager::Instance().initTime, 2001);
    auto again = request("slot1");
    open(*o, *again, RT::CloseNotSkip);
    EXPECT_TRUE(again->errors.empty());
    EXPECT_EQ(o->playCalls, 1);
    // Other types keep their own cool-downs (none set here).
    EXPECT_TRUE(MavAdvManager::isAllowPlay(MavAdvEnum::AdvType::inter));
}

// ---------------------------------------------------------------- loading

TEST_F(MavAdvObjectTest, LoadTypeFollowsWhatTheClassSupports) {
    struct Case {
        LT supported;
        int requested;
        LT expected;
    };
    // A class that supports both takes 0 and 1 as ordinary and 2 and 3 as preload. A class that
    // supports one kind gets that kind whatever was asked: 2 on an ordinary class stays ordinary,
    // and 0 on a preload class stays preload.
    const std::vector<Case> cases = {
        {LT::both, 0, LT::ordinary},    {LT::both, 1, LT::ordinary},       {LT::both, 2, LT::preload},
        {LT::both, 3, LT::preload},     {LT::ordinary, 2, LT::ordinary},   {LT::preload, 1, LT::preload},
        {LT::preload, 0, LT::preload},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Must be set before create, since the object settles its load type while it is being
        // created.
        ScriptedAdvObject::nextSupported = c.supported;
        auto o = ScriptedAdvModule::interClass().create("x" + std::to_string(n++), c.requested);
        EXPECT_EQ(o->loadType(), c.expected) << static_cast<int>(c.supported) << "/" << c.requested;
    }
}

TEST_F(MavAdvObjectTest, AnOrdinaryObjectThatIsNotReadyLoadsThenPlays) {
    auto o = inter("i1", 1, false);
    EXPECT_TRUE(o->isLoaded());  // an ordinary object counts as loaded
    auto r = request("slot1", {{"tag", "t1"}, {"n", 7}});
    // The scripted load answers with success at once, so this one call loads and then plays,
    // handing the request's own advData to the ad. The rows stop at the load because no show has
    // been reported yet.
    open(*o, *r, RT::show);
    EXPECT_EQ(o->loadCalls, 1);
    EXPECT_EQ(o->playCalls, 1);
    EXPECT_EQ(o->lastPlayData, r->item->advData);
    EXPECT_FALSE(o->loadWillShow());
    EXPECT_EQ(advRowsBrief(), (Rows{{"branchAdvRequest", "", ""}, {"loadAdvRequest", "", ""}, {"loadAdvSuccess", "", ""}}));
}

TEST_F(MavAdvObjectTest, AnOrdinaryObjectWhoseLoadFailsFailsThePlay) {
    auto o = inter("i1", 1, false);
    o->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    auto r = request("slot1");
    open(*o, *r, RT::show);
    EXPECT_EQ(o->playCalls, 0);
    EXPECT_FALSE(o->isPlaying());
    ASSERT_EQ(r->errors.size(), 1u);
    EXPECT_EQ(r->errors[0].back().errMsg(), "no fill");
    // The failed play is recorded before the failed load, both with the load's message. isLoaded
    // stays true after that, as for an ordinary object it does not depend on how the load ended.
    EXPECT_EQ(advRowsBrief(), (Rows{{"branchAdvRequest", "", ""},
                                    {"loadAdvRequest", "", ""},
                                    {"failed", "no fill", ""},
                                    {"loadAdvFailed", "no fill", ""}}));
    EXPECT_TRUE(o->isLoaded());
}

TEST_F(MavAdvObjectTest, APlayWaitsForALoadThatAnswersLater) {
    auto o = inter("i1", 1, false);
    o->loadAnswer = ScriptedAdvObject::LoadAnswer::never;
    auto r = request("slot1");
    open(*o, *r, RT::show);
    // loadWillShow marks that a play is waiting for the load. Thirty seconds without an answer
    // neither play nor drop it; the late answer then starts the play without another opening.
    EXPECT_TRUE(o->loadWillShow());
    EXPECT_EQ(o->playCalls, 0);
    seconds(30);
    EXPECT_EQ(o->playCalls, 0);
    o->answerLoad(true);
    EXPECT_EQ(o->playCalls, 1);
    EXPECT_TRUE(o->isPlaying());
}

TEST_F(MavAdvObjectTest, APreloadObjectRetriesAFailedLoadEveryTwentySecondsAndPreloadsAfterEachClose) {
    auto o = module->make(ScriptedAdvModule::videoClass(), "p1", 2);
    // Set before setConfigSuccess, which runs the first load on the spot.
    o->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    o->setConfigSuccess(true);
    EXPECT_EQ(o->loadCalls, 1);
    // 19.9 s is just short of the retry, and 0.2 s more makes 20.1 s and the second load. The
    // steps of 20 s that follow bring the third load at about 40 s and the fourth at about 60 s,
    // which is the first to succeed.
    seconds(19.9f);
    EXPECT_EQ(o->loadCalls, 1);
    seconds(0.2f);
    EXPECT_EQ(o->loadCalls, 2);
    seconds(20.0f);
    EXPECT_EQ(o->loadCalls, 3);
    EXPECT_FALSE(o->isLoaded());

    o->loadAnswer = ScriptedAdvObject::LoadAnswer::success;
    seconds(20.0f);
    EXPECT_EQ(o->loadCalls, 4);
    EXPECT_TRUE(o->isLoaded());
    // A successful load also clears the error left by the failed ones; otherwise a later opening
    // could be refused with an old message.
    EXPECT_FALSE(o->loadError().has_value());
    seconds(60.0f);
    EXPECT_EQ(o->loadCalls, 4);  // loaded: no more loads

    auto r = request("slot1");
    open(*o, *r, RT::CloseNotSkip);
    EXPECT_EQ(o->playCalls, 1);
    o->reportShow();
    o->reportClose(1);
    EXPECT_EQ(o->loadCalls, 5);  // preloads at once after the close
    EXPECT_EQ(r->rewards, (std::vector<int>{1}));

    // A show failure preloads again 20 s later.
    auto again = request("slot1");
    open(*o, *again, RT::CloseNotSkip);
    // The count stays at 5 right after this, unlike after a normal close, which loads without
    // waiting.
    o->reportShowFailed("broken");
    EXPECT_EQ(o->loadCalls, 5);
    seconds(20.1f);
    EXPECT_EQ(o->loadCalls, 6);
    ASSERT_EQ(again->errors.size(), 1u);
    EXPECT_EQ(again->errors[0].back().errMsg(), "broken");
}

TEST_F(MavAdvObjectTest, ARetryTimerNeverOutlivesItsObject) {
    {
        auto o = module->make(ScriptedAdvModule::videoClass(), "p1", 2);
        o->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
        o->setConfigSuccess(true);
        // The module's cache shares ownership, so it must be emptied for the object to end with
        // this block. Were the object still alive, loads at 20 and 40 s would bring the total to 3
        // within the 45 s below.
        module->bindAdvObjectCache.clear();
    }
    // The count over all objects is used because the object itself can no longer be asked.
    EXPECT_EQ(ScriptedAdvObject::allLoadCalls, 1);
    seconds(45);
    EXPECT_EQ(ScriptedAdvObject::allLoadCalls, 1);
}

// ---------------------------------------------------------------- module

TEST_F(MavAdvObjectTest, ModuleStartRunsInitAdvOncePerObject) {
    auto a = module->make(ScriptedAdvModule::videoClass(), "a");
    auto b = module->make(ScriptedAdvModule::interClass(), "b");
    auto c = module->make(ScriptedAdvModule::bannerClass(), "c");
    // Binding alone initialises nothing. The start does it once for each object bound so far, and
    // an object bound later gets both its initialisation and the configured state while it is
    // being bound.
    EXPECT_EQ(a->initCalls + b->initCalls + c->initCalls, 0);
    module->setConfigSuccess(true);
    module->OnInitModule();
    EXPECT_EQ(a->initCalls, 1);
    EXPECT_EQ(b->initCalls, 1);
    EXPECT_EQ(c->initCalls, 1);
    auto d = module->make(ScriptedAdvModule::videoClass(), "d");  // bound after the start
    EXPECT_EQ(d->initCalls, 1);
    EXPECT_TRUE(d->adBaseConfigSuccess());
}

// The second call asks for ordinary loading but gets the first object back, still set to preload,
// so the load type of a repeated binding has no effect. Class and argument together form the key,
// which is why the same argument under another class adds a second entry.
TEST_F(MavAdvObjectTest, ASecondBindingOfOneClassAndArgumentKeepsTheFirstObject) {
    auto first = module->make(ScriptedAdvModule::videoClass(), "a", 2);
    auto second = module->make(ScriptedAdvModule::videoClass(), "a", 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->loadType(), LT::preload);
    auto other = module->make(ScriptedAdvModule::interClass(), "a");
    EXPECT_NE(std::static_pointer_cast<MavAdvObjectBase>(other), std::static_pointer_cast<MavAdvObjectBase>(first));
    EXPECT_EQ(module->bindAdvObjectCache.size(), 2u);
    std::vector<std::string> names;
    // The banner class is listed although no banner was bound, so this list does not depend on the
    // cached objects.
    for (const auto& cls : module->getTypesFromAdvObject()) names.push_back(cls.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ScriptedVideoAdv", "ScriptedInterAdv", "ScriptedBannerAdv"}));
}

// ---------------------------------------------------------------- statistics

TEST_F(MavAdvObjectTest, EveryReportIsOneRowAndOneReportMessage) {
    auto o = inter("i1");
    auto r = request("slot1", {{"tag", " tagA "}});
    open(*o, *r, RT::show);
    o->reportShow();
    o->reportShow();
    o->reportClick();
    o->reportClick();
    o->reportClose(2);
    Rows rows = advRows();
    // The repeated show and click add nothing, and the close of an interstitial writes no row,
    // which leaves the opening, the success and the click.
    ASSERT_EQ(rows.size(), 3u);
    // Column 1 is the ad kind, 2 the event, 3 the message, 5 the slot, 6 the tag with its outer
    // spaces cut, 8 the object's argument and 11 the count. advRowsBrief keeps columns 2, 3 and
    // 11.
    EXPECT_EQ(rows[1], (Row{"scripted", "interstitial", "success", "", "", "slot1", "tagA", "", "i1", "", "", "1"}));
    EXPECT_EQ(advRowsBrief(), (Rows{{"branchAdvRequest", "", ""}, {"success", "", "1"}, {"clicked", "", ""}}));
    ASSERT_EQ(reports->size(), 3u);
    // The message calls the kind inter where the row says interstitial.
    EXPECT_EQ((*reports)[1], (MavJson{{"arg", "i1"}, {"type", "success"}, {"advType", "inter"}}));
}

TEST_F(MavAdvObjectTest, AVideoReportsItsStartAndItsCompletionOrSkip) {
    auto o = video("v1");
    auto r = request("slot1");
    open(*o, *r, RT::CloseNotSkip);
    o->reportShow();
    o->reportClose(4);
    // The show of a video gives only playStart. Completion and success wait for the close, which
    // supplies the count of 4.
    EXPECT_EQ(advRowsBrief(), (Rows{{"branchAdvRequest", "", ""},
                                    {"playStart", "", ""},
                                    {"playCompletion", "", ""},
                                    {"success", "", "4"}}));
    EXPECT_EQ(advRows()[1][1], "video");

    auto skipped = request("slot2");
    o->ready = true;
    open(*o, *skipped, RT::CloseNotSkip);
    o->reportShow();
    o->reportSkip();
    o->reportClose(4);
    Rows brief = advRowsBrief();
    EXPECT_EQ(brief.back(), (Row{"failed", "跳过了广告", ""}));
    // Four rows from the first play, then the request, playStart and failed. A skip is a failure
    // in the statistics only: the request gets neither a reward nor an error.
    EXPECT_EQ(brief.size(), 7u);
    EXPECT_TRUE(skipped->rewards.empty());
    EXPECT_TRUE(skipped->errors.empty());

    // Closed while it still loads: it never showed, so it failed, and nothing is rewarded.
    auto unseen = request("slot3");
    o->ready = false;
    o->loadAnswer = ScriptedAdvObject::LoadAnswer::never;
    open(*o, *unseen, RT::CloseNotSkip);
    unseen->top->close(true);
    EXPECT_EQ(advRowsBrief().back(), (Row{"failed", "广告未展示就关闭了", ""}));
    EXPECT_EQ(advRowsBrief().size(), 10u) << "branchAdvRequest, loadAdvRequest, failed";
    EXPECT_TRUE(unseen->rewards.empty());
    EXPECT_EQ(unseen->closes, std::vector<bool>{true});
}

TEST_F(MavAdvObjectTest, AnObjectWithoutARequestReportsNothing) {
    auto o = module->make(ScriptedAdvModule::videoClass(), "p1", 2);
    o->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    o->setConfigSuccess(true);
    seconds(45);
    o->reportShow();
    o->reportClick();
    o->reportClose(1);
    // Loads ran at 0, 20 and 40 s, yet with no request to belong to they leave no row and no
    // message.
    EXPECT_GE(o->loadCalls, 3);
    EXPECT_TRUE(advRows().empty());
    EXPECT_TRUE(reports->empty());
}

TEST_F(MavAdvObjectTest, ReportsAfterTheRequestWasDestroyedChangeNothing) {
    auto o = video("v1");
    auto r = request("slot1");
    auto handle = open(*o, *r, RT::CloseNotSkip);
    size_t rows = advRows().size();
    // Destroying cuts the request off from the object. All five kinds of report below must then
    // leave rows, messages and callbacks as they were, while the object still becomes free for
    // another play.
    r->top->destroy();
    o->reportShow();
    o->reportClick();
    o->reportSkip();
    o->reportClose(3);
    o->reportShowFailed();
    EXPECT_EQ(advRows().size(), rows);
    EXPECT_EQ(reports->size(), rows);
    EXPECT_EQ(r->shows + r->clicks, 0);
    EXPECT_TRUE(r->rewards.empty());
    EXPECT_TRUE(r->closes.empty());
    EXPECT_TRUE(r->errors.empty());
    EXPECT_FALSE(handle->dele->isShowed());
    EXPECT_FALSE(o->isPlaying());  // the object itself is free again
}

// The listener throws on the opening's message and again on the one for the show. Each exception
// is caught and logged, so the play still starts, the reward still arrives and both rows are
// written.
TEST_F(MavAdvObjectTest, AThrowingReportListenerIsLoggedAndTheObjectGoesOn) {
    auto thrower = MavEvent::holder([](MavEvent&) { throw std::runtime_error("listener broke"); });
    MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, 5, thrower);
    auto o = inter("i1");
    auto r = request("slot1");
    open(*o, *r, RT::show);
    o->reportShow();
    EXPECT_EQ(o->playCalls, 1);
    EXPECT_EQ(r->rewards, (std::vector<int>{1}));
    EXPECT_EQ(advRows().size(), 2u);
    EXPECT_TRUE(log->contains("advObjectReportMessage failed: listener broke"));
}

}  // namespace
