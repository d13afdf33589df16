/*
 * Pins down the texts and numbers that the advertisement enums and the record list hand out. Names
 * are compared as whole lists in order, so a renamed, added or moved value fails here. Cool-downs
 * are read before and after a configuration is set. The record test stops the clock to compare
 * stamps exactly, then fills the list past its limit.
 */
#include <gtest/gtest.h>

#include "platform/engine/WallClock.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvRecord.h"
#include "sdk/core/MavConfig.h"
#include "support/World.h"

using colony::test::World;
using AT = MavAdvEnum::AdvType;

namespace {

using MavAdvEnumTest = World;

TEST_F(MavAdvEnumTest, NamesAsCounterKeysAndStatisticsWriteThem) {
    std::vector<std::string> types, statis, counts, dates;
    for (AT t : MavAdvEnum::allAdvTypes()) types.push_back(MavAdvEnum::name(t));
    for (auto c : MavAdvEnum::allCountExps()) counts.push_back(MavAdvEnum::name(c));
    for (auto d : MavAdvEnum::allDateExps()) dates.push_back(MavAdvEnum::name(d));
    // Reached by casting 0 to 11, so the expected list also fixes the numbers of the enum: 0 is
    // totalAdvRequest and 11 is hide.
    for (int i = 0; i <= 11; ++i) statis.push_back(MavAdvEnum::name(static_cast<MavAdvEnum::StatisType>(i)));
    EXPECT_EQ(types, (std::vector<std::string>{"all", "splash", "inter", "video", "intervideo", "banner", "custom",
                                               "embed", "url", "paster", "icon", "grid", "share"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"rc", "sc", "cc", "fc", "mcc"}));
    EXPECT_EQ(dates, (std::vector<std::string>{"t", "d", "w", "m", "y"}));
    EXPECT_EQ(statis, (std::vector<std::string>{"totalAdvRequest", "branchAdvRequest", "success", "failed", "clicked",
                                                "playStart", "playCompletion", "loadAdvRequest", "loadAdvSuccess",
                                                "loadAdvFailed", "close", "hide"}));
    EXPECT_EQ(MavAdvEnum::name(MavAdvEnum::CdExp::ecd), "ecd");
    // A number outside the enum gives an empty name.
    EXPECT_EQ(MavAdvEnum::name(static_cast<AT>(40)), "");

    // Statistics use their own words for inter, embed and intervideo, while video and banner keep
    // their counter names.
    EXPECT_EQ(MavAdvEnum::statisAdvType(AT::inter), "interstitial");
    EXPECT_EQ(MavAdvEnum::statisAdvType(AT::embed), "embedded");
    EXPECT_EQ(MavAdvEnum::statisAdvType(AT::intervideo), "fullscreen");
    EXPECT_EQ(MavAdvEnum::statisAdvType(AT::video), "video");
    EXPECT_EQ(MavAdvEnum::statisAdvType(AT::banner), "banner");
}

TEST_F(MavAdvEnumTest, LaunchCoolDownsComeFromTheConfigurationPerType) {
    EXPECT_EQ(MavAdvEnum::getLaunchCd(AT::video), 0);
    MavConfig::SetLocalJsonData({{"i_sdk_adv_inter_launch_cd", 1}, {"i_sdk_adv_video_launch_cd", 2},
                                 {"i_sdk_adv_banner_launch_cd", 3}, {"i_sdk_adv_embed_launch_cd", 4},
                                 {"i_sdk_adv_url_launch_cd", 5}, {"i_sdk_adv_paster_launch_cd", 6},
                                 {"i_sdk_adv_splash_launch_cd", 7}});
    // Splash is expected to give 0 although a splash key was set to 7 above; intervideo and all
    // give 0 too.
    const std::vector<std::pair<AT, int>> cases = {{AT::inter, 1}, {AT::video, 2},  {AT::banner, 3},
                                                   {AT::embed, 4}, {AT::url, 5},    {AT::paster, 6},
                                                   {AT::splash, 0}, {AT::intervideo, 0}, {AT::all, 0}};
    for (auto [type, cd] : cases) EXPECT_EQ(MavAdvEnum::getLaunchCd(type), cd) << MavAdvEnum::name(type);
}

using MavAdvRecordTest = World;

TEST_F(MavAdvRecordTest, KeepsTheLastThousandStampedLines) {
    engine::WallClock::setFollowFrames(false);
    MavAdvRecord::UpdateAdvRecord("hello");
    ASSERT_EQ(MavAdvRecord::GetAdvRecord().size(), 1u);
    EXPECT_EQ(MavAdvRecord::GetAdvRecord()[0], "【2026/03/02-10:00:00】\r:\r\nhello");
    // With "hello" this makes 1001 lines, one over the limit. The oldest is dropped, which leaves
    // "1" at the front.
    for (int i = 1; i <= 1000; ++i) MavAdvRecord::UpdateAdvRecord(std::to_string(i));
    EXPECT_EQ(MavAdvRecord::GetAdvRecord().size(), 1000u);
    EXPECT_EQ(MavAdvRecord::GetAdvRecord().front(), "【2026/03/02-10:00:00】\r:\r\n1");
    // Every line ends in a line break, the last one included.
    EXPECT_EQ(MavAdvRecord::GetRecordFormat({"a", "b"}), "a\nb\n");
}

}  // namespace
