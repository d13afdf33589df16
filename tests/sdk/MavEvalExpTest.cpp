/*
 * Pins down the language of MavEvalExp, which reduces a text such as a>=3&&b<2 to true or false.
 * trimCalcExp puts the tokens into prefix order, and calcExpResults works them out, asking a
 * callback for the value of each name. Faulty or oversized texts make trimCalcExp throw, while
 * calcExpResults logs them and answers false.
 */
#include <map>

#include "sdk/core/MavEvalExp.h"
#include "sdk/core/MavLog.h"
#include "support/World.h"

namespace {

using colony::test::World;

TEST_F(World, EvalExpWorkedExamples) {
    std::map<std::string, double> vars = {{"a", 5}, {"b", 1}, {"c", 2}, {"3a", 4}};
    // count comes first because vars[n] alone would insert unknown names.
    auto lookup = [&](const std::string& n) { return vars.count(n) ? vars[n] : 0.0; };
    struct Case {
        const char* exp;
        // True stands for a result above zero: 8-4-2 leaves 2, while 1-1 and 3*-5 are false. 1/0
        // is infinite and true, 0/0 is not a number and false. 1||0&&0 is false because both
        // operators rank alike and run from the left. Of two adjacent groups the last one decides,
        // so (0)(2) is true.
        bool want;
    } cases[] = {
        {"2+3*4", true},     {"8-4-2", true},       {"8-4-4", false},   {"1||0&&0", false}, {"-1", false},
        {"3*-5", false},     {"1/0", true},         {"0/0", false},     {"", true},         {"   ", false},
        {"true", true},      {"false", false},      {"0.5", true},      {"0", false},       {"a>=3&&b<2", true},
        {"a>=6||b<2", true}, {"a>=6||b>2", false},  {"2*(3+4)==14", true}, {"(a+b)*c==12", true},
        {"(1)(2)", true},    {"(0)(2)", true},       {"(1)(0)", false},  {"a+(b", true},     {"a!=5", false},
        {"a==5", true},      {"a<=5", true},        {"a<5", false},     {"a > 4\n\t", true}, {"3a==4", true},
        {"1e2==100", true},  {"2.5*2==5", true},    {"8/4/2==1", true}, {"1-1", false},  {"8-4-2==2", true}, {"2*(3+4)==14", true},
    };
    for (auto& c : cases) EXPECT_EQ(MavEvalExp::calcExpResults(c.exp, lookup), c.want) << '"' << c.exp << '"';
}

TEST(EvalExp, TokenisesToPrefixOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(MavEvalExp::trimCalcExp("2+3*4"), (V{"+", "2", "*", "3", "4"}));
    // The inner minus holds 8 and 4, so this is (8-4)-2 and not 8-(4-2).
    EXPECT_EQ(MavEvalExp::trimCalcExp("8-4-2"), (V{"-", "-", "8", "4", "2"}));
    EXPECT_EQ(MavEvalExp::trimCalcExp("a>=3&&b!=2"), (V{"&&", ">=", "a", "3", "!=", "b", "2"}));
    EXPECT_EQ(MavEvalExp::trimCalcExp("a=b"), V{"a=b"}) << "a single equals sign is part of a name";
    EXPECT_EQ(MavEvalExp::trimCalcExp("2*(3+4)"), (V{"*", "2", "+", "3", "4"}));
}

TEST_F(World, EvalExpWithoutCallbackReadsNamesAsZero) {
    EXPECT_FALSE(MavEvalExp::calcExpResults("a==1"));
    EXPECT_TRUE(MavEvalExp::calcExpResults("a==0"));
}

TEST_F(World, EvalExpAsksTheCallbackAtEveryOccurrence) {
    MavLog::setDebug(true);
    int asked = 0;
    EXPECT_TRUE(MavEvalExp::calcExpResults("n+n==4", [&](const std::string&) {
        ++asked;
        return 2.0;
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(log->contains("calcExpResults expArray:==,+,n,n,4"));
    EXPECT_TRUE(log->contains("key:n value:2"));
    EXPECT_TRUE(log->contains("calcExpResults：1"));
}

TEST_F(World, EvalExpRefusesOverlongAndTooDeepTexts) {
    MavLog::setDebug(true);
    // The same text is refused in two ways: calcExpResults answers false and logs it, trimCalcExp
    // throws.
    std::string deep = std::string(1000, '(') + "1" + std::string(1000, ')');
    EXPECT_FALSE(MavEvalExp::calcExpResults(deep));
    EXPECT_TRUE(log->contains("calcExpResults exp规则错误：(((("));
    EXPECT_THROW(MavEvalExp::trimCalcExp(deep), std::invalid_argument);

    // 64 nested brackets are the deepest allowed; 65 fail.
    std::string atLimit = std::string(64, '(') + "1" + std::string(64, ')');
    EXPECT_TRUE(MavEvalExp::calcExpResults(atLimit));
    EXPECT_FALSE(MavEvalExp::calcExpResults(std::string(65, '(') + "1" + std::string(65, ')')));

    std::string longText = "1";
    while (longText.size() <= MavEvalExp::kMaxLength) longText += "+1";
    EXPECT_FALSE(MavEvalExp::calcExpResults(longText));
    // Grows by two characters while it still fits, ending at the longest such sum within the
    // limit.
    std::string fits = "1";
    while (fits.size() + 2 <= MavEvalExp::kMaxLength) fits += "+1";
    EXPECT_TRUE(MavEvalExp::calcExpResults(fits));

    // Unbalanced runs neither recurse nor crash.
    EXPECT_FALSE(MavEvalExp::calcExpResults(std::string(3000, ')')));
    EXPECT_FALSE(MavEvalExp::calcExpResults(std::string(3000, '(')));
    // Earlier refusals logged the same words, so the log is emptied first.
    log->clear();
    EXPECT_FALSE(MavEvalExp::calcExpResults("1+"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "calcExpResults exp规则错误："));
}

}  // namespace
