/*
 * Compares a formatter for .NET-style placeholders, with an index and optional alignment and
 * format, against a table of texts, then checks malformed placeholders. Only the malformed cases
 * use the World fixture, because they read its log.
 */
#include <gtest/gtest.h>

#include "framework/core/Format.h"
#include "support/World.h"

namespace {

using colony::test::World;

TEST(FormatTest, CompositeTexts) {
    // Each row pairs the produced text with the wanted one. 2.25 is exact in binary, so under 0.0
    // it is a true tie and goes to the even digit, 2.2, while 2.26 gives 2.3.
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format::format("{0:00}:{1:00}:{2:00}", 1, 2, 5), "01:02:05"},
        {Format::format("{0:00}", 100), "100"},
        {Format::format("{0:00}", -5), "-05"},
        {Format::format("{0}{1:00}:{2:00}", "", 0, 59), "00:59"},
        {Format::format("{0}/{1}", 3, 10), "3/10"},
        {Format::format("速度+{0}%", 15), "速度+15%"},
        {Format::format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {Format::format("{{{0}}}", 7), "{7}"},
        {Format::format("{0}", 1.5f), "1.5"},
        {Format::format("{0}", 0.1f), "0.1"},
        {Format::format("{0}", 2.0), "2"},
        {Format::format("{0}", true), "True"},
        {Format::format("{0}", nullptr), ""},
        {Format::format("{0:0.0}", 2.25), "2.2"},
        {Format::format("{0:0.0}", 2.26), "2.3"},
        {Format::format("{0:0.##}", 2.5), "2.5"},
        {Format::format("{0:#,##0}", 1234567), "1,234,567"},
        {Format::format("{0:F2}", 3.14159), "3.14"},
        {Format::format("{0:N0}", 1234567.0), "1,234,567"},
        {Format::format("{0:D3}", 7), "007"},
        {Format::format("{0:X}", 255), "FF"},
        {Format::format("{0:0%}", 0.25), "25%"},
        {Format::format("[{0,5}]", 42), "[   42]"},
        {Format::format("[{0,-4}]", "ab"), "[ab  ]"},
        {Format::format("{0}", int64_t{-9000000000}), "-9000000000"},
        {Format::format("{0:0000}", 2026), "2026"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(World, BadPlaceholdersAreKeptAndLogged) {
    // Index 1 has no argument, so its placeholder stays as text while {0} is still filled. Each of
    // the three calls logs one line.
    EXPECT_EQ(Format::format("{1} and {0}", "x"), "{1} and x");
    EXPECT_EQ(Format::format("{a}", 1), "{a}");
    EXPECT_EQ(Format::format("open {0", 1), "open {0");
    EXPECT_EQ(log->count("Format:"), 3);
}

}  // namespace
