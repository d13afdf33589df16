/*
 * Pins the JSON text that passes between the game and the SDK side, and the shortening of long
 * text for the log. Command records are written with toJsonText and compared as whole strings, so
 * a renamed, dropped or moved member fails a test. Result records go the other way and are read
 * with fromJsonText, which looks fields up by name. AdvUserData is both written and read, since it
 * travels inside commands and comes back in results. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "game/channel/AdvUserData.h"
#include "game/channel/SdkStruct.h"

using namespace SdkStruct;

TEST(SdkStructTest, CommandRecordsWriteEveryFieldInWireOrder) {
    C_openShare share;
    share.userData = "none";
    EXPECT_EQ(toJsonText(share), R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":"none"})");

    // The order of the two keys is compared by their position in the text, while the duration is
    // parsed back, so this check does not depend on how the number is printed.
    C_recorderGameVideo rec;
    rec.action = RecordVideoAction::Start;
    rec.durationTime = 120;
    std::string text = toJsonText(rec);
    EXPECT_LT(text.find("\"action\""), text.find("\"durationTime\""));
    EXPECT_EQ(engine::Json::parse(text)["durationTime"].get<double>(), 120.0);

    // An optional that is set to an empty string is written as "", not as null; null is kept for
    // members that were not set.
    C_reportEventToThird ev;
    ev.eventId = "ad_sign_reward";
    ev.attributes = std::map<std::string, std::string>{{"adStatus", "1"}};
    ev.userData = "";
    EXPECT_EQ(toJsonText(ev), R"({"eventId":"ad_sign_reward","attributes":{"adStatus":"1"},"userData":""})");
}

// The data text of every command record as it goes on the wire: every member, in the
// record's order, null where nothing was set. The SDK side reads some of them by position.
TEST(SdkStructTest, EveryCommandRecordsWireText) {
    // Each pair is the produced text and the expected text. Records made with {} show which
    // members are optional (null) and which are plain numbers (0, or 0.0 for the floating-point
    // duration).
    const std::pair<std::string, std::string> cases[] = {
        {toJsonText(C_recorderGameVideo{}), R"({"action":null,"durationTime":0.0})"},
        {toJsonText(C_shareGameVideo{}), R"({"userData":null,"videoTag":null})"},
        {toJsonText(C_installShortcut{}), R"({"userData":null})"},
        {toJsonText(C_openAdv{}), R"({"advId":null,"userData":null,"tag":null,"multitonRewardMsg":null})"},
        {toJsonText(C_closeAdv{}), R"({"advId":null,"userData":null})"},
        {toJsonText(C_closeNativeAdv{}), R"({"advId":null,"closeType":0,"userData":null})"},
        {toJsonText(C_clickNativeAdv{}), R"({"advId":null,"userData":null,"tag":null})"},
        {toJsonText(C_openShare{}), R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":null})"},
        {toJsonText(C_openJumpGame{}), R"({"gameIndex":null,"type":null,"count":0})"},
        {toJsonText(C_jumpOtherGame{}), R"({"gameIndex":null,"type":null,"userData":null})"},
        {toJsonText(C_useCdkey{}), R"({"userId":null,"cdkStr":null,"channelId":null})"},
        {toJsonText(C_vibrate{}), R"({"type":null,"intensity":null,"userData":null})"},
        {toJsonText(C_openPay{}), R"({"payId":null,"userData":null})"},
        {toJsonText(C_SetHeadlineIMRankData{}), R"({"dataType":0,"value":null,"priority":0,"userData":null})"},
        {toJsonText(C_GetHeadlineIMRankData{}),
         R"({"rankType":null,"dataType":0,"relationType":null,"suffix":null,"rankTitle":null,"userData":null})"},
        {toJsonText(C_AddGameToMyFavorite{}), R"({"typeId":0,"content":null,"userData":null})"},
        {toJsonText(C_NavigateLaunchRewardScene{}), R"({"userData":null})"},
        {toJsonText(C_SetUserCloudStorageData{}), R"({"userData":null,"data":null,"immediately":null})"},
        {toJsonText(C_GetUserCloudStorageData{}), R"({"userData":null})"},
        {toJsonText(C_reportEventToThird{}), R"({"eventId":null,"attributes":null,"userData":null})"},
        {toJsonText(C_SetClipboardData{}), R"({"clipboardData":null,"userData":null})"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);

    // With some members set and others not, the unset ones keep their place as null, so the
    // positions of later members do not shift.
    C_GetHeadlineIMRankData rank;
    rank.rankType = "week";
    rank.dataType = 2;
    rank.userData = "u";
    EXPECT_EQ(toJsonText(rank),
              R"({"rankType":"week","dataType":2,"relationType":null,"suffix":null,"rankTitle":null,"userData":"u"})");
}

// Writing has a fixed key order, while parse accepts the keys in another order. A null param comes
// back as an optional without a value, not as an empty string.
TEST(SdkStructTest, AdvUserDataRoundTripsWithItsKeyOrder) {
    AdvUserData u;
    u.advName = "ad_sign_reward";
    u.param = "3";
    EXPECT_EQ(u.toJsonText(), R"({"advName":"ad_sign_reward","param":"3","bClick":false,"actualShowCount":0})");
    AdvUserData back = AdvUserData::parse(R"({"actualShowCount":2,"advName":"x","param":null,"bClick":true})");
    EXPECT_EQ(back.advName, "x");
    EXPECT_FALSE(back.param.has_value());
    EXPECT_TRUE(back.bClick);
    EXPECT_EQ(back.actualShowCount, 2);
}

TEST(SdkStructTest, ResultRecordsReadByFieldName) {
    // {} leaves every field at its default, so every success test fails on it.
    auto empty = fromJsonText<R_shareResult>("{}");
    EXPECT_EQ(empty.code, 0);
    EXPECT_FALSE(empty.msg.has_value());
    EXPECT_FALSE(fromJsonText<R_checkDebugWhiteUserResult>("{}").isWhiteUser);

    // Keys in any order; unknown keys ignored; nested records and integer tables.
    auto jump = fromJsonText<R_openJumpGame>(
        R"({"msg":"m","extra":5,"type":"single","code":1,
            "jumpInfo":[{"index":"7","url":"u","bReceived":true,"rewards":[[2,100],[1,5]]}]})");
    EXPECT_EQ(jump.code, 1);
    // Stops the test here if the list is missing, because the lines below dereference it.
    ASSERT_TRUE(jump.jumpInfo && jump.jumpInfo->size() == 1);
    EXPECT_EQ((*jump.jumpInfo)[0].index, "7");
    // rewards holds rows of integers; row 1 of [[2,100],[1,5]] is {1, 5}.
    EXPECT_EQ((*(*jump.jumpInfo)[0].rewards)[1], (std::vector<int32_t>{1, 5}));

    // A whole number as text still fits an integer field; other text does not.
    EXPECT_EQ(fromJsonText<R_shareResult>(R"({"code":"1"})").code, 1);
    EXPECT_THROW(fromJsonText<R_shareResult>(R"({"code":"abc"})"), std::exception);
    // The leniency for text is limited: a top-level string in place of an object throws, and so
    // does the text "true" for a boolean field.
    EXPECT_THROW(fromJsonText<R_shareResult>(R"("text")"), std::exception);
    EXPECT_THROW(fromJsonText<R_channelInfoResult>(R"({"isAbout":"true"})"), std::exception);
}

// The text has 2047 + 2 * 3 = 2053 bytes. A cut at byte 2048 would keep one byte of the first
// three-byte character, so the cut moves back to 2047 and the "..." starts there. The note gives
// the full length, not the cut one.
TEST(SdkStructTest, LogCutKeepsWholeCharacters) {
    std::string text(2047, 'a');
    text += "中文";  // a three-byte character across the 2 KB mark
    std::string cut = cutForLog(text);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(cut.rfind(std::string(2047, 'a'), 0), 0u);
    EXPECT_EQ(cut.substr(2047, 3), "...");
    EXPECT_NE(cut.find("(2053 bytes)"), std::string::npos);
    EXPECT_EQ(cutForLog("short"), "short");
}
