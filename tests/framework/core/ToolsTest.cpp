/*
 * Checks a wide set of static helpers: calendar tests, text and JSON parsing, random draws,
 * packing, files, lookup of fields by name, click debouncing and vector maths. Calendar stamps
 * count from year one, and cases that depend on today set a fake wall clock first. Parsers answer
 * a fallback on bad text, whereas damaged packed data and some file errors throw. Random helpers
 * are judged by their ranges and by hit counts with wide margins.
 */
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Tools.h"
#include "support/World.h"

namespace {

using colony::test::World;
using engine::WallClock;

// Gives whole seconds since 1 January of year 1, the unit that isOneDay and isOneWeek take. One
// day later, sec(1, 1, 2), is 86,400.
int64_t sec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return WallClock::fromDate(y, mo, d, h, mi, s) / WallClock::kTicksPerSecond;
}

TEST_F(World, ClockStampsCountFromYearOne) {
    WallClock::setFake(WallClock::fromDate(2026, 3, 2, 10, 0, 0, 250));
    EXPECT_EQ(Tools::nowSecond(), WallClock::nowTicks() / 10'000'000);
    EXPECT_EQ(Tools::nowMillisecond(), WallClock::nowTicks() / 10'000);
    // The 250 ms of the fake time survive in the millisecond stamp, while the second stamp cuts
    // them off.
    EXPECT_EQ(Tools::nowMillisecond() % 1000, 250);
    EXPECT_EQ(sec(1, 1, 2), 86'400);
    EXPECT_EQ(Tools::formatFullTime(), "2026-03-02 10:00:00");
}

TEST_F(World, DayAndWeekTests) {
    // The two stamps are one second apart and still on different days: the calendar date decides,
    // not a span of 24 hours.
    EXPECT_FALSE(Tools::isOneDay(sec(2026, 3, 2, 23, 59, 59), sec(2026, 3, 3)));
    EXPECT_TRUE(Tools::isOneDay(sec(2026, 3, 2), sec(2026, 3, 2, 23, 59, 59)));
    EXPECT_FALSE(Tools::isOneDay(sec(2026, 3, 2), sec(2025, 3, 2)));

    // 2 March 2026 is a Monday. The first argument picks the week, which runs from Monday 00:00 to
    // the next Monday 00:00, both included; 604,800 is seven days in seconds. The order of the
    // arguments matters: with the later Monday first, the earlier one would lie before that week's
    // start.
    const int64_t monday = sec(2026, 3, 2);
    struct Case {
        int64_t sec1, sec2;
        bool same;
    } cases[] = {
        {sec(2026, 3, 8, 15, 30), monday, true},                 // Sunday: the week began six days earlier
        {sec(2026, 3, 8, 15, 30), monday - 1, false},
        {monday, monday, true},                                  // Monday 00:00 starts its own week
        {monday, monday + 604'800, true},                        // the end is included
        {monday, monday + 604'801, false},
        {sec(2026, 3, 4, 12), sec(2026, 3, 9, 0, 0, 0), true},  // next Monday 00:00, inclusive end
        {sec(2026, 3, 4, 12), monday - 1, false},
    };
    for (auto& c : cases) EXPECT_EQ(Tools::isOneWeek(c.sec1, c.sec2), c.same) << c.sec1 << " " << c.sec2;
}

TEST_F(World, ArrivedDayComparesWithTodaysDate) {
    WallClock::setFakeDate(2026, 3, 15, 8);
    EXPECT_TRUE(Tools::isArrivedDay(2025, 12, 31));
    // Day 28 is greater than today's 15, yet the date has arrived because its month is earlier.
    // Year, month and day must be compared in that order, not one by one.
    EXPECT_TRUE(Tools::isArrivedDay(2026, 2, 28));
    EXPECT_TRUE(Tools::isArrivedDay(2026, 3, 15));
    EXPECT_FALSE(Tools::isArrivedDay(2026, 3, 16));
    EXPECT_FALSE(Tools::isArrivedDay(2026, 4, 1));
    EXPECT_FALSE(Tools::isArrivedDay(2027, 1, 1));
}

TEST(ToolsFormat, TimeAndNumberTexts) {
    // The hide flag drops the hours when they are zero and otherwise their leading zero: 3725 s is
    // 1 h, 2 min and 5 s, so "01:02:05" becomes "1:02:05". Negative times count as zero, and hours
    // may pass 99, as 360,000 / 3600 = 100 shows.
    struct Case {
        int64_t s;
        bool hide;
        const char* text;
    } cases[] = {
        {0, false, "00:00:00"},    {0, true, "00:00"},         {-5, false, "00:00:00"},
        {59, false, "00:00:59"},   {59, true, "00:59"},        {3600, false, "01:00:00"},
        {3600, true, "1:00:00"},   {3725, false, "01:02:05"},  {3725, true, "1:02:05"},
        {360000, false, "100:00:00"}, {360000, true, "100:00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(Tools::formatTime(c.s, c.hide), c.text) << c.s << " " << c.hide;

    EXPECT_EQ(Tools::formatNumber(1234567, false), "1234567");
    EXPECT_EQ(Tools::formatNumber(1234567, true), "1234567");
    EXPECT_EQ(Tools::formatNumber(-5), "-5");
    // The magnitude of this value does not fit into int64_t, so the text cannot be built by
    // negating the number first.
    EXPECT_EQ(Tools::formatNumber(INT64_MIN), "-9223372036854775808");
}

TEST_F(World, RandomHelpersStayInRangeAndHonourRates) {
    for (int rate : {0, -3}) {
        for (int i = 0; i < 500; ++i) ASSERT_FALSE(Tools::randomEnable(rate));
    }
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(Tools::randomEnable(100));
    int hits = 0;
    // An int rate is a percentage, so 1 means one in a hundred. About 200 hits are expected in
    // 20,000 draws with a standard deviation near 14, which puts both limits far outside normal
    // scatter.
    for (int i = 0; i < 20000; ++i) hits += Tools::randomEnable(1);
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 320);
    // The float overload takes a fraction: 1.0f is certain while the int 1 above is one percent,
    // so the literal's type decides the meaning.
    EXPECT_FALSE(Tools::randomEnable(0.0f));
    EXPECT_TRUE(Tools::randomEnable(1.0f));

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Tools::random(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
        int w = Tools::random(7, 3);  // swapped bounds
        ASSERT_GE(w, 3);
        ASSERT_LE(w, 7);
    }
    // Both bounds are included, so 3 to 7 gives five different values.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Tools::random(5, 5), 5);
    EXPECT_EQ(Tools::random(1), 1);
    for (int i = 0; i < 200; ++i) {
        float f = Tools::random();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST_F(World, WeightedAndArrayDraws) {
    // With no weight to draw from, whether all are zero or the list is empty, the answer is -1 and
    // not an index.
    EXPECT_EQ(Tools::circleRandom({0, 0}), -1);
    EXPECT_EQ(Tools::circleRandom({}), -1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Tools::circleRandom({0, 5}), 1);
    int zeros = 0;
    for (int i = 0; i < 8000; ++i) zeros += Tools::circleRandom({1, 3}) == 0;
    // Index 0 holds weight 1 of a total of 4, hence a quarter of the draws.
    EXPECT_NEAR(zeros / 8000.0, 0.25, 0.03);

    std::vector<int> src{1, 2, 3};
    // Asking for 5 out of 3 gives all three. The final false leaves the source list as it was,
    // which the size check below confirms.
    auto all = Tools::randomFromArrWithCount(src, 5, nullptr, false);
    ASSERT_TRUE(all);
    EXPECT_EQ(std::multiset<int>(all->begin(), all->end()), (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(src.size(), 3u);
    EXPECT_FALSE(Tools::randomFromArrWithCount(src, 0, nullptr, false));
    std::vector<int> into{9};
    // Draws are appended to the given list, so the 9 stays and the size becomes 3; the returned
    // list has the same three entries.
    auto two = Tools::randomFromArrWithCount(src, 2, &into, true);
    EXPECT_EQ(into.size(), 3u);
    EXPECT_EQ(two->size(), 3u);
    EXPECT_EQ(src.size(), 1u);  // the drawn ones left the caller's list
    const std::vector<int> fixed{4, 5};
    auto fromArray = Tools::randomFromArrWithCount(fixed, 1, nullptr);
    EXPECT_EQ(fromArray->size(), 1u);

    std::vector<std::string> empty;
    EXPECT_EQ(Tools::randomFromArr(empty, true), "");
    std::vector<std::string> one{"x"};
    EXPECT_EQ(Tools::randomFromArr(one, true), "x");
    EXPECT_TRUE(one.empty());

    std::vector<int> deck{1, 2, 3, 4, 5, 6};
    Tools::shuffle(deck);
    EXPECT_EQ(std::multiset<int>(deck.begin(), deck.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6}));
    Tools::sort(deck);
    EXPECT_EQ(deck, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The comparator answers a signed difference, not a bool: a negative value puts a first. With
    // b - a the larger number therefore leads.
    Tools::sort<int>(deck, [](const int& a, const int& b) { return b - a; });
    EXPECT_EQ(deck, (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST(ToolsParse, SafeParsersFallBackOnBadText) {
    // The fallback 99 appears in no row's text, so it cannot be mistaken for a parsed value. Outer
    // spaces and one sign are accepted, but the whole text must be a decimal integer: "12ab" and
    // "0x10" fail. 2147483648 is one past the int32 maximum and falls back instead of wrapping.
    struct IntCase {
        const char* text;
        int32_t want;
    } ints[] = {{"42", 42},   {" -7 ", -7},  {"+3", 3},       {"", 99},         {"abc", 99}, {"4.5", 99},
                {"1e3", 99},  {"2147483647", 2147483647}, {"2147483648", 99}, {"-2147483648", INT32_MIN},
                {"--1", 99},  {"12ab", 99},  {"0x10", 99}};
    for (auto& c : ints) EXPECT_EQ(Tools::safeParseInt(c.text, 99), c.want) << c.text;
    EXPECT_EQ(Tools::safeParseLong("9223372036854775807", 1), INT64_MAX);
    EXPECT_EQ(Tools::safeParseLong("9223372036854775808", 1), 1);
    EXPECT_EQ(Tools::safeParseLong("-9223372036854775808", 1), INT64_MIN);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("1.5", 0), 1.5f);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat(" -2.5e1 ", 0), -25.0f);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("x1", 7), 7.0f);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("", 7), 7.0f);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("1,5", 7), 7.0f);
    // No usable number: not-a-number, infinities, beyond the float range.
    for (const char* t : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e39", "-3.5e38"})
        EXPECT_FLOAT_EQ(Tools::safeParseFloat(t, 7), 7.0f) << t;
    // Just below the largest float, about 3.4028e38, so it still counts as a number.
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("3.4e38", 7), 3.4e38f);

    // Only empty text, "0" and the spellings of "false" give false here. "no" is true, and so is
    // "false " because its trailing space is not trimmed.
    for (const char* f : {"", "0", "false", "FALSE", "FaLsE"}) EXPECT_FALSE(Tools::safeParseBool(f)) << f;
    for (const char* t : {"1", "true", "yes", "no", "abc", "false "}) EXPECT_TRUE(Tools::safeParseBool(t)) << t;

    EXPECT_TRUE(Tools::safeParseST("").empty());
    // Empty pieces are kept, so one separator gives two entries. Empty text is the exception and
    // gives no entry at all.
    EXPECT_EQ(Tools::safeParseST("a;"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Tools::safeParseST("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    // A bad piece becomes 0 in place and is not dropped, so later entries keep their index.
    EXPECT_EQ(Tools::safeParseIT("1;x;3"), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_TRUE(Tools::safeParseIT("").empty());
    EXPECT_EQ(Tools::safeParseFT("0.5;bad;2"), (std::vector<float>{0.5f, 0.0f, 2.0f}));
    EXPECT_EQ(Tools::safeParseFT("nan;inf;1e40;2"), (std::vector<float>{0.0f, 0.0f, 0.0f, 2.0f}));
}

struct Rec {
    int32_t count = 3;
    std::string name = "def";
    // The list is built on the first call and then shared. It ties each name to a member pointer,
    // which lets JSON mapping and lookup by name work without knowing the type's layout.
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("count", &Rec::count), engine::field("name", &Rec::name)};
        return f;
    }
};

TEST(ToolsParse, SafeParseJsonMapsByNameAndDefaultsOnDamage) {
    Rec def;
    // -1 differs from the type's own default of 3, so a count of -1 proves that damaged input
    // returned the caller's fallback and not a fresh Rec.
    def.count = -1;
    Rec r = Tools::safeParseJson<Rec>(R"({"count": 5, "extra": true})", def);
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.name, "def");  // a missing member keeps the field's default
    EXPECT_EQ(Tools::safeParseJson<Rec>("", def).count, -1);
    EXPECT_EQ(Tools::safeParseJson<Rec>("{not json", def).count, -1);
    // One member of the wrong type discards the whole record, unlike a missing member, which only
    // keeps its default.
    EXPECT_EQ(Tools::safeParseJson<Rec>(R"({"count": "five"})", def).count, -1);
    EXPECT_EQ(Tools::safeParseJson<Rec>("[1]", def).count, -1);
    EXPECT_EQ((Tools::safeParseJson<std::map<std::string, int>>(R"({"a":1})", {})), (std::map<std::string, int>{{"a", 1}}));
    EXPECT_EQ(Tools::convertToJsonData(r)["count"], 5);
}

TEST_F(World, UuidShapeAndShortForm) {
    for (int i = 0; i < 50; ++i) {
        std::string u = Tools::generateUUID();
        ASSERT_EQ(u.size(), 36u);
        for (int p : {8, 13, 18, 23}) ASSERT_EQ(u[p], '-');
        // Position 14 holds the version digit of a random UUID. Position 19 holds the variant,
        // whose top bits 10 allow only 8, 9, a or b.
        ASSERT_EQ(u[14], '4');
        ASSERT_NE(std::string("89ab").find(u[19]), std::string::npos);
        for (size_t k = 0; k < u.size(); ++k) {
            if (u[k] != '-') {
                ASSERT_NE(std::string("0123456789abcdef").find(u[k]), std::string::npos) << u;
            }
        }
        // Without its four hyphens a UUID has 32 hex digits. The first 2 stay as they are and the
        // other 30 are packed three at a time into two characters: 2 + 20 = 22.
        std::string s = Tools::compressUuid(u);
        ASSERT_EQ(s.size(), 22u);
        ASSERT_EQ(s.substr(0, 2), u.substr(0, 2));
    }
    // Digits 0,0,1 -> "AB"; f,f,f -> "__".
    EXPECT_EQ(Tools::compressUuid("00001fff-0000-0000-0000-000000000000"), "00AB__AAAAAAAAAAAAAAAA");
    EXPECT_EQ(Tools::compressUuid("not-a-uuid"), "");
    EXPECT_EQ(Tools::compressUuid("0000000G-0000-0000-0000-000000000000"), "");
}

TEST(ToolsPacking, GzipAndBase64RoundTrips) {
    const std::string chinese = "蚂蚁王国：挖掘、搬运与喂养女王 🐜";
    for (const std::string& text : {std::string(), chinese, std::string(5000, 'a')}) {
        auto zipped = Tools::zipString(text);
        // A gzip header alone takes 10 bytes, so even empty text packs to at least that much.
        ASSERT_GE(zipped.size(), 10u);
        EXPECT_EQ(zipped[0], 0x1f);  // gzip magic
        EXPECT_EQ(zipped[1], 0x8b);
        EXPECT_EQ(Tools::unzipString(zipped), text);
        Tools::Bytes raw(text.begin(), text.end());
        EXPECT_EQ(Tools::unzipBase64ToBytes(Tools::zipBytesToBase64(raw)), raw);
    }
    EXPECT_EQ(Tools::base64Encode({'M', 'a'}), "TWE=");
    EXPECT_EQ(Tools::base64Encode({'M'}), "TQ==");
    EXPECT_EQ(Tools::base64Encode({}), "");
    EXPECT_EQ(Tools::base64Decode("TWFu"), (Tools::Bytes{'M', 'a', 'n'}));
    // A character after the padding and one outside the alphabet both throw; neither is skipped.
    EXPECT_THROW(Tools::base64Decode("TW=u"), std::runtime_error);
    EXPECT_THROW(Tools::base64Decode("T*=="), std::runtime_error);
    EXPECT_THROW(Tools::unzipBytes({1, 2, 3, 4}), std::runtime_error);
    auto z = Tools::zipString(chinese);
    // Half a stream must throw and not return the part that could still be unpacked.
    z.resize(z.size() / 2);
    EXPECT_THROW(Tools::unzipBytes(z), std::runtime_error);
}

TEST_F(World, FileHelpers) {
    std::string dir = persistentDir + "/a/b";
    EXPECT_FALSE(Tools::ExistsDirectory(dir));
    // Two missing levels, a and b, are created by one call.
    Tools::CreateDirectory(dir);
    EXPECT_TRUE(Tools::ExistsDirectory(dir));
    std::string file = dir + "/f.txt";
    // Reading a file that does not exist gives empty text, whereas writing into a missing
    // directory throws, as the last check shows.
    EXPECT_EQ(Tools::ReadAllText(file), "");
    Tools::WriteAllText(file, "内容");
    EXPECT_TRUE(Tools::ExistsFile(file));
    EXPECT_EQ(Tools::ReadAllText(file), "内容");
    Tools::DeleteFile(file);
    EXPECT_FALSE(Tools::ExistsFile(file));
    Tools::WriteAllText(file, "x");
    // The directory still holds b and the file, so deletion is recursive. Repeating it on the
    // missing path throws.
    Tools::DeleteDirectory(persistentDir + "/a");
    EXPECT_FALSE(Tools::ExistsDirectory(persistentDir + "/a"));
    EXPECT_THROW(Tools::DeleteDirectory(persistentDir + "/a"), std::filesystem::filesystem_error);
    EXPECT_THROW(Tools::WriteAllText(persistentDir + "/missing/x.txt", "x"), std::runtime_error);
}

// Lists its static members in staticFields(), while StaticOnly lists them in fieldList(); the
// lookups below work with both.
struct Settings {
    static inline int32_t b_switch = 1;
    static inline std::vector<int32_t> ad_list{1, 2};
    static inline std::string s_text = "hi";
    static const engine::FieldList& staticFields() {
        static const engine::FieldList f{staticField("b_switch", &Settings::b_switch),
                                         staticField("ad_list", &Settings::ad_list),
                                         staticField("s_text", &Settings::s_text)};
        return f;
    }
};

// A settings class in the style of the remote-configuration record: no instance data,
// its static fields in fieldList().
struct StaticOnly {
    static inline float n_rate = 0.5f;
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{staticField("n_rate", &StaticOnly::n_rate)};
        return f;
    }
};

TEST_F(World, StaticFieldsByName) {
    EXPECT_EQ((Tools::getFieldValue<StaticOnly, float>("n_rate")), 0.5f);
    EXPECT_TRUE(Tools::containField<StaticOnly>("n_rate"));
    EXPECT_EQ((Tools::getFieldValue<Settings, int32_t>("b_switch")), 1);
    EXPECT_EQ((Tools::getFieldValue<Settings, std::vector<int32_t>>("ad_list")), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE((Tools::getFieldValue<Settings, int32_t>("")));
    EXPECT_FALSE((Tools::getFieldValue<Settings, int32_t>("missing")));
    // An empty or unknown name gives nothing without a log line, while a wrong type also logs an
    // error. This check has to come before the mismatch, because the log keeps its lines.
    EXPECT_FALSE(log->contains("getFieldValue error"));
    EXPECT_FALSE((Tools::getFieldValue<Settings, std::vector<int32_t>>("b_switch")));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "getFieldValue error:"));

    EXPECT_TRUE(Tools::containField<Settings>("s_text"));
    EXPECT_FALSE(Tools::containField<Settings>(""));
    EXPECT_FALSE(Tools::containField<Settings>("S_TEXT"));
    EXPECT_TRUE(Tools::containField<Rec>("count"));

    // The same descriptions write by name.
    EXPECT_TRUE(Settings::staticFields().setByName(nullptr, "b_switch", 0));
    EXPECT_EQ(Settings::b_switch, 0);
    Settings::b_switch = 1;
}

struct FakeClickContext {
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};
// Offers the members registerGObjectClick needs, so the helper runs without the UI library.
// click() answers whether propagation was stopped, which is how the test sees an accepted click. A
// handler must be registered first, since calling an empty std::function throws.
struct FakeNode {
    float clickDeltaTime = 0;
    std::string clickSound;
    std::function<void(FakeClickContext&)> listener;
    void onClick(std::function<void(FakeClickContext&)> l) { listener = std::move(l); }
    bool click() {
        FakeClickContext ctx;
        listener(ctx);
        return ctx.stopped;
    }
};

TEST_F(World, RegisteredClickDebouncesOnGameTimeAndPlaysItsSound) {
    std::vector<std::string> played;
    ClickSound::setPlayer([&](const std::string& n) { played.push_back(n); });
    FakeNode node;
    node.clickDeltaTime = 0.5f;
    node.clickSound = "btn";
    int calls = 0;
    Tools::registerGObjectClick(&node, [&] { ++calls; });
    EXPECT_TRUE(node.click());
    EXPECT_FALSE(node.click());  // within 0.5 s of game time
    // At scale 0 a full second adds no game time, so the 0.5 s window stays closed. The 0.6 s
    // after the scale is restored then open it.
    engine::Time::setTimeScale(0);
    seconds(1.0f);
    EXPECT_FALSE(node.click());  // game time stood still
    engine::Time::setTimeScale(1);
    seconds(0.6f);
    EXPECT_TRUE(node.click());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(played, (std::vector<std::string>{"btn", "btn"}));

    FakeNode quiet;  // no debounce, no sound
    Tools::registerGObjectClick(&quiet, [&] { ++calls; });
    EXPECT_TRUE(quiet.click());
    EXPECT_TRUE(quiet.click());
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(played.size(), 2u);
}

TEST(ToolsVectors, RotationsAndCircleBorders) {
    auto v = Tools::vector3Rotate({1, 0, 0}, {0, 1, 0}, 90);
    EXPECT_NEAR(v.x, 0, 1e-5);
    // The absolute value accepts either turning direction, so only the quarter turn itself is
    // checked.
    EXPECT_NEAR(std::fabs(v.z), 1, 1e-5);
    // The height is dropped and the rest scaled to length 1: (3, 0, 4) has length 5, which gives
    // 0.6 and 0.8.
    auto r = Tools::rotateY(0, {3, 5, 4});
    EXPECT_NEAR(r.x, 0.6f, 1e-5);
    EXPECT_NEAR(r.y, 0.0f, 1e-6);
    EXPECT_NEAR(r.z, 0.8f, 1e-5);
    // From centre (1, 1) with radius 2, an angle of 90 degrees gives (1 + 2 cos 90, 1 + 2 sin 90)
    // = (1, 3).
    auto p = Tools::getCircleBorderPosPoint({1, 1}, 2, 90);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // Steps of 90 give 0, 90, 180 and 270; 360 is left out because it would repeat the first
    // point. A step of zero or less could never reach 360, so it gives no points.
    EXPECT_EQ(Tools::getCircleBorderPosPointArr({0, 0}, 1, 90).size(), 4u);
    EXPECT_EQ(Tools::getCircleBorderPosPointArr({0, 0}, 1, 100).size(), 4u);  // 0, 100, 200, 300
    EXPECT_TRUE(Tools::getCircleBorderPosPointArr({0, 0}, 1, 0).empty());
    EXPECT_TRUE(Tools::getCircleBorderPosPointArr({0, 0}, 1, -5).empty());
    EXPECT_NEAR(Tools::easeOutLogic(1), 1.0f, 1e-6);
    // The easing is the sine of a quarter turn scaled by the input; 1.5707964 is half of pi.
    EXPECT_NEAR(Tools::easeOutLogic(0.5f), std::sin(0.5f * 1.5707964f), 1e-7);
}

}  // namespace
