// Hostile shapes of outside text fed to every input of the SDK that reads it: requests of
// the game, the remote configuration and the remote slot list in it, the gift-code reply,
// page answers, values kept in SDK storage. Each input must take every shape without a
// throw or a sanitizer report and end in a sane state; the shapes beyond the limits are
// refused by the one limited reader with a log line.
#include "sdk/core/MavOutsideJson.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "SdkCoreFixture.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavJSBridge.h"
#include "sdk/core/MavModuleCDK.h"
#include "sdk/core/MavModuleDemo.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkHandler.h"
#include "sdk/core/MavStatisStorage.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavUserDevice.h"

namespace colony::test {

namespace {

struct Shape {
    const char* name;
    std::string text;   // a JSON value (or what passes for one)
    bool refused;       // beyond the limits of outside text
    bool malformed;     // not JSON at all
};

std::string repeated(const std::string& item, int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out + "]";
}

std::vector<Shape> shapes() {
    return {
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), true, false},
        {"nested 200 deep, within the limit", std::string(200, '[') + std::string(200, ']'), false, false},
        {"huge numbers",
         R"({"code":1.7e308,"weight":-1.7e308,"rcd":123456789012345678901234567890,"exp_value":18446744073709551616,)"
         R"("state":-9223372036854775809,"tiny":4e-320})",
         false, false},
        {"numbers beyond the float range", R"({"code":1e999,"weight":-1e999})", false, true},
        {"invalid UTF-8", "{\"msg\":\"\xff\xfe\xc3\x28\",\"key\":\"\xed\xa0\x80\"}", false, true},
        {"wrong types",
         R"({"cmd":7,"data":"x","code":[1],"msg":{"a":1},"message":true,"key":[],"values":"v","uuid":5,)"
         R"("result":1,"templates":[],"advSlots":"x","schemes":{},"tids":7,"callbackId":{},"type":[],"res":9})",
         false, false},
        {"repeated keys", R"({"code":1,"code":"0","key":"a","key":["b"],"message":"x","message":[1],"uuid":"u","uuid":2})",
         false, false},
        {"a list of 100,000 entries", repeated(R"("x")", 100000), false, false},
    };
}

// Envelopes that put a shape where each input looks for its values.
std::string inObject(const std::vector<std::string>& keys, const std::string& value) {
    std::string out = "{";
    for (size_t i = 0; i < keys.size(); ++i) out += (i ? ",\"" : "\"") + keys[i] + "\":" + value;
    return out + "}";
}

class MavOutsideJsonTest : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        server->reply("/h5/getdata/", 200, "{}", "application/json");
        useConfig({{"s_common_close_tez", nullptr}});
        startSdk();
        ASSERT_TRUE(pumpUntil([] { return MavTez::Instance().trimedTez(); }));
        send("/c/setVersion", nullptr);
        ASSERT_TRUE(pumpUntil([this] { return indexOf("/c/channelInfoResult") >= 0; }));
        MavJSBridge::startWork();
    }

    // The remote-configuration service answers `text` to a new request.
    void tezAnswers(const std::string& text) {
        server->reply("/h5/getdata/", 200, text, "application/json");
        MavTez::resetInstance();
        MavTez::startWork();
        EXPECT_TRUE(pumpUntil([] { return MavTez::Instance().trimedTez(); }));
    }

public:
    // The inputs, each fed the shape as its whole text and in its own envelopes.
    enum class Input { requests, remoteConfiguration, giftCodeReply, pageAnswers, storedValues };
    static constexpr const char* kInputNames[] = {"requests", "remoteConfiguration", "giftCodeReply", "pageAnswers",
                                                  "storedValues"};

protected:
    void feed(Input input, const Shape& s) {
        const std::string& v = s.text;
        switch (input) {
        case Input::requests: return requests(v);
        case Input::remoteConfiguration: return remoteConfiguration(v);
        case Input::giftCodeReply: return giftCodeReply(v);
        case Input::pageAnswers: return pageAnswers(v);
        case Input::storedValues: return storedValues(v);
        }
    }

    void requests(const std::string& v) {
        for (const std::string& request :
             {v, R"({"cmd":"/c/openAdv","data":)" + v + "}", R"({"cmd":"/c/useCdkey","data":)" + v + "}"})
            EXPECT_NO_THROW(MavSdkMiddleware::request(request));
        frames(3);  // the replies lined up meanwhile go out
    }

    // The remote configuration's answer, and the slot list inside it as a text.
    void remoteConfiguration(const std::string& v) {
        tezAnswers(v);
        tezAnswers(MavJson{{"o_sdk_adv_show_list", v}, {"t_x", v}, {"i_y", v}}.dump(-1, ' ', false,
                                                                                  MavJson::error_handler_t::replace));
        int callbacks = 0;
        MavAdvManager::openAdv("s1", MavJson::object(), [&](MavAdvItem&) { ++callbacks; });
        EXPECT_EQ(callbacks, 1) << "a request over the rebuilt list ends at once";
    }

    void giftCodeReply(const std::string& v) {
        for (const std::string& body : {v, inObject({"code", "message"}, v), R"({"code":"0","message":)" + v + "}"}) {
            int answers = 0;
            EXPECT_NO_THROW(MavModuleCDK::readServiceBody(body, [&](const std::optional<MavError>&, const MavJson&) {
                ++answers;
            }));
            EXPECT_EQ(answers, 1);
        }
    }

    // Answers of a hosting page: to the callback registry and to the web adapter.
    void pageAnswers(const std::string& v) {
        int pageCalls = 0;
        std::string key = MavJSBridge::registerCallback(std::function<void(std::string)>([&](std::string) { ++pageCalls; }), true);
        for (const std::string& answer : {v, R"({"key":")" + key + R"(","values":)" + v + "}",
                                          R"({"key":")" + key + R"(","values":[)" + v + "]}"})
            EXPECT_NO_THROW(MavJSBridge::Instance->recieveFromJS(answer));
        EXPECT_LE(pageCalls, 1);
        EXPECT_NO_THROW(MavSDK::Wasm::MavSdkHandler::Instance().InitCallback(v));
        EXPECT_NO_THROW(MavSDK::Wasm::MavSdkHandler::Instance().InitCallback(inObject({"callbackId", "type", "res"}, v)));
        EXPECT_NO_THROW(MavSDK::Wasm::MavSdkHandler::Instance().ReadFileCallback(v));
    }

    // Values kept in SDK storage, read again as the SDK starts.
    void storedValues(const std::string& v) {
        MavStorageManager::setStorage(MavUserDevice::STORAGE_KEY, inObject({"uuid"}, v));
        MavUserDevice::resetInstance();
        EXPECT_FALSE(MavUserDevice::uuid().empty()) << "an unreadable stored id is made anew";
        MavStorageManager::setStorage(MavStatisStorage::storageKey, v);
        MavStatisStorage::resetInstance();
        EXPECT_LE(MavStatisStorage::Instance().cacheNum(), MavStatisStorage::kMaxRecords);
        const std::string counters = MavAdvExpManager::Instance().recordKey;
        MavStorageManager::setStorage(counters, inObject({"dtidt.rc", "exp_value"}, v));
        MavAdvExpManager::resetInstance();
        EXPECT_NO_THROW(MavAdvExpManager::Instance().getStoreValue("dtidt.rc"));
        MavStorageManager::setStorage(MavModuleDemo::SHORTCUT_KEY, inObject({"result"}, v));
        EXPECT_NO_THROW(MavSdkMiddleware::request(R"({"cmd":"/c/getShortcutState","data":{}})"));

        frames(3);  // the replies lined up meanwhile go out
    }
};

TEST_F(MavOutsideJsonTest, TheReaderRefusesWhatIsBeyondTheLimitsAndDiscardsWhatIsMalformed) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        std::string refused;
        MavJson j = MavOutsideJson::read(s.text, "shape", &refused);
        EXPECT_EQ(!refused.empty(), s.refused);
        EXPECT_EQ(j.is_discarded(), s.refused || s.malformed);
        if (!j.is_discarded()) {
            EXPECT_NO_THROW(j.dump());
        }
    }
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "shape: JSON refused, nesting deeper than the limit of 256"));
    // Repeated keys: the last one stands.
    MavJson j = MavOutsideJson::read(R"({"code":1,"code":"0"})", "shape");
    EXPECT_EQ(j["code"], "0");
    EXPECT_EQ(j.size(), 1u);
}

// One test per shape and input, so that each stays short under the sanitizers.
class MavOutsideShape : public MavOutsideJsonTest, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

TEST_P(MavOutsideShape, TheInputTakesIt) {
    const Shape s = shapes().at(std::get<0>(GetParam()));
    SCOPED_TRACE(s.name);
    size_t refusals = log->count("nesting deeper than the limit");
    feed(static_cast<Input>(std::get<1>(GetParam())), s);
    if (s.refused) {
        EXPECT_GT(log->count("nesting deeper than the limit"), refusals) << "refused by the limited reader";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MavOutsideShape,
                         ::testing::Combine(::testing::Range<size_t>(0, shapes().size()), ::testing::Range(0, static_cast<int>(std::size(MavOutsideJsonTest::kInputNames)))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             std::string name;
                             for (char c : std::string(shapes().at(std::get<0>(info.param)).name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name + "_" + MavOutsideJsonTest::kInputNames[std::get<1>(info.param)];
                         });

}  // namespace
}  // namespace colony::test
