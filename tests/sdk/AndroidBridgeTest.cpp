#include "sdk/core/AndroidBridge.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "sdk/core/MavAndroidBridge.h"
#include "sdk/core/MavVorlaBridgeStandIn.h"

using colony::test::World;

namespace {

class PlatformSide : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Echoes the command inside a reply. It is pasted in without quotes, so the reply is valid
        // JSON only when the command is.
        standIn = MavVorlaBridgeStandIn::install([](const std::string& cmd) {
            return std::vector<std::string>{R"({"cmd":"echo","data":)" + cmd + "}"};
        });
        MavSdkMiddleware::setSdkBridge(std::make_shared<AndroidBridge>());
        MavSdkMiddleware::respone([this](const std::string& t) { sink.push_back(t); });
    }
    std::shared_ptr<MavVorlaBridgeStandIn> standIn;
    std::vector<std::string> sink;
};

TEST_F(PlatformSide, ARequestReachesThePlatformUnchangedAndItsReplyArrivesNextFrame) {
    MavSdkMiddleware::initMavsdk();
    EXPECT_TRUE(MavSdkMiddleware::isAllowStartGame) << "set inside the call";
    EXPECT_EQ(standIn->receiverObject, "MavAndroidBridge");
    EXPECT_EQ(standIn->receiverMethod, "android2vorla");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "MavAndroidBridge android inited."));
    // The space, the escaped quotes and the Chinese character would show any re-encoding on the
    // way, as both directions are compared as exact text.
    const std::string cmd = R"({"cmd":"/c/openAdv","data":{"advId":"v 1","userData":"{\"a\":\"中\"}"}})";
    MavSdkMiddleware::request(cmd);
    ASSERT_EQ(standIn->commands, std::vector<std::string>{cmd});
    EXPECT_TRUE(sink.empty()) << "replies come on the next frame";
    frames(1);
    ASSERT_EQ(sink.size(), 1u);
    EXPECT_EQ(sink[0], R"({"cmd":"echo","data":)" + cmd + "}");

    MavSdkMiddleware::initMavsdk();  // a second start keeps the first sink and object
    int bridges = 0;
    for (auto& obj : host->objects())
        if (obj->alive() && obj->name() == "MavAndroidBridge") ++bridges;
    EXPECT_EQ(bridges, 1);
    // The platform is told about the receiver once, and the second start does not register it
    // again.
    EXPECT_EQ(standIn->setReceiverCalls, 1);
}

TEST_F(PlatformSide, TextFilesUnderRdAndByteOperationsNotImplemented) {
    MavSdkMiddleware::initMavsdk();
    // Starts with a value no read returns, so an empty result proves that the callback ran.
    std::string got = "unset";
    MavSdkMiddleware::readFile("record_game943", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "") << "missing reads as empty text, before readFile returns";
    MavSdkMiddleware::writeFile("record_game943", std::string("v1"));
    MavSdkMiddleware::writeFile("record_game943", std::string("v2"));
    // The second write replaces the first instead of adding to it.
    EXPECT_EQ(engine::Files::readText(persistentDir + "/.rd/record_game943"), "v2");
    AndroidBridge bridge;
    bridge.writeFile("sub/side", std::string("s"));
    EXPECT_EQ(engine::Files::readText(persistentDir + "/.rd/sub/side"), "s") << "folders are created";
    bridge.readFile("sub/side", MavSDKBridge::FileTextCallback(nullptr));  // no callback, nothing called
    // From the .rd folder this name would lead one level up, into the persistent directory. The
    // call returns without throwing and no file appears there.
    bridge.writeFile("../escape", std::string("x"));
    EXPECT_FALSE(engine::Files::exists(persistentDir + "/escape"));
    MavSdkMiddleware::deleteFile("record_game943");
    EXPECT_FALSE(engine::Files::exists(persistentDir + "/.rd/record_game943"));

    EXPECT_THROW(MavSdkMiddleware::readFileByteSync("sub"), MavNotImplementedError);
    // The argument's type picks the overload: bytes throw, while the std::string calls above write
    // text.
    EXPECT_THROW(MavSdkMiddleware::writeFile("b", MavBytes{1}), MavNotImplementedError);
    EXPECT_THROW(MavSdkMiddleware::readFile("b", MavSDKBridge::FileBytesCallback([](const std::optional<MavBytes>&) {})),
                 MavNotImplementedError);
    // The throw comes before a file is created.
    EXPECT_FALSE(engine::Files::exists(persistentDir + "/.rd/b"));
}

TEST_F(PlatformSide, WithoutThePlatformClassCommandsAreDropped) {
    // Undoes the class registration made in SetUp, so start-up finds no Java class. It logs an
    // error and carries on.
    engine::JavaClasses::reset();
    MavSdkMiddleware::initMavsdk();
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "JavaClass not found: com.tamrook.common.MavVorlaBridge"));
    EXPECT_NO_THROW(MavSdkMiddleware::request("{}"));
    // A reply would need one frame to arrive; two leave room for it.
    frames(2);
    EXPECT_TRUE(sink.empty());
}

}  // namespace
