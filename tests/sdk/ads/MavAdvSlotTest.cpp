/*
 * Tests the weighted draws and the building of slots, schemes and templates from a JSON list. The
 * draw tests run fixed cases, then check the pool, which strikes candidates as it goes, against
 * the plain rule applied to a shrinking list. The set-up tests load a list into the manager, look
 * at the warnings and at what was built, and open slots to read the errors a request gets. A bad
 * field shows up first as a warning at loading and then, where it matters to a slot, as an error
 * at opening.
 */
#include "sdk/ads/MavAdvSlot.h"

#include <gtest/gtest.h>

#include <random>

#include "AdsManagerFixture.h"
#include "sdk/ads/MavAdvDraw.h"
#include "sdk/ads/MavAdvScheme.h"
#include "sdk/ads/MavAdvTemplate.h"

using colony::test::AdsManagerFixture;
using colony::test::ScriptedAdvModule;

namespace {

// ---------------------------------------------------------------- draws

struct DrawCase {
    const char* name;
    std::vector<int> weights;
    int64_t r;
    // Expected index, or -1 when nothing can be taken. The two draws part where the cap matters
    // and where weights exist but none is above zero.
    int candidate;  // template or object draw
    int scheme;     // scheme draw
};

TEST(MavAdvDraw, TakesTheFirstWeightReachingTheDrawnNumber) {
    // The drawn number is held against running sums. For 60, 50, 40 these are 60, 110 and 150: a
    // scheme draw of 150 reaches the third, while a candidate draw is first cut to the cap and
    // stops at the second. With 100, 100 and 200 the cut number is already reached by the first
    // weight. If no weight is above zero a scheme draw falls back to index 0, but a candidate draw
    // gives -1.
    const std::vector<DrawCase> cases = {
        {"[60, 60], r 1", {60, 60}, 1, 0, 0},
        {"[60, 60], r 60", {60, 60}, 60, 0, 0},
        {"[60, 60], r 61", {60, 60}, 61, 1, 1},
        {"[60, 60], r 100", {60, 60}, 100, 1, 1},
        {"[60, 60], r 120: capped for candidates", {60, 60}, 120, 1, 1},
        {"[100, 100], r 1", {100, 100}, 1, 0, 0},
        {"[100, 100], r 100", {100, 100}, 100, 0, 0},
        {"[100, 100], r 200: capped for candidates", {100, 100}, 200, 0, 1},
        {"[60, 50, 40], r 150: the third only once the first two are struck", {60, 50, 40}, 150, 1, 2},
        {"a weight of 0 is never taken", {0, 30}, 1, 1, 1},
        {"all zero: no candidate, the first scheme", {0, 0}, 1, -1, 0},
        {"all below zero", {-5, 0}, 1, -1, 0},
        {"none left", {}, 1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MavAdvDraw::pickCandidate(c.weights, c.r), c.candidate) << c.name;
        EXPECT_EQ(MavAdvDraw::pickScheme(c.weights, c.r), c.scheme) << c.name;
    }
}

TEST(MavAdvDraw, DrawnNumberRunsFromOneToTheTotal) {
    // The fixed seed makes the 400 draws the same on each run. seen has four places so that a
    // drawn number can be its own index; place 0 stays empty.
    engine::Random::seed(7);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) {
        int64_t r = MavAdvDraw::drawNumber(3);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        ++seen[static_cast<size_t>(r)];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    // A total of zero or less still gives 1, so a caller gets a valid number even when no weight
    // counts.
    EXPECT_EQ(MavAdvDraw::drawNumber(0), 1);
    EXPECT_EQ(MavAdvDraw::drawNumber(-8), 1);
}

// A search strikes each taken candidate; the pool must take, draw after draw, what the
// first-reaching rule takes over the weights still left in their order, zeros and weights
// below zero included.
TEST(MavAdvDraw, PoolTakesWhatTheRuleTakesOverTheCandidatesLeft) {
    // A fixed seed, so a failing list can be reproduced. Ranks run up to 130 to include numbers
    // above the cap.
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> weight(-20, 120), length(0, 40), rank(1, 130);
    for (int list = 0; list < 300; ++list) {
        std::vector<int> weights(static_cast<size_t>(length(gen)));
        // About a quarter of the weights are forced to zero, as the plain range would rarely give
        // one.
        for (int& w : weights) w = gen() % 4 == 0 ? 0 : weight(gen);
        MavAdvDrawPool pool(weights);
        std::vector<int> left = weights;
        std::vector<size_t> index(weights.size());
        // Maps a position in left to the position in the full list. The pool keeps the original
        // numbering after a strike, while left closes its gaps: once 1 is struck from 0, 1, 2,
        // position 1 in left stands for 2.
        for (size_t i = 0; i < index.size(); ++i) index[i] = i;
        for (;;) {
            ASSERT_EQ(pool.total(), MavAdvDraw::total(left)) << "list " << list;
            const int64_t r = rank(gen);
            const int expected = MavAdvDraw::pickCandidate(left, r);
            // pickCandidate applies the cap itself, but the pool expects a number that is already
            // capped.
            const int got = pool.pick(std::min(r, MavAdvDraw::kCandidateCap));
            ASSERT_EQ(got, expected < 0 ? -1 : static_cast<int>(index[static_cast<size_t>(expected)]))
                << "list " << list << ", r " << r;
            // Nothing can be taken any more. Each round removes one entry, so this is reached at
            // the latest when the list is empty.
            if (expected < 0) break;
            pool.strike(static_cast<size_t>(got));
            left.erase(left.begin() + expected);
            index.erase(index.begin() + expected);
        }
    }
}

// ---------------------------------------------------------------- set-up

class MavAdvSetUp : public AdsManagerFixture {};

struct SetUpCase {
    const char* name;
    const char* list;
    std::string warning;
    std::string error;  // the first error of a request of "s1"
};

TEST_F(MavAdvSetUp, EachMissingOrIllTypedFieldWarnsAndFailsEveryRequest) {
    const std::string tOk = R"("t1": {"moduleName": "ScriptedInterAdv", "args": ["a"]})";
    const std::string sOk = R"("s1": {"schemes": [{"tids": ["t1"]}], "subAids": []})";
    auto list = [](const std::string& templates, const std::string& slots) {
        return R"({"templates": {)" + templates + R"(}, "advSlots": {)" + slots + "}}";
    };
    const std::string slotHead = "【警告】广告位【 s1 】缺少必配字段";
    const std::string tplHead = "【警告】广告模板【 t1 】缺少必配字段";
    const std::string slotInit = "该广告位【s1】未初始化成功，请检查配置";
    const std::string tplInit = "该模板【t1】未初始化成功，请检查配置";
    const std::vector<SetUpCase> cases = {
        {"slot without schemes", "", slotHead + "schemes,或该字段格式非法", slotInit},
        {"slot schemes as an object", "", slotHead + "schemes,或该字段格式非法", slotInit},
        {"slot without subAids", "", slotHead + "subAids,或该字段格式非法", slotInit},
        {"slot subAids as text", "", slotHead + "subAids,或该字段格式非法", slotInit},
        {"template without moduleName", "", tplHead + "moduleName,或该字段格式非法", tplInit},
        {"template moduleName blank", "", tplHead + "moduleName,或该字段格式非法", tplInit},
        {"template moduleName a number", "", tplHead + "moduleName,或该字段格式非法", tplInit},
        {"template without args", "", tplHead + "args,或该字段格式非法", tplInit},
        {"template args as text", "", tplHead + "args,或该字段格式非法", tplInit},
    };
    // Matched to cases by index, so an entry added or moved in one must be added or moved in the
    // other.
    const std::vector<std::string> lists = {
        list(tOk, R"("s1": {"subAids": []})"),
        list(tOk, R"("s1": {"schemes": {}, "subAids": []})"),
        list(tOk, R"("s1": {"schemes": [{"tids": ["t1"]}]})"),
        list(tOk, R"("s1": {"schemes": [{"tids": ["t1"]}], "subAids": "x"})"),
        list(R"("t1": {"args": ["a"]})", sOk),
        list(R"("t1": {"moduleName": "  ", "args": ["a"]})", sOk),
        list(R"("t1": {"moduleName": 3, "args": ["a"]})", sOk),
        list(R"("t1": {"moduleName": "ScriptedInterAdv"})", sOk),
        list(R"("t1": {"moduleName": "ScriptedInterAdv", "args": "a"})", sOk),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        log->clear();
        results.clear();
        useList(lists[i]);
        EXPECT_TRUE(log->contains(engine::LogLevel::Warning, c.warning)) << c.name;
        // Opened twice to show that the failure lasts: the second request must get the same errors
        // as the first.
        open("s1");
        open("s1");
        ASSERT_EQ(results.size(), 2u) << c.name;
        // A failed template is struck like any other, so its scheme has none left.
        std::vector<std::string> want{c.error};
        if (c.error == tplInit) want.push_back("该策略 所有模板都不可用");
        for (const auto& item : results) {
            EXPECT_EQ(item.state, MavAdvItem::ItemState::fail) << c.name;
            EXPECT_EQ(messages(item), want) << c.name;
        }
    }
}

TEST_F(MavAdvSetUp, SchemeWithoutTidsIsDroppedAndFailsItsOwnOpening) {
    useList(R"({"templates": {}, "advSlots": {"s1": {"schemes": [{"weight": 5}, {"tids": "t1"}], "subAids": []}}})");
    // Two warnings: one scheme has no tids, the other has them as text where an array is needed.
    // Both are dropped, so the slot itself is valid but has no scheme to choose.
    EXPECT_EQ(log->count("】缺少必配字段tids,或该字段格式非法"), 2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, R"(【警告】策略【 {"weight":5} 】缺少必配字段tids,或该字段格式非法)"));
    EXPECT_TRUE(manager().advSlotCache.at("s1")->schemes.empty());
    open("s1");
    EXPECT_EQ(messages(results.at(0)), std::vector<std::string>{"该广告位【s1】没有合适的策略"});

    // Created directly, because a slot drops such a scheme and could never open it.
    auto scheme = MavAdvScheme::create(MavJson{{"weight", 5}}, nullptr);
    ASSERT_FALSE(scheme->initSuccess);
    auto r = request("s1");
    auto handle = scheme->createAdvAD(r->item);
    // Bound before show, since the error travels through this delegate to reach the request.
    handle->bindSupDele(r->top->dele);
    handle->show(MavAdvEnum::RewardType::show);
    ASSERT_EQ(r->errors.size(), 1u);
    EXPECT_EQ(r->errors[0].at(0).errMsg(), R"(该策略【{"weight":5}】未初始化成功，请检查配置)");
    EXPECT_EQ(r->errors[0].at(0).desc(), "MavAdvScheme");
}

TEST_F(MavAdvSetUp, KeyedIntegersAndPositionalArrays) {
    useList(R"({
        "templates": {
            "t1": {"moduleName": " ScriptedInterAdv ", "args": [5, "a", "b", "c", true],
                   "argWeightsData": [1, 30, "x", 7.5], "loadTypes": [9, 2, "1"], "rcd": "12", "exp": "  1>0 "},
            "t2": {"moduleName": "ScriptedVideoAdv", "args": ["a"], "rewardType": "click"}
        },
        "advSlots": {
            "s1": {"schemes": [{"weight": "80", "tids": [1, "t1", "nope", "t2"], "tidWeights": [10, 20, 30, 40.5]},
                               {"weight": 80.5, "tids": []}, {"weight": "x", "tids": []}, {"weight": 250, "tids": []},
                               {"weight": " 7 ", "tids": []}],
                   "subAids": ["x", 7, 1.5, true, null], "rcd": "5000"}
        }})");
    auto t1 = manager().findTemplate("t1");
    ASSERT_TRUE(t1 && t1->initSuccess);
    EXPECT_EQ(t1->moduleName, "ScriptedInterAdv");
    // Only texts count as arguments, so 5 and true fall out, and each takes its place in the other
    // arrays with it. The weight 1 belonged to 5; a keeps 30, while b and c have no whole number
    // and get 100. For load types 9 goes with 5, a keeps 2, and b and c get 0, since the text "1"
    // is not accepted in an array.
    EXPECT_EQ(t1->args, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(t1->argWeights, (std::vector<int>{30, 100, 100}));
    EXPECT_EQ(t1->loadTypes, (std::vector<int>{2, 0, 0}));
    // A field with its own key does accept a number written as text, unlike an array entry.
    EXPECT_EQ(t1->rcd, 12);
    EXPECT_EQ(t1->exp, "1>0");
    EXPECT_EQ(t1->rewardType, MavAdvEnum::RewardType::show);
    EXPECT_EQ(manager().findTemplate("t2")->rewardType, MavAdvEnum::RewardType::click);

    auto slot = manager().advSlotCache.at("s1");
    EXPECT_EQ(slot->rcd, 5000);
    // Here a whole number is accepted and turned into text, so the slot can also be found under
    // "7". The fraction, the boolean and the null are left out.
    EXPECT_EQ(slot->subAids, (std::vector<std::string>{"x", "7"}));
    EXPECT_EQ(manager().advSlotCache.at("7"), slot);
    // An empty tids array is enough to keep a scheme; only a missing or ill-typed one drops it.
    ASSERT_EQ(slot->schemes.size(), 5u);
    std::vector<int> weights;
    for (auto& s : slot->schemes) weights.push_back(s->weight);
    // "80" and " 7 " are read as numbers, while 80.5, "x" and 250 all end up as 100.
    EXPECT_EQ(weights, (std::vector<int>{80, 100, 100, 100, 7}));
    // The number 1 and the unknown template "nope" are removed together with their weights 10 and
    // 30. t1 keeps 20, and t2 gets 100 because 40.5 is not a whole number.
    EXPECT_EQ(slot->schemes[0]->tids, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(slot->schemes[0]->tidWeights, (std::vector<int>{20, 100}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "【警告】策略【 ") && log->contains("\"nope\""));
}

TEST_F(MavAdvSetUp, ObjectsComeFromTheModulesClassesOnePerClassAndArgument) {
    useList(R"({"templates": {
        "t1": {"moduleName": "ScriptedInterAdv", "args": ["a", "b"]},
        "t2": {"moduleName": "ScriptedInterAdv", "args": ["b"]},
        "t3": {"moduleName": "Nope", "args": ["a"]},
        "t4": {"moduleName": "ScriptedVideoAdv", "args": [1, 2]}
    }, "advSlots": {"s3": {"schemes": [{"tids": ["t3"]}], "subAids": []},
                    "s4": {"schemes": [{"tids": ["t4"]}], "subAids": []}}})");
    auto t1 = manager().findTemplate("t1");
    auto t2 = manager().findTemplate("t2");
    ASSERT_EQ(t1->advObjectArray.size(), 2u);
    EXPECT_EQ(t1->advObjectArray[1], t2->advObjectArray.at(0)) << "one object per class and argument";
    EXPECT_EQ(t1->advObjectArray[0]->fullClassName(), "colony::test::ScriptedInterAdv");
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "没有该广告模块 Nope"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "【警告】广告模板【 t3:a】创建广告实例对象错误"));
    // An unknown module does not fail the set-up. The template stays valid without objects, just
    // like t4, whose arguments are not texts, so both fail at opening with the same two errors.
    EXPECT_TRUE(manager().findTemplate("t3")->initSuccess);
    EXPECT_TRUE(manager().findTemplate("t4")->advObjectArray.empty());

    for (const char* slot : {"s3", "s4"}) {
        results.clear();
        open(slot);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(messages(results[0]), (std::vector<std::string>{"该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}))
            << slot;
        // slot + 1 skips the letter s, so "s3" gives "Template:t3". The template's error comes
        // before the scheme's.
        EXPECT_EQ(sources(results[0]), (std::vector<std::string>{"Template:t" + std::string(slot + 1), "MavAdvScheme"}));
    }
}

TEST_F(MavAdvSetUp, BadListsWarnAndKeepWhatWasBuilt) {
    // A good list is loaded first so that each bad one has something it could wrongly remove.
    useList(R"({"templates": {"t1": {"moduleName": "ScriptedInterAdv", "args": ["a"]}},
                "advSlots": {"s1": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})");
    const std::vector<std::pair<MavJson, std::string>> cases = {
        {MavJson(), "adv show list is null, please check"},
        {MavJson::array(), "adv show list is null, please check"},
        {MavJson{{"advSlots", MavJson::object()}}, "templates is null,please check"},
        {MavJson{{"templates", MavJson::array()}, {"advSlots", MavJson::object()}}, "templates is null,please check"},
        {MavJson{{"templates", MavJson::object()}}, "advSlots is null,please check"},
    };
    for (const auto& [value, warning] : cases) {
        log->clear();
        useListValue(value);
        EXPECT_TRUE(log->contains(engine::LogLevel::Warning, warning)) << value.dump();
        EXPECT_TRUE(manager().findTemplate("t1")) << value.dump();
        EXPECT_TRUE(manager().advSlotCache.count("s1")) << value.dump();
    }
}

TEST_F(MavAdvSetUp, CounterKeysCoverEveryTypeAndEveryTemplate) {
    useList(R"({"templates": {"t9": {"moduleName": "ScriptedInterAdv", "args": []},
                              "t1": {"args": []}}, "advSlots": {}})");
    const auto& keys = MavAdvExpManager::Instance().availableExpKeyArray;
    // Types give 5 x 13 x 5 = 325 keys and the two templates 5 x 2 x 5 = 50, so 375 in all. The
    // keys of the types come first, which puts the last of them at index 324.
    ASSERT_EQ(keys.size(), 5u * 13 * 5 + 5u * 2 * 5);
    EXPECT_EQ(keys.front(), "tatypeall.rc");
    EXPECT_EQ(keys[5 * 13 * 5 - 1], "yatypeshare.mcc");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "watypevideo.fc"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ttidt9.rc"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ytidt1.mcc"), keys.end()) << "a template whose set-up failed counts too";
}

}  // namespace
