/*
 * Drives ad requests through MavAdvManager from opening to outcome, with scripted objects playing
 * the ad networks' part. A test puts a JSON list of templates and slots in use, opens a slot by
 * id, then reports shows, clicks, closes or errors on the object that plays. The slot leads to a
 * scheme, the scheme to a template and the template to an object; when an object or a template
 * fails, the next candidate is tried. Outcomes gather in `results` in callback order,
 * `playingADCache` tells whether an id is still held, and `count` reads the statistics under keys
 * such as "dtidti.rc".
 */
#include "sdk/ads/MavAdvManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "AdsManagerFixture.h"
#include "sdk/ads/MavAdvSettings.h"

using colony::test::AdsManagerFixture;
using colony::test::managerObject;
using colony::test::ScriptedAdvObject;
using Strings = std::vector<std::string>;
using State = MavAdvItem::ItemState;

namespace {

class MavAdvRequests : public AdsManagerFixture {
protected:
    // Two interstitial objects "a" and "b" behind template "ti", two video objects behind
    // "tv"; slot "si" plays ti and "sv" plays tv.
    void SetUp() override {
        AdsManagerFixture::SetUp();
        useList(R"({"templates": {
            "ti": {"moduleName": "ScriptedInterAdv", "args": ["a", "b"]},
            "tv": {"moduleName": "ScriptedVideoAdv", "args": ["v"]}
        }, "advSlots": {
            "si": {"schemes": [{"tids": ["ti"]}], "subAids": ["si2"]},
            "sv": {"schemes": [{"tids": ["tv"]}], "subAids": []}
        }})");
        // These are the very objects the manager plays for a module name and argument, so setting
        // a field on one scripts the next request. The assertion below ends a test in its setup if
        // one is missing, before its body can dereference null.
        a = managerObject("ScriptedInterAdv", "a");
        b = managerObject("ScriptedInterAdv", "b");
        v = managerObject("ScriptedVideoAdv", "v");
        ASSERT_TRUE(a && b && v);
    }
    std::shared_ptr<ScriptedAdvObject> a, b, v;
};

TEST_F(MavAdvRequests, VideoRewardsOnItsCloseAndCallsBackOnce) {
    // The blanks around the tag separate two paths: the object receives the request data
    // untouched, with " tg ", while the result and the statistics row carry the trimmed "tg".
    open("sv", {{"tag", " tg "}, {"userData", "u"}});
    ASSERT_EQ(v->playCalls, 1);
    EXPECT_EQ(v->lastPlayData, (MavJson{{"tag", " tg "}, {"userData", "u"}}));
    EXPECT_TRUE(manager().playingADCache.count("sv"));
    v->reportShow();
    EXPECT_TRUE(results.empty()) << "a video of a show template rewards when it closes";
    // The 3 travels from the close report into `actualShowCount` and the reward log line. The show
    // statistic below still counts 1, since it counts the show report and not this number.
    v->reportClose(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::success);
    EXPECT_EQ(results[0].actualShowCount, 3);
    EXPECT_EQ(results[0].tag, "tg");
    EXPECT_FALSE(manager().playingADCache.count("sv"));
    EXPECT_TRUE(log->contains("onReward advId:sv count:3"));
    EXPECT_TRUE(log->contains("onClose advId:sv isUserClose:False"));
    EXPECT_EQ(count("dtidtv.rc"), 1);
    EXPECT_EQ(count("ttidtv.sc"), 1);
    EXPECT_EQ(count("yatypevideo.sc"), 1);
    // This close was reported by the object. The mcc key moves on a close asked for with
    // `closeAdv(id, true)`, as CloseAndClickReachThePlayingObject shows.
    EXPECT_EQ(count("dtidtv.mcc"), 0);
    // Each "totalAdvRequest" row overwrites the flag, so the last such row decides. Column 2 holds
    // the statistic's type, column 5 the slot and column 6 the tag.
    bool total = false;
    for (const auto& row : advRows())
        if (row.at(2) == "totalAdvRequest") total = row.at(5) == "sv" && row.at(6) == "tg";
    EXPECT_TRUE(total) << "the total-request statistic names the slot and the tag";
}

TEST_F(MavAdvRequests, SkippedVideoEndsAsClosedWithoutReward) {
    open("sv");
    v->reportShow();
    // The skip has to come before the close. The close even carries a count of 1, yet the request
    // ends as failed, because the skip outweighs the count.
    v->reportSkip();
    v->reportClose(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::fail);
    EXPECT_EQ(messages(results[0]), Strings{"广告已经关闭"});
}

TEST_F(MavAdvRequests, InterstitialRewardsOnShowAndStaysUntilItsClose) {
    open("si");
    a->reportShow();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::success);
    EXPECT_EQ(results[0].actualShowCount, 1);
    // The reward has been called back, but the slot stays held until the close. The manager itself
    // turns this request down, so `a` is not asked to play, and the refused request gets its own
    // failed result.
    open("si");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(messages(results[1]), Strings{"广告位【si】已有广告请求中或正在展示"});
    EXPECT_EQ(sources(results[1]), Strings{"MavAdvManager"});
    // A repeated show report in the same play must not reward again; the size check after the
    // close covers both reports.
    a->reportShow();
    a->reportClose();
    EXPECT_EQ(results.size(), 2u) << "the close after the reward calls back no more";
    open("si");
    // Of the three openings only the first and the third reached `a`, which gives 2.
    EXPECT_EQ(a->playCalls, 2) << "the slot is free again";
}

TEST_F(MavAdvRequests, ErrorAfterSuccessFreesTheSlotWithoutASecondCallback) {
    // With `b` unable to load, the error of `a` after its show leaves no candidate. The request
    // then fails internally, which must free the slot but not add a failure to the success already
    // delivered.
    b->ready = false;
    b->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    open("si");
    a->reportShow();
    a->reportShowFailed("broke later");  // b is tried and fails: the request fails
    EXPECT_EQ(b->loadCalls, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::success);
    EXPECT_FALSE(manager().playingADCache.count("si"));
}

TEST_F(MavAdvRequests, BusySlotServesASecondRequestUnderASubId) {
    open("si");
    // "si2" leads to the same slot as "si" but is held under its own key in `playingADCache`, so
    // the busy check for "si" does not stop it. Objects are tried in list order again, and `a` is
    // asked first although it is playing.
    open("si2");
    EXPECT_EQ(a->playCalls, 1);
    EXPECT_EQ(b->playCalls, 1) << "a, playing, refused the second request, b took it";
    EXPECT_TRUE(manager().playingADCache.count("si"));
    EXPECT_TRUE(manager().playingADCache.count("si2"));
    EXPECT_EQ(count("dtidti.fc"), 1);
    // Three object openings: `a` for "si", `a` again for "si2", where its refusal makes the one
    // failure counted above, and then `b` for "si2".
    EXPECT_EQ(count("dtidti.rc"), 3);
    EXPECT_TRUE(results.empty());
}

TEST_F(MavAdvRequests, UnknownIdAndIdleCloseAndClick) {
    // An id without a slot still gets an answer: one failed result with code 0, from the manager
    // itself.
    open("zz", {{"tag", "t"}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::fail);
    EXPECT_EQ(messages(results[0]), Strings{"该广告位【zz】未配置广告"});
    EXPECT_EQ(results[0].errList[0].code(), 0);
    EXPECT_EQ(sources(results[0]), Strings{"MavAdvManager"});
    // Closing or clicking an id that plays nothing is harmless and leaves only an Info line in the
    // log.
    MavAdvManager::closeAdv("x", true);
    MavAdvManager::clickAdv("y");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "MavSDK/Base/trimAd/MavAdvManager: 该广告位【x】并未播放广告"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "该广告位【y】并未播放广告"));
}

TEST_F(MavAdvRequests, CloseAndClickReachThePlayingObject) {
    open("si");
    MavAdvManager::clickAdv("si");
    EXPECT_EQ(a->clickCalls, 1);
    // The close comes before any show report, so the request fails instead of rewarding. The
    // `true` marks a close by the user, and that is counted under the template key and under the
    // type key.
    MavAdvManager::closeAdv("si", true);
    EXPECT_EQ(a->closeCalls, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(messages(results[0]), Strings{"广告已经关闭"}) << "an interstitial closed before its show";
    EXPECT_EQ(count("dtidti.mcc"), 1);
    EXPECT_EQ(count("watypeinter.mcc"), 1);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(MavAdvRequests, FailedObjectIsStruckAndTheNextPlays) {
    a->reportShowFailed();  // nothing playing: only makes a not ready
    // The object is fetched again after the failure report, and the script goes on this one, which
    // the manager will use in the request below.
    auto fresh = managerObject("ScriptedInterAdv", "a");
    fresh->ready = false;
    fresh->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    // The request count of each opening as the next object opens: a's comes only after
    // its show step returned, and b opened within it.
    std::vector<double> rcAtOpening;
    auto listener = MavEvent::holder([&](MavEvent& e) {
        // Other messages travel under the same command. The pointer form of `any_cast` gives null
        // for another parameter type instead of throwing, and the type check keeps only object
        // openings.
        if (auto* j = std::any_cast<MavJson>(&e.param()); j && (*j)["type"] == "branchAdvRequest")
            rcAtOpening.push_back(count("dtidti.rc"));
    });
    MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, 1, listener);
    open("si");
    EXPECT_EQ(b->playCalls, 1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(count("dtidti.fc"), 1);
    EXPECT_EQ(count("dtidti.rc"), 2);
    // Both openings read 0 although the total ends at 2: `b` opens while the step of `a` is still
    // running, and the count of `a` is added only once that step has returned. Moving the count
    // ahead of the step would give {0, 1}.
    EXPECT_EQ(rcAtOpening, (std::vector<double>{0, 0}));
}

// A list that names the same template and the same object over and over: every candidate
// fails its load and the next is tried, each one opened from the same stack depth, and
// the request ends with every error once.
TEST_F(MavAdvRequests, RepeatedCandidatesAreTriedInALoopOnAFlatStack) {
    const int templates = 100, objects = 10;
    MavJson args = MavJson::array(), tids = MavJson::array();
    for (int i = 0; i < objects; ++i) args.push_back("x");
    for (int i = 0; i < templates; ++i) tids.push_back("tx");
    // The innermost braces make one scheme object and the pair around them an array with that
    // single scheme. "tx" stands in it 100 times, and its arguments name "x" 10 times.
    useListValue({{"templates", {{"tx", {{"moduleName", "ScriptedInterAdv"}, {"args", args}}}}},
                  {"advSlots", {{"sx", {{"schemes", {{{"tids", tids}}}}, {"subAids", MavJson::array()}}}}}});
    // One object answers for all ten equal arguments, so scripting it once makes all 1000 attempts
    // fail.
    auto x = managerObject("ScriptedInterAdv", "x", false);
    ASSERT_TRUE(x);
    x->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    std::vector<uintptr_t> frames;
    auto listener = MavEvent::holder([&](MavEvent& e) {
        if (auto* j = std::any_cast<MavJson>(&e.param()); j && (*j)["type"] == "branchAdvRequest")
            frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    });
    MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, 1, listener);
    open("sx");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::fail);
    ASSERT_EQ(frames.size(), size_t(templates * objects));
    const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
    // 16 KiB spread over 1000 openings is about 16 bytes for each, far less than the calls of one
    // nested retry would take. The bound leaves room for small differences in depth between
    // openings.
    EXPECT_LT(*high - *low, 16u * 1024) << "each retry ran inside the one before it";
    Strings expected;
    // Errors come in the order of failure: ten from the object and one from the template, 100
    // times over, then one from the scheme. That makes 100 * 11 + 1 = 1101 messages.
    for (int t = 0; t < templates; ++t) {
        for (int o = 0; o < objects; ++o) expected.push_back("no fill");
        expected.push_back("该模板 所有广告对象都不可用");
    }
    expected.push_back("该策略 所有模板都不可用");
    EXPECT_EQ(messages(results[0]), expected);
    EXPECT_EQ(count("dtidtx.fc"), templates * objects);
    EXPECT_EQ(count("dtidtx.rc"), templates * objects);
    EXPECT_FALSE(manager().playingADCache.count("sx"));
}

// 100,000 entries of a remote list, each a candidate that fails at once: the request
// still ends, with one error per entry.
TEST_F(MavAdvRequests, HundredThousandCandidatesEndTheRequest) {
    const int entries = 100000;
    MavJson tids = MavJson::array();
    for (int i = 0; i < entries; ++i) tids.push_back("tn");
    // The arguments are numbers, not strings, and give no object to try. So a template fails with
    // its own error alone, without any "no fill" before it.
    useListValue({{"templates", {{"tn", {{"moduleName", "ScriptedInterAdv"}, {"args", {1, 2}}}}}},
                  {"advSlots", {{"sn", {{"schemes", {{{"tids", tids}}}}, {"subAids", MavJson::array()}}}}}});
    open("sn");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::fail);
    // 100,000 template errors and the scheme's closing one make 100,001.
    ASSERT_EQ(results[0].errList.size(), size_t(entries) + 1);
    EXPECT_EQ(results[0].errList.front().errMsg(), "该模板 所有广告对象都不可用");
    EXPECT_EQ(results[0].errList.back().errMsg(), "该策略 所有模板都不可用");
}

TEST_F(MavAdvRequests, ClickTemplateRewardsOnTheFirstClick) {
    // The list changes after the setup fetched `a`, yet the test goes on scripting through that
    // pointer: the object for a module name and argument is kept when the new list names it again.
    useList(R"({"templates": {"tc": {"moduleName": "ScriptedInterAdv", "args": ["a"], "rewardType": "click"}},
                "advSlots": {"sc": {"schemes": [{"tids": ["tc"]}], "subAids": []}}})");
    open("sc");
    a->reportShow();
    EXPECT_TRUE(results.empty()) << "a show does not reward a click template";
    MavAdvManager::clickAdv("sc");
    EXPECT_EQ(a->clickCalls, 1);
    a->reportClick();
    // The second click report changes nothing: there is still one result, and the click statistic
    // stays at 1.
    a->reportClick();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::success);
    EXPECT_EQ(count("dtidtc.cc"), 1);
    a->reportClose();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(manager().playingADCache.count("sc"));
}

TEST_F(MavAdvRequests, EveryObjectFailingListsEachErrorAndTheTemplates) {
    b->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    b->ready = false;
    a->loadAnswer = ScriptedAdvObject::LoadAnswer::failure;
    a->ready = false;
    open("si");
    ASSERT_EQ(results.size(), 1u);
    // Errors run from the inside out: the objects, then the template that ran out of objects, then
    // the scheme that ran out of templates. The sources below follow the same order.
    EXPECT_EQ(messages(results[0]), (Strings{"no fill", "no fill", "该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}));
    EXPECT_EQ(sources(results[0]), (Strings{"scripted", "scripted", "Template:ti", "MavAdvScheme"}));
    EXPECT_EQ(count("dtidti.fc"), 2);
    EXPECT_FALSE(manager().playingADCache.count("si"));
}

TEST_F(MavAdvRequests, RequestWithoutOutcomeTimesOut) {
    // The limit is 2 s: at 1.5 s the request is still open, at 2.5 s it has timed out and given up
    // the slot.
    MavAdvSettings::requestTimeoutSeconds = 2;
    a->ready = false;
    a->loadAnswer = ScriptedAdvObject::LoadAnswer::never;
    open("si");
    seconds(1.5f);
    EXPECT_TRUE(results.empty());
    seconds(1.0f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(messages(results[0]), Strings{"广告请求超时"});
    EXPECT_EQ(sources(results[0]), Strings{"MavAdvManager"});
    EXPECT_FALSE(manager().playingADCache.count("si"));
    a->answerLoad(true);  // the late load plays, but its request is gone
    a->reportShow();
    // The late play has to be closed here, because an object that is still playing refuses the
    // next request, as in BusySlotServesASecondRequestUnderASubId.
    a->reportClose();
    EXPECT_EQ(results.size(), 1u);

    results.clear();
    open("si");  // a plays at once now; its reward comes on show
    b->reportShow();
    a->reportShow();
    // The 2 s limit passes again, but the request has had its reward, so no timeout error follows
    // and the slot stays held.
    seconds(2.5f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, State::success);
    EXPECT_TRUE(manager().playingADCache.count("si")) << "a rewarded request waits for its close";
}

TEST_F(MavAdvRequests, SlotCoolDownCountsFromTheLastRequestThatPassed) {
    useList(R"({"templates": {"ti": {"moduleName": "ScriptedInterAdv", "args": ["a"]}},
                "advSlots": {"empty": {"schemes": [], "subAids": [], "rcd": 5000},
                             "si": {"schemes": [{"tids": ["ti"]}], "subAids": [], "rcd": "5000"}}})");
    const std::string noScheme = "该广告位【empty】没有合适的策略";
    const std::string cd = "该广告位【empty】处在CD中";
    // The clock runs from here, with a cool-down of 5000 ms. This request passes the check and so
    // starts the cool-down, though it ends for want of a scheme. At 4.5 s the next is refused, and
    // at 5.2 s the third passes. Had the refusal restarted the time, the cool-down would have
    // lasted until 9.5 s.
    open("empty");
    seconds(4.5f);
    open("empty");
    seconds(0.7f);
    open("empty");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(messages(results[0]), Strings{noScheme});
    EXPECT_EQ(messages(results[1]), Strings{cd});
    EXPECT_EQ(messages(results[2]), Strings{noScheme}) << "the refused request did not restart the cool-down";
    EXPECT_EQ(sources(results[1]), Strings{"MavAdvSlot"});

    results.clear();
    open("si");
    a->reportShow();
    a->reportClose();
    // The close has freed the slot, so the refusal now comes from the cool-down and not from the
    // busy check. This slot gives its "rcd" as a string, which works like the number.
    open("si");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(messages(results[1]), Strings{"该广告位【si】处在CD中"});
}

TEST_F(MavAdvRequests, FalseSchemeExpressionEndsTheRequest) {
    // Slot "st" names a template that is not defined, and "unused" is an extra key; neither keeps
    // the other slots from working. For "si" the weights 100 and 0 settle the choice on the first
    // scheme.
    useList(R"({"templates": {"ti": {"moduleName": "ScriptedInterAdv", "args": ["a"]},
                              "t0": {"moduleName": "ScriptedInterAdv", "args": ["a", "b"], "argWeightsData": [0, -1]}},
                "advSlots": {"so": {"schemes": [{"tids": ["t0"]}], "subAids": []},
                             "si": {"schemes": [{"exp": " dtidti.sc>0 ", "weight": 100, "tids": ["ti"]},
                                                {"weight": 0, "tids": ["ti"]}], "subAids": []},
                             "sz": {"schemes": [{"tids": ["ti"], "tidWeights": [0]}], "subAids": []},
                             "st": {"schemes": [{"tids": ["tx"]}], "subAids": []}},
                "unused": 1})");
    open("si");
    ASSERT_EQ(results.size(), 1u);
    // No show has been counted, so `dtidti.sc>0` is false. The message quotes the expression
    // without its outer blanks.
    EXPECT_EQ(messages(results[0]), Strings{"该策略 calcExp false exp:dtidti.sc>0"});
    EXPECT_EQ(a->playCalls, 0) << "no other scheme is tried";
    // With its only template at weight 0 the scheme has nothing to try, so its own error stands
    // alone. In "so" the template is tried and finds no object, which puts the template's error
    // first.
    open("sz");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(messages(results[1]), Strings{"该策略 所有模板都不可用"}) << "all template weights 0";
    open("so");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(messages(results[2]), (Strings{"该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}))
        << "object weights 0 and below";
    EXPECT_EQ(a->playCalls + b->playCalls, 0);
}

TEST_F(MavAdvRequests, FalseTemplateExpressionStrikesTheTemplate) {
    useList(R"({"templates": {"tx": {"moduleName": "ScriptedInterAdv", "args": ["a"], "exp": "1>2"},
                              "ti": {"moduleName": "ScriptedInterAdv", "args": ["b"]}},
                "advSlots": {"si": {"schemes": [{"tids": ["tx", "ti"]}], "subAids": []}}})");
    open("si");
    EXPECT_EQ(b->playCalls, 1);
    EXPECT_EQ(a->playCalls, 0);
    // The false expression of "tx" was an error on the way to `b`, but the result of a close does
    // not list it.
    MavAdvManager::closeAdv("si", false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(messages(results[0]), Strings{"广告已经关闭"}) << "a close fails with its own error alone";
}

TEST_F(MavAdvRequests, TwoSlotsListingOneSubIdTheLaterAnswers) {
    useList(R"({"templates": {"ti": {"moduleName": "ScriptedInterAdv", "args": ["a"]},
                              "tj": {"moduleName": "ScriptedInterAdv", "args": ["b"]}},
                "advSlots": {"s1": {"schemes": [{"tids": ["ti"]}], "subAids": ["x"]},
                             "s2": {"schemes": [{"tids": ["tj"]}], "subAids": ["x", "s1"]}}})");
    open("x");
    EXPECT_EQ(b->playCalls, 1);
    EXPECT_EQ(a->playCalls, 0);
    // A sub id can even take over another slot's own id: "s2" lists "s1", so looking up "s1" leads
    // to "s2".
    EXPECT_EQ(manager().advSlotCache.at("s1")->slotId, "s2");
}

TEST_F(MavAdvRequests, RemoteChangeRebuildsWhileARequestFinishesOnItsObjects) {
    open("sv");
    ASSERT_EQ(v->playCalls, 1);
    // The running request has to outlive the rebuild. It keeps hold of `v`, although the new list
    // no longer names its template.
    MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_SDK_TEZ_DID_CHANGE);
    useList(R"({"templates": {"tn": {"moduleName": "ScriptedVideoAdv", "args": ["n"]}},
                "advSlots": {"sv": {"schemes": [{"tids": ["tn"]}], "subAids": []},
                             "sn": {"schemes": [{"tids": ["tn"]}], "subAids": []}}})");
    EXPECT_FALSE(manager().findTemplate("tv"));
    EXPECT_TRUE(manager().findTemplate("tn"));
    EXPECT_FALSE(manager().advSlotCache.count("si"));
    const auto& keys = MavAdvExpManager::Instance().availableExpKeyArray;
    EXPECT_NE(std::find(keys.begin(), keys.end(), "dtidtn.sc"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "dtidtv.sc"), keys.end());
    // The id "sv" exists in the new list too, but the request from before the change still holds
    // it, so this one is refused and its failure becomes the first result.
    open("sv");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(messages(results[0]), Strings{"广告位【sv】已有广告请求中或正在展示"});
    v->reportShow();
    v->reportClose(2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].state, State::success) << "the request went on with the object it held";
    EXPECT_EQ(results[1].actualShowCount, 2);
    EXPECT_EQ(count("dtidtv.sc"), 0) << "the old template's keys left the list";
}

}  // namespace
