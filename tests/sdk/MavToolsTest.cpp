/*
 * Checks the static helpers of MavTools against fixed tables of input and expected output:
 * digests, version order, JSON getters, dates, identifiers, recording limits, resources, the stage
 * driver switch, screen helpers and record copying. Pure helpers run as plain TEST cases, while
 * those that read the clock, configuration, resources, log or stage use the MavToolsTest fixture,
 * which builds a World first. The JSON getter tests share one constant document, kValues, so
 * changing a value there can move several expectations. Tests that depend on engine or
 * configuration state set it just before the call.
 */
#include "sdk/core/MavTools.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Stage.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"
#include "MavServiceFixture.h"
#include "support/World.h"

using colony::test::World;

namespace {


class MavToolsTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
    }
};

// Each key stands for one kind of value a getter must tell apart. 5000000000 is beyond the 32-bit
// limit of 2147483647 but fits 64 bits, 18446744073709551615 is the largest unsigned 64-bit number
// and so beyond int64_t, and 1e30 is beyond both integer types.
const MavJson kValues = MavJson::parse(R"({
    "pos": 2.9, "neg": -2.9, "int": 7, "negInt": -7, "text2": "2", "text2x": "2x",
    "padded": "  a  ", "paddedNum": " -12 ", "one": 1, "big": 5000000000, "bigNeg": -5000000000,
    "huge": 18446744073709551615, "hugeDouble": 1e30, "flag": true, "flagText": "true",
    "textBig": "5000000000", "obj": {"k": 1}, "nul": null
})");

}  // namespace

TEST(MavToolsDigest, Md5Vectors) {
    struct Case {
        const char* text;
        const char* md5;
    };
    // The Chinese rows fix the text encoding as well as the algorithm: the digest is taken over
    // bytes, so the same characters in another encoding would give other values.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
        {"设备标识", "06db02d3ab4eef3ebfd8a8bb9145fdee"},
    };
    for (const auto& c : cases) EXPECT_EQ(MavTools::MD5(c.text), c.md5) << c.text;
}

TEST(MavToolsDigest, Base64RoundTripAndKnownValues) {
    EXPECT_EQ(MavTools::Base64Encode("版权信息"), "54mI5p2D5L+h5oGv");
    EXPECT_EQ(MavTools::Base64Decode("54mI5p2D5L+h5oGv"), "版权信息");
    // The last sample is built with an explicit length of 3, because a construction from the bare
    // literal would stop at its leading zero byte. It proves that zero and non-text bytes survive
    // the round trip.
    for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", "abcd", "中文abc", std::string("\0\xff\x01", 3)})
        EXPECT_EQ(MavTools::Base64Decode(MavTools::Base64Encode(s)), s);
    // Two bytes are 16 bits, which fill three 6-bit characters, and one "=" pads the group to
    // four.
    EXPECT_EQ(MavTools::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(MavTools::Base64Decode("YW\r\nI="), "ab");  // line breaks are ignored
}

TEST(MavToolsDigest, Base64MalformedInputThrows) {
    // In order: a length that is no multiple of four, a single data character (6 bits, less than a
    // byte), data after padding, a character outside the alphabet, padding in the middle, and
    // padding at the start.
    for (const char* bad : {"abc", "a===", "ab=c", "YW*=", "YQ==YQ==", "=AAA"})
        EXPECT_THROW(MavTools::Base64Decode(bad), MavFormatError) << bad;
}

TEST(MavToolsVersion, CompareVersionTable) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as 0, so 1.2 equals
    // 1.2.0. A leading blank is ignored.
    const Case cases[] = {
        {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"2", "1.99.99", 1},
        {"1.0.1", "1.0", 1}, {"0.0", "0", 0},    {" 1.2", "1.2", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MavTools::CompareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
    // A part that is not a number, or is empty as between two dots, throws instead of counting as
    // 0.
    EXPECT_THROW(MavTools::CompareVersion("1.a", "1.0"), MavFormatError);
    EXPECT_THROW(MavTools::CompareVersion("1..2", "1.0"), MavFormatError);
}

TEST(MavToolsJson, IntegerGettersKeepKindsApart) {
    // One row holds what three getters return for the same key. No value in kValues is 99, so a 99
    // in a row means that the getter refused the value and gave back the default.
    struct Case {
        const char* key;
        int asInt;
        int64_t asLong;
        // The parsing getter accepts whole numbers and numeric text with blanks around it ("2"
        // gives 2, " -12 " gives -12) but refuses fractions. The plain getters do the reverse:
        // they refuse text and cut fractions toward zero, so 2.9 gives 2 and -2.9 gives -2.
        int parsedInt;
    };
    // default 99 everywhere
    const Case cases[] = {
        {"pos", 2, 2, 99},          {"neg", -2, -2, 99},
        {"int", 7, 7, 7},           {"negInt", -7, -7, -7},
        {"text2", 99, 99, 2},       {"text2x", 99, 99, 99},
        {"paddedNum", 99, 99, -12}, {"big", 99, 5000000000LL, 99},
        {"bigNeg", 99, -5000000000LL, 99}, {"huge", 99, 99, 99},
        {"hugeDouble", 99, 99, 99}, {"flag", 99, 99, 99},
        {"missing", 99, 99, 99},    {"obj", 99, 99, 99},
        {"nul", 99, 99, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MavTools::getIntValue(kValues, c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(MavTools::getLongValue(kValues, c.key, 99), c.asLong) << c.key;
        EXPECT_EQ(MavTools::getParseIntValue(kValues, c.key, 99), c.parsedInt) << c.key;
    }
    // The 64-bit parser takes the same number as text and as a JSON number.
    EXPECT_EQ(MavTools::getParseLongValue(kValues, "textBig", 1), 5000000000LL);
    EXPECT_EQ(MavTools::getParseLongValue(kValues, "big", 1), 5000000000LL);
    EXPECT_EQ(MavTools::getParseIntValue(kValues, "textBig", 1), 1);  // beyond 32 bits
}

TEST(MavToolsJson, DoubleBoolStringAndRawGetters) {
    EXPECT_DOUBLE_EQ(MavTools::getDoubleValue(kValues, "pos", 0), 2.9);
    EXPECT_DOUBLE_EQ(MavTools::getDoubleValue(kValues, "int", 0), 7.0);
    EXPECT_DOUBLE_EQ(MavTools::getDoubleValue(kValues, "big", -1), -1);  // a long gives def
    EXPECT_TRUE(MavTools::getBoolValue(kValues, "flag", false));
    EXPECT_FALSE(MavTools::getBoolValue(kValues, "flagText", false));
    EXPECT_EQ(MavTools::getStringValue(kValues, "padded"), "a");
    // Without a default the result is an optional, empty when the value is not text; a number is
    // not turned into "1".
    EXPECT_EQ(MavTools::getStringValue(kValues, "one"), std::nullopt);
    EXPECT_EQ(MavTools::getStringValue(kValues, "one", "d"), "d");
    // The raw getter returns a pointer that is null for a missing key, so this must be an ASSERT:
    // the next line dereferences it.
    ASSERT_NE(MavTools::GetJsonData(kValues, "obj"), nullptr);
    EXPECT_EQ(*MavTools::GetJsonData(kValues, "obj"), MavJson({{"k", 1}}));
    EXPECT_EQ(MavTools::GetJsonData(kValues, "missing"), nullptr);
    EXPECT_EQ(MavTools::GetJsonData(kValues, "missing", "d"), "d");
    // A json that is not an object reads as empty.
    EXPECT_EQ(MavTools::getIntValue(MavJson(), "int", 5), 5);
    EXPECT_EQ(MavTools::getIntValue(MavJson::array({1}), "int", 5), 5);
}

TEST(MavToolsJson, ObjectKeyOrderIsKept) {
    MavJson j = MavJson::parse(R"({"z":1,"a":2,"m":3})");
    // The keys are deliberately not alphabetical, so a JSON type that sorts its keys would fail
    // here. Tests that search the log for dumped objects rely on this order too.
    EXPECT_EQ(j.dump(), R"({"z":1,"a":2,"m":3})");
}

TEST_F(MavToolsTest, MondayDateOfEveryWeekday) {
    // 2026-03-02 is a Monday.
    for (int day = 2; day <= 8; ++day) {
        // Days 2 to 8 run from Monday to Sunday. Each must map to the 2nd with the hour still 10,
        // so only the date moves and Sunday counts as the end of its week, not the start of the
        // next.
        int64_t t = engine::WallClock::fromDate(2026, 3, day, 10, 0, 0);
        engine::LocalDate m = engine::WallClock::toDate(MavTools::GetMondayDate(t));
        EXPECT_EQ(m.weekday, 1) << day;
        EXPECT_EQ(m.day, 2) << day;
        EXPECT_EQ(m.hour, 10) << day;
    }
    // Sunday 2026-03-01: six days back, into February.
    engine::LocalDate m = engine::WallClock::toDate(MavTools::GetMondayDate(engine::WallClock::fromDate(2026, 3, 1, 10)));
    // February 2026 has 28 days, so six days before 1 March is 23 February.
    EXPECT_EQ(m.month, 2);
    EXPECT_EQ(m.day, 23);
}

TEST_F(MavToolsTest, ClockTexts) {
    engine::WallClock::setFakeDate(2026, 3, 2, 9, 5, 7);
    EXPECT_EQ(MavTools::GetTime("yyyy-MM-dd HH:mm:ss"), "2026-03-02 09:05:07");
    // An empty pattern selects a built-in one with the month first.
    EXPECT_EQ(MavTools::GetTime(""), "03/02/2026 09:05:07");
    engine::WallClock::setFakeDate(1970, 1, 2, 0, 0, 1);
    // One day and one second after the epoch is 86,400 + 1 seconds, and the stamp is in
    // milliseconds.
    EXPECT_EQ(MavTools::GetTimeStamp(), 86'401'000);
    // The argument is 90,001,000, which is 01:00:01 on the second day; timeDay cuts it down to the
    // start of that day.
    EXPECT_EQ(MavTools::timeDay(86'401'000 + 3600'000), 86'400'000);
}

TEST_F(MavToolsTest, UuidShape) {
    std::string first = MavTools::generateUUID();
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(colony::test::isUuidShape(MavTools::generateUUID()));
    EXPECT_TRUE(colony::test::isUuidShape(first)) << first;
    EXPECT_NE(first, MavTools::generateUUID());
}

TEST_F(MavToolsTest, RecordVideoTimeLimit) {
    // "*" serves types without an entry of their own, such as "any", while "share" has its own
    // limits. Both bounds are inclusive: 3 and 300 conform, 2 and 301 do not, and the message
    // names the limit that was broken.
    MavConfig::SetLocalJsonData(MavJson::parse(R"({"t_sdk_record_duration_limit_object":
        {"*": {"min": 3, "max": 300}, "share": {"min": 10, "max": 20}}})"));
    struct Case {
        const char* type;
        double duration;
        bool conform;
        const char* msg;
    };
    const Case cases[] = {
        {"any", 3, true, ""},          {"any", 300, true, ""},
        {"any", 2, false, "录屏时间少于3秒"}, {"any", 301, false, "录屏时间大于300秒"},
        {"share", 5, false, "录屏时间少于10秒"}, {"share", 20, true, ""},
    };
    for (const auto& c : cases) {
        MavJson r = MavTools::RecordVideoTimeLimit(c.type, c.duration);
        EXPECT_EQ(r["isConform"], c.conform) << c.type << " " << c.duration;
        EXPECT_EQ(r["msg"], c.msg) << c.type << " " << c.duration;
    }
    // With the setting gone the built-in limits apply: 10001 exceeds a maximum of 10000, and a
    // duration of 0 is still accepted.
    MavConfig::SetLocalJsonData(MavJson::object());
    EXPECT_EQ(MavTools::RecordVideoTimeLimit("x", 10001)["msg"], "录屏时间大于10000秒");
    EXPECT_EQ(MavTools::RecordVideoTimeLimit("x", 0)["isConform"], true);
}

TEST_F(MavToolsTest, ReadjsonLogsMissingResource) {
    engine::Resources::add("goodJson", std::make_shared<engine::TextAsset>("goodJson", R"({"a":1})"));
    EXPECT_EQ(MavTools::Readjson("goodJson"), MavJson({{"a", 1}}));
    // A missing resource yields a null JSON value and an error in the log, not an exception.
    EXPECT_TRUE(MavTools::Readjson("noSuchJson").is_null());
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "Readjson 找不到noSuchJson文件，请先编译资源."));
}

TEST_F(MavToolsTest, StageDriverSwitch) {
    MavTools::DisableGameEvent();  // no stage: nothing happens
    // The UI layer's own driver, made with its stage.
    ui::StageEngine* driver = ui::Stage::inst().driver();
    ASSERT_NE(driver, nullptr);
    auto* stage = engine::GameObject::find("Stage");
    ASSERT_NE(stage, nullptr);
    auto* other = stage->addComponent<engine::Component>();
    MavTools::DisableGameEvent();
    EXPECT_FALSE(driver->enabled());
    EXPECT_TRUE(other->enabled());  // only the stage driver is switched
    MavTools::EnableGameEvent();
    EXPECT_TRUE(driver->enabled());
}

TEST_F(MavToolsTest, ScreenHelpers) {
    engine::Screen::setDpi(320);
    // With the usual base of 160 dpi, a 320 dpi screen has two pixels per dp, so 100 pixels are 50
    // dp.
    EXPECT_EQ(MavTools::Px2Dp(100), 50);
    engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeRight);
    EXPECT_TRUE(MavTools::IsLandscape());
    engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
    EXPECT_FALSE(MavTools::IsLandscape());
    // The two overloads treat their upper bound differently: random(3) may return 3, while
    // random(5, 7) must never return 7. One draw could miss a wrong bound by luck, so many are
    // made.
    for (int i = 0; i < 100; ++i) {
        int r = MavTools::random(3);
        EXPECT_TRUE(r >= 1 && r <= 3);
        int s = MavTools::random(5, 7);
        EXPECT_TRUE(s == 5 || s == 6);
    }
}

namespace {
struct CopyInner {
    int32_t n = 1;
    std::vector<std::string> tags;
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("n", &CopyInner::n), engine::field("tags", &CopyInner::tags)};
        return f;
    }
};
struct CopyOuter {
    std::string name = "def";
    // The non-null default makes the null case visible: a source without a note must leave "keep"
    // in the copy.
    std::optional<std::string> note = std::string("keep");
    std::vector<CopyInner> items;
    std::map<std::string, int32_t> counts;
    static const engine::FieldList& fieldList() {
        // The list pairs a text name with a member pointer for each field and is built once, on
        // the first call. A new member needs an entry here to be part of the record's description.
        static const engine::FieldList f{engine::field("name", &CopyOuter::name), engine::field("note", &CopyOuter::note),
                                         engine::field("items", &CopyOuter::items),
                                         engine::field("counts", &CopyOuter::counts)};
        return f;
    }
};
}  // namespace

TEST(MavToolsCopy, DeepCopyCopiesEveryFieldAndShareNothing) {
    EXPECT_EQ(MavTools::DeepCopy(std::string("文本")), "文本");
    EXPECT_EQ(MavTools::DeepCopy(42), 42);

    CopyOuter src;
    src.name = "ant";
    src.note.reset();  // a null field keeps the new record's default
    src.items = {CopyInner{5, {"a", "b"}}, CopyInner{6, {}}};
    src.counts = {{"x", 1}};
    CopyOuter copy = MavTools::DeepCopy(src);
    EXPECT_EQ(copy.name, "ant");
    // The copy differs from its source here, since src.note was reset.
    EXPECT_EQ(copy.note, std::optional<std::string>("keep"));
    ASSERT_EQ(copy.items.size(), 2u);
    EXPECT_EQ(copy.items[0].n, 5);
    EXPECT_EQ(copy.items[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(copy.counts, src.counts);
    EXPECT_EQ(MavTools::DeepCopy(src.items).size(), 2u);
}
