/*
 * Exercises the SDK configuration from loading to reading. RequestConfig runs as a routine on a
 * component: it takes the configuration from the hosting web page or from a scrambled file on the
 * resource server, hands it to a receiver and then calls a completion callback. When neither gives
 * a usable answer, the local configuration stays in force. The fixture counts both callbacks,
 * since a load must complete once on each path. The getter tests show how remote values from
 * MavTez lie over the local ones and which of them are refused.
 */
#include "sdk/core/MavConfig.h"

#include <gtest/gtest.h>

#include "MavServiceFixture.h"
#include "sdk/core/MavBridge.h"
#include "sdk/core/MavModuleRegistry.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"

using colony::test::MavServiceFixture;

namespace {

// Runs before any test. A module list is accepted when its names are registered, so without this
// line the lists with MavModuleDemo and MavModuleCDK would be refused.
const bool modulesRegistered = MavModuleRegistry::addName("MavModuleDemo") && MavModuleRegistry::addName("MavModuleCDK");

// Picked for the getters' edge cases: a fraction, a number and a boolean kept as text, padding
// around a name, and a number too large for 32 bits.
const MavJson kLocal = MavJson::parse(R"({
    "s_sdk_module_list": "MavModuleDemo",
    "i_sdk_pay_mode": 0, "i_sdk_share_mode": 2.9, "i_text": "1", "s_sdk_channel_name": "  demo  ",
    "n_num": 3, "s_common_close_tez": true, "s_text_bool": "true", "i_big": 5000000000,
    "s_sdk_tez_addr": "http://127.0.0.1:1/h5/getdata/"
})");

// Stands in for the hosting web page: returns whatever the test put in answer. The bridge keeps a
// pointer to it, so a test has to unset it before the object goes away.
class FakePage : public MavSDK::Wasm::MavIBridge {
public:
    std::string answer;
    int calls = 0;
    std::string GetOutConfig() override {
        ++calls;
        return answer;
    }
};

// A component to host the loading routine.
class RoutineHost : public engine::Component {};

class MavConfigTest : public MavServiceFixture {
protected:
    void SetUp() override {
        MavServiceFixture::SetUp();
        setLocalConfig(kLocal);
    }

    // Runs RequestConfig with SetLocalJsonData as its receiver; counts its calls.
    void startLoading() {
        auto* go = engine::GameObject::create("loader");
        auto* c = go->addComponent<RoutineHost>();
        c->startRoutine(MavConfig::RequestConfig(
            [this](MavJson data) {
                ++actions;
                // The copy is taken before data is moved into MavConfig, so a test can still
                // compare what the receiver was given.
                received = data;
                MavConfig::SetLocalJsonData(std::move(data));
            },
            [this] { ++afters; }));
    }
    // Pumps until the routine ended, then a while longer to catch a second completion.
    void finishLoading() {
        // This assertion leaves finishLoading alone, not the calling test, which is why the tests
        // check afters again.
        ASSERT_TRUE(pumpUntil([&] { return afters > 0; }));
        settle();
    }
    // The folder on the server is the MD5 of the build info text, so each build reads a file of
    // its own.
    std::string remotePath(const std::string& buildInfo) {
        return "/h5_games_res/sdkres/" + MavTools::MD5(buildInfo) + "/cConfig.json";
    }
    // Builds a body the loader can read: JSON to Base64, then scrambled with the same build info
    // and hash that remotePath uses.
    std::string remoteBody(const std::string& jsonText, const std::string& buildInfo) {
        return MavConfig::scrambleRemoteConfig(MavTools::Base64Encode(jsonText), buildInfo, MavTools::MD5(buildInfo));
    }

    int actions = 0;
    int afters = 0;
    MavJson received;
};

}  // namespace

TEST_F(MavConfigTest, GetterRules) {
    EXPECT_EQ(MavConfig::getIntValue("i_sdk_share_mode", 7), 2);  // a fraction is cut
    EXPECT_EQ(MavConfig::getIntValue("i_text", 7), 7);             // text is not a number
    // 5000000000 is beyond the 32-bit maximum of 2147483647, so the default is returned rather
    // than a cut-off number; the long getter below reads it whole.
    EXPECT_EQ(MavConfig::getIntValue("i_big", 7), 7);
    EXPECT_EQ(MavConfig::getLongValue("i_big", 7), 5000000000LL);
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_channel_name"), "demo");
    // A number is not converted to text, so without a default the result is empty.
    EXPECT_EQ(MavConfig::getStringValue("n_num"), std::nullopt);
    EXPECT_EQ(MavConfig::getStringValue("missing", "d"), "d");
    EXPECT_TRUE(MavConfig::getBoolValue("s_common_close_tez", false));
    EXPECT_FALSE(MavConfig::getBoolValue("s_text_bool", false));
    EXPECT_TRUE(MavConfig::GetJsonData("missing").is_null());
    EXPECT_EQ(MavConfig::GetJsonData("n_num"), 3);
    EXPECT_TRUE(log->contains("MavConfig Init"));
}

TEST_F(MavConfigTest, RemoteValuesOverrideLocal) {
    EXPECT_EQ(MavConfig::getIntValue("i_sdk_pay_mode", 5), 0);
    // Remote values are text and the key's prefix decides their type: i_ gives a number, t_ parses
    // JSON. A text that does not fit, such as x1 under i_bad, gives null and a warning.
    MavTez::Instance().setServiceJsonData(
        MavJson::parse(R"({"i_sdk_pay_mode": "1", "t_obj": "{\"k\": 2}", "n_num": "4", "i_bad": "x1"})"));
    EXPECT_EQ(MavConfig::getIntValue("i_sdk_pay_mode", 5), 1);
    EXPECT_EQ(MavConfig::GetJsonData("t_obj"), MavJson({{"k", 2}}));
    EXPECT_EQ(MavConfig::getStringValue("n_num"), "4");  // n_ stays text
    EXPECT_TRUE(MavConfig::GetJsonData("i_bad").is_null());
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "conversion fail: key:i_bad"));
    // The build's configuration itself is untouched.
    EXPECT_EQ(MavTools::getIntValue(MavConfig::Instance().localJsonData(), "i_sdk_pay_mode", 5), 0);
}

TEST_F(MavConfigTest, RemoteValuesMayNotRedirectServicesOrModules) {
    // Refused are addresses that are not web addresses, a module list with one unregistered name,
    // and a game id with dots and slashes. The https address passes, which shows that the check
    // goes by value and not by key.
    MavTez::Instance().setServiceJsonData(MavJson::parse(R"json({
        "s_sdk_tez_addr": "file:///etc/passwd",
        "s_sdk_vastrel_url": "https://stats.example/upload",
        "s_sdk_cdk_url": "javascript:alert(1)",
        "s_sdk_module_list": "MavModuleDemo,EvilModule",
        "s_sdk_vastrel_game_id": "../../x"
    })json"));
    // A refused value falls back to the local one. Where there is none, as for s_sdk_cdk_url, the
    // result is empty.
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_tez_addr"), "http://127.0.0.1:1/h5/getdata/");
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_vastrel_url"), "https://stats.example/upload");
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_cdk_url"), std::nullopt);
    // The local list has the same text, so it is the warning checked below that proves the remote
    // list was refused.
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleDemo");
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_vastrel_game_id"), std::nullopt);
    for (const char* key : {"s_sdk_tez_addr", "s_sdk_cdk_url", "s_sdk_module_list", "s_sdk_vastrel_game_id"})
        EXPECT_TRUE(log->contains(engine::LogLevel::Warning, std::string("remote value refused: key:") + key)) << key;

    MavTez::Instance().setServiceJsonData(
        MavJson::parse(R"({"s_sdk_module_list": "MavModuleCDK,MavModuleDemo", "s_sdk_vastrel_game_id": "g-1_A"})"));
    // Registered names are accepted in any order, and a game id may hold letters, digits, a hyphen
    // and an underscore.
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleCDK,MavModuleDemo");
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_vastrel_game_id"), "g-1_A");
}

TEST_F(MavConfigTest, NoBuildInfoUsesLocalConfigAndCompletesAtOnce) {
    startLoading();
    // No frame has been pumped yet, so the count shows that the routine ended within its start
    // call.
    EXPECT_EQ(afters, 1);  // inside the start call
    settle();
    EXPECT_EQ(afters, 1);
    // The receiver is not called here: the local configuration is already in place.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "找不到mav_build_info文件."));
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleDemo");
}

TEST_F(MavConfigTest, RemoteFileReplacesConfiguration) {
    // Text outside ASCII shows that path and scrambling work on the same bytes as the loader.
    const std::string info = "build 42 中文";
    setBuildInfo(info);
    server->reply(remotePath(info), 200, remoteBody(R"({"s_sdk_module_list":"MavModuleCDK","i_x":9})", info));
    startLoading();
    finishLoading();
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(actions, 1);
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->requests()[0].method, "GET");
    EXPECT_TRUE(server->requests()[0].query.empty());
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleCDK");
    EXPECT_EQ(MavConfig::getIntValue("i_x", 0), 9);
    // The local file has 0 for this key; getting the default -1 proves that the key is gone.
    EXPECT_EQ(MavConfig::getIntValue("i_sdk_pay_mode", -1), -1);  // replaced whole, not merged
    EXPECT_TRUE(log->contains("request remote config success"));
}

TEST_F(MavConfigTest, RemoteFileFailuresFallBackToLocal) {
    struct Case {
        const char* name;
        int status;
        std::function<std::string(const std::string&)> body;
        // True where a reply arrived with status 200 but could not be used, false where the
        // request itself failed.
        bool parseError;
    };
    const std::string info = "build 7";
    const Case cases[] = {
        {"404", 404, [](const std::string&) { return std::string("missing"); }, false},
        {"garbage", 200, [](const std::string&) { return std::string("\x01garbage\xff"); }, true},
        {"not an object", 200, [&](const std::string& i) { return remoteBody("[1,2]", i); }, true},
        {"bad json", 200, [&](const std::string& i) { return remoteBody("{\"a\":", i); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        actions = afters = 0;
        // Emptied so that the module list read at the end of the pass must come from the fallback
        // and not from an earlier pass.
        MavConfig::SetLocalJsonData(MavJson::object());
        setBuildInfo(info);
        server->reply(remotePath(info), c.status, c.body(info));
        startLoading();
        finishLoading();
        EXPECT_EQ(afters, 1);
        EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleDemo");  // the local configuration
        EXPECT_EQ(log->contains(engine::LogLevel::Error, "远端Config解析失败"), c.parseError);
        // After an unusable reply the receiver is called once; after a 404 it is not called at
        // all.
        EXPECT_EQ(actions, c.parseError ? 1 : 0);
    }
}

TEST_F(MavConfigTest, RemoteFileModuleListNamesOnlyCompiledModules) {
    const std::string info = "build 8";
    setBuildInfo(info);
    // Neither value is acceptable: the module is not registered and ftp is not a web address.
    // Unlike an accepted key, each is then read from the local configuration.
    server->reply(remotePath(info), 200,
                  remoteBody(R"({"s_sdk_module_list":"Plugin.dll","s_sdk_tez_addr":"ftp://x/"})", info));
    startLoading();
    finishLoading();
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleDemo");  // local value kept
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_tez_addr"), "http://127.0.0.1:1/h5/getdata/");
    EXPECT_TRUE(log->contains("remote value refused: key:s_sdk_module_list"));
}

TEST_F(MavConfigTest, UnreachableResourceHostCompletesOnce) {
    // Nothing listens on this port, so the connection fails without any HTTP status.
    net::Settings::current().hosts[MavSettings::RESOURCE_HOST] =
        "http://127.0.0.1:" + std::to_string(colony::test::LoopbackServer::unusedPort());
    setBuildInfo("build 9");
    startLoading();
    finishLoading();
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleDemo");
}

TEST_F(MavConfigTest, WebPageAnswerIsUsedWithoutRequest) {
    FakePage page;
    MavSDK::Wasm::MavBridge::setInstance(&page);
    setBuildInfo("build 1");
    page.answer = R"({"s_sdk_module_list":"MavModuleCDK"})";
    startLoading();
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(MavConfig::getStringValue("s_sdk_module_list"), "MavModuleCDK");
    EXPECT_TRUE(log->contains("jsConfig:{\"s_sdk_module_list\""));

    page.answer = "not json";
    startLoading();
    // The counters run on over both loads, so 2 means one completion for each.
    EXPECT_EQ(afters, 2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "jsConfig解析失败"));
    // Text that does not parse makes the loader hand the local configuration to the receiver.
    EXPECT_EQ(received, kLocal);
    settle();
    EXPECT_EQ(server->requestCount(), 0u);
    // The page is a local object, so the bridge must let go of it here. The checks above use
    // EXPECT, so a failed one still reaches this line.
    MavSDK::Wasm::MavBridge::setInstance(nullptr);
}

TEST_F(MavConfigTest, EditorLoadsNothing) {
    engine::Application::setPlatform(engine::RuntimePlatform::Editor);
    // With build info present another platform would send a request; in the editor the load
    // completes without one.
    setBuildInfo("build 1");
    startLoading();
    EXPECT_EQ(afters, 1);
    settle();
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST(MavConfigScramble, RoundTripDependsOnlyOnLengths) {
    const std::string text = MavTools::Base64Encode(R"({"a":"中文"})");
    std::string body = MavConfig::scrambleRemoteConfig(text, "info", "0123456789abcdef0123456789abcdef");
    EXPECT_NE(body, text);
    EXPECT_EQ(body.size(), text.size());
    // Both the build info and the hash differ from those used to scramble, but their lengths are
    // the same, 4 and 32, so the text comes back. Below, 11 characters in place of 4 give another
    // text.
    EXPECT_EQ(MavConfig::unscrambleRemoteConfig(body, "INFO", "fedcba9876543210fedcba9876543210"), text);
    EXPECT_NE(MavConfig::unscrambleRemoteConfig(body, "longer info", "0123456789abcdef0123456789abcdef"), text);
}
