// The remote-configuration record: defaults, set by name through the field list, listing.
#include <gtest/gtest.h>

#include "framework/config/tez_db.h"
#include "support/World.h"

using colony::test::World;
using db::tez_db;

namespace {

// The fields of tez_db are static, so the tests share one record instead of building their own.
// Each test counts on the defaults being in place when it starts, and writes straight to that
// shared state.
struct TezDb : World {};

TEST_F(TezDb, StartsFromItsDefaults) {
    EXPECT_EQ(tez_db::fieldList().size(), 95u);
    // Stops the test on a wrong size, since the next two lines index up to 23, the last of the 24
    // entries.
    ASSERT_EQ(tez_db::ad_video_ratios.size(), 24u);
    EXPECT_EQ(tez_db::ad_video_ratios[22], 100);
    EXPECT_EQ(tez_db::ad_video_ratios[23], 0);
    // Round brackets mean count and value here: 51 entries of 100 each. The braces used for
    // jump_single_switchs below mean a list with the single entry 0.
    EXPECT_EQ(tez_db::ad_interstitial_ratios, std::vector<int32_t>(51, 100));
    EXPECT_EQ(tez_db::ad_video_cds, std::vector<int32_t>(21, 0));
    EXPECT_TRUE(tez_db::ad_interstitial_switchs.empty());
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(tez_db::activity_list, (std::vector<int32_t>{8, 7, 1, 2, 3, 4, 6}));
    EXPECT_EQ(tez_db::alert_orders_main, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(tez_db::custom_auto_pop_int_info, (std::vector<int32_t>{0, 10, 10}));
    EXPECT_EQ(tez_db::jump_single_switchs, std::vector<int32_t>{0});
    EXPECT_FLOAT_EQ(tez_db::ad_inst_cd, 0.5f);
    EXPECT_EQ(tez_db::ad_banner_refresh_cd, 10);
    EXPECT_EQ(tez_db::class_unlock_dialog_ratio, 100);
    EXPECT_EQ(tez_db::b_custom_use_cloud_storage, 1);
    EXPECT_FALSE(tez_db::isSupportUserCloudStorage) << "cloud saving stays off until the channel says so";
    EXPECT_TRUE(tez_db::isPayEnabled);
    EXPECT_EQ(tez_db::url_notice, "");
}

// setByName reports whether the value was taken, and the typed fields are then read directly to
// show that the value arrived.
TEST_F(TezDb, FieldsAreSetByNameInEveryKind) {
    EXPECT_TRUE(tez_db::setByName("b_advanced_setting", 1));
    EXPECT_TRUE(tez_db::setByName("ad_inst_cd", 2.25));
    EXPECT_TRUE(tez_db::setByName("s_kefu_text", "客服: 123"));
    EXPECT_TRUE(tez_db::setByName("isSupportUserCloudStorage", true));
    EXPECT_TRUE(tez_db::setByName("ad_banner_switchs", engine::Json::array({1, 0, 1})));
    EXPECT_EQ(tez_db::b_advanced_setting, 1);
    EXPECT_FLOAT_EQ(tez_db::ad_inst_cd, 2.25f);
    EXPECT_EQ(tez_db::s_kefu_text, "客服: 123");
    EXPECT_TRUE(tez_db::isSupportUserCloudStorage);
    EXPECT_EQ(tez_db::ad_banner_switchs, (std::vector<int32_t>{1, 0, 1}));

    EXPECT_FALSE(tez_db::setByName("no_such_field", 1)) << "unknown names are ignored";
    EXPECT_TRUE(tez_db::get("no_such_field").is_null());

    // A value of another type leaves the field as it was.
    EXPECT_FALSE(tez_db::setByName("b_advanced_setting", "2"));
    // A number does not stand in for a flag, and one bad element refuses the whole list, so
    // ad_video_cds keeps its 21 zeros instead of becoming a list that starts with 1.
    EXPECT_FALSE(tez_db::setByName("isShareEnabled", 1));
    EXPECT_FALSE(tez_db::setByName("ad_video_cds", engine::Json::array({1, "x"})));
    tez_db::setByName("ad_banner_refresh_cd", nullptr);
    // Still the 1 set at the top of this test, not the default and not the refused "2".
    EXPECT_EQ(tez_db::b_advanced_setting, 1);
    EXPECT_FALSE(tez_db::isShareEnabled);
    EXPECT_EQ(tez_db::ad_video_cds, std::vector<int32_t>(21, 0));
    EXPECT_EQ(tez_db::ad_banner_refresh_cd, 10);
}

// The value is written to the static field itself, so finding it in the listing shows that toJson
// reads the live fields.
TEST_F(TezDb, ListsItsFieldsWithTypesAndValues) {
    tez_db::b_banner_in_guide = 2;
    auto all = tez_db::toJson();
    EXPECT_EQ(all.size(), 95u);
    EXPECT_EQ(all["b_banner_in_guide"], 2);
    EXPECT_EQ(tez_db::get("ad_video_ratios").size(), 24u);
    // Pins the start of the listing order: whatever field is put in front of this one changes the
    // result.
    const auto& first = *tez_db::fieldList().begin();
    EXPECT_EQ(first.name, "ad_interstitial_switchs");
    EXPECT_EQ(first.typeName, "int[]");
    EXPECT_EQ(tez_db::fieldList().find("ad_inst_cd")->typeName, "float");
    EXPECT_EQ(tez_db::fieldList().find("isThirdExit")->typeName, "bool");
    EXPECT_EQ(tez_db::fieldList().find("ageLevelInfo")->typeName, "string");
}

// Changes a list and a flag directly, without setByName, so reset has to restore the fields
// whichever way they were changed.
TEST_F(TezDb, ResetRestoresTheDefaults) {
    tez_db::ad_video_ratios.clear();
    tez_db::isSupportUserCloudStorage = true;
    tez_db::reset();
    EXPECT_EQ(tez_db::ad_video_ratios.size(), 24u);
    EXPECT_FALSE(tez_db::isSupportUserCloudStorage);
}

}  // namespace
