/*
 * Checks gift-code redemption from the game's command to the answer it gets back, with a local
 * test server playing the service. The fixture points the service address at that server and waits
 * for the channel info before a test body runs. redeem() then sends one command and hands back the
 * data of the reply it caused, so a test sets the server's reply first and compares the answer,
 * the query or the request count afterwards.
 */
#include "sdk/core/MavModuleCDK.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "sdk/core/MavConfig.h"

using colony::test::SdkCoreFixture;

namespace {

class GiftCodes : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        useConfig({{"s_sdk_cdk_url", server->url("/commoncdk/usecdk")}});
        startSdk();
        send("/c/setVersion", nullptr);
        waitFor("/c/channelInfoResult");
    }
    MavJson redeem(const MavJson& data = {{"userId", "u 1"}, {"cdkStr", "ABC&1"}, {"channelId", "game-side"}}) {
        // Replies pile up during a test, so the count before sending is also the index of the new
        // one. Null data comes back if none arrives.
        size_t before = replies("/c/useCdkey").size();
        send("/c/useCdkey", data);
        pumpUntil([&] { return replies("/c/useCdkey").size() > before; });
        auto all = replies("/c/useCdkey");
        return all.size() > before ? all[before]["data"] : MavJson();
    }
};

TEST_F(GiftCodes, SuccessMapsTheServicesListWithCountsUnchanged) {
    // The list sits in quotes that are not escaped, so this body is not valid JSON as a whole, yet
    // the answer must carry a real array.
    server->reply("/commoncdk/usecdk", 200, R"({"code":"0","message":"[{"goodsid":"1","count":"10"},{"goodsid":"2","count":"0"}]"})");
    MavJson answer = redeem();
    EXPECT_EQ(answer, MavJson::parse(R"({"code":1,"message":"兑换成功","data":[{"goodsid":"1","count":"10"},{"goodsid":"2","count":"0"}]})"));
    ASSERT_EQ(server->requestCount(), 1u);
    auto q = server->requests()[0].query;
    // The game's own channelId "game-side" is replaced by ch7, and "ABC&1" arriving whole shows
    // that the & was escaped.
    EXPECT_EQ(q, (std::vector<std::pair<std::string, std::string>>{
                     {"userId", "u 1"}, {"cdkStr", "ABC&1"}, {"appId", "app1"}, {"channelId", "ch7"}, {"platform", "h5"}}));
}

TEST_F(GiftCodes, FailuresAnswerCodeZeroWithAReason) {
    struct Case {
        int status;
        const char* body;
        const char* message;
    };
    const Case cases[] = {{200, R"({"code":"-1","message":"已使用"})", "已使用"},
                          {200, R"({"code":"-1"})", "result is null"},
                          {200, "<html>busy</html>", "网络请求失败"},
                          {500, "oops", "HTTP/1.1 500 Internal Server Error"}};
    for (const Case& c : cases) {
        server->reply("/commoncdk/usecdk", c.status, c.body);
        MavJson answer = redeem();
        EXPECT_EQ(answer, (MavJson{{"code", 0}, {"message", c.message}})) << c.body;
    }
}

TEST_F(GiftCodes, MissingSettingsOrInputAnswerAtOnceWithoutARequest) {
    // cdkStr and channelId are missing here.
    EXPECT_EQ(redeem({{"userId", "u"}}), (MavJson{{"code", 0}, {"message", "配置错误，请检查配置"}}));
    MavConfig::Instance().mergeJsonData()["s_sdk_cdk_app_id"] = "";
    EXPECT_EQ(redeem(), (MavJson{{"code", 0}, {"message", "配置错误，请检查配置"}}));
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(GiftCodes, TheDefaultAddressIsTheGiftCodeHost) {
    MavConfig::Instance().mergeJsonData().erase("s_sdk_cdk_url");
    EXPECT_EQ(MavModuleCDK::serviceUrl(), "");
    net::Settings::current().hosts[MavSettings::CDK_HOST] = server->base();
    EXPECT_EQ(MavModuleCDK::serviceUrl(), server->base() + "/commoncdk/usecdk");
    // An unquoted and empty list is still a success.
    server->reply("/commoncdk/usecdk", 200, R"({"code":"0","message":[]})");
    EXPECT_EQ(redeem()["code"], 1);
}

}  // namespace
