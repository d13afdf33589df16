/*
 * Checks how MavUserDevice makes, stores and restores the device uuid, and how it caches the open
 * id of a registered source. The uuid lives in storage as a small JSON record; restart drops the
 * single instance so that the next call has to read that record again. A fake source counts its
 * calls, which shows whether an open id came from the cache. The last test guards the independence
 * of uuid creation from the engine's seeded random generator.
 */
#include "sdk/core/MavUserDevice.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTools.h"
#include "MavServiceFixture.h"
#include "support/World.h"

using colony::test::World;

namespace {

// A generated uuid with the channel suffix "_ch7".
bool isDeviceUuid(const std::string& s) {
    // A uuid of 36 characters and the 4 of "_ch7" make 40. The length is tested first because
    // substr throws when its start lies beyond the end of a shorter string.
    return s.size() == 40 && s.substr(36) == "_ch7" && colony::test::isUuidShape(s.substr(0, 36));
}

std::string storedRecord() { return MavStorageManager::getStorage(MavUserDevice::STORAGE_KEY, ""); }

class MavUserDeviceTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        // The blanks around the game name are intended: gameName must return it trimmed.
        MavConfig::SetLocalJsonData(MavJson({{"s_sdk_tez_channel_id", "ch7"}, {"s_game_name", " 蚁国 "}}));
    }
    // A new process: the single instances are made again from storage.
    static void restart() { MavUserDevice::resetInstance(); }
};

// Each success carries the running call number, so a second request to the source would give
// "open-2" and could not pass for the cached "open-1".
class FakeOpenIdSource : public MavUserDevice::Delegate {
public:
    int calls = 0;
    bool succeed = true;
    void getOpenId(MavUserDevice::Callback success, MavUserDevice::Callback fail) override {
        ++calls;
        if (succeed) success("open-" + std::to_string(calls));
        else fail("no login");
    }
};

}  // namespace

TEST_F(MavUserDeviceTest, UuidHasChannelSuffixAndIsStored) {
    std::string uuid = MavUserDevice::uuid();
    EXPECT_TRUE(isDeviceUuid(uuid)) << uuid;
    EXPECT_EQ(storedRecord(), MavJson({{"uuid", uuid}}).dump());
    EXPECT_EQ(MavUserDevice::gameName(), "蚁国");
}

TEST_F(MavUserDeviceTest, UuidSurvivesRestartAndChannelChange) {
    std::string uuid = MavUserDevice::uuid();
    restart();
    // The suffix is fixed when the uuid is made. A later channel change must not alter it, or the
    // device would count as a new one.
    MavConfig::SetLocalJsonData(MavJson({{"s_sdk_tez_channel_id", "other"}}));
    EXPECT_EQ(MavUserDevice::uuid(), uuid);
}

TEST_F(MavUserDeviceTest, DamagedRecordIsReplaced) {
    // The records are, in order: no JSON, no uuid, a uuid that is not text, one that is blank
    // after trimming, and JSON that is not an object. Each must lead to a new uuid that is also
    // written back.
    for (const char* damaged : {"not json", "{}", R"({"uuid": 5})", R"({"uuid": "   "})", "[1]"}) {
        SCOPED_TRACE(damaged);
        MavStorageManager::setStorage(MavUserDevice::STORAGE_KEY, damaged);
        restart();
        std::string uuid = MavUserDevice::uuid();
        EXPECT_TRUE(isDeviceUuid(uuid)) << uuid;
        EXPECT_EQ(storedRecord(), MavJson({{"uuid", uuid}}).dump());
    }
    // A stored text that is not blank is kept, only trimmed; it need not have the shape of a
    // generated uuid.
    MavStorageManager::setStorage(MavUserDevice::STORAGE_KEY, R"({"uuid": "  kept_x  "})");
    restart();
    EXPECT_EQ(MavUserDevice::uuid(), "kept_x");
}

TEST_F(MavUserDeviceTest, OpenIdIsCachedPerSource) {
    std::string failure;
    // Without a registered source the request fails through the callback.
    MavUserDevice::getOpenId([](const std::string&) { FAIL(); }, [&](const std::string& e) { failure = e; });
    EXPECT_EQ(failure, "MavUserDevice unsupport");

    FakeOpenIdSource first, second;
    MavUserDevice::registerDelegate(&first);
    std::string got;
    MavUserDevice::getOpenId([&](const std::string& id) { got = id; }, nullptr);
    MavUserDevice::getOpenId([&](const std::string& id) { got = id; }, nullptr);
    EXPECT_EQ(got, "open-1");
    EXPECT_EQ(first.calls, 1);

    MavUserDevice::registerDelegate(&first);  // same source keeps the cache
    MavUserDevice::getOpenId([&](const std::string& id) { got = id; }, nullptr);
    EXPECT_EQ(first.calls, 1);

    // This source fails on purpose: had the cached "open-1" survived the change, the success
    // callback would run and fail the test.
    second.succeed = false;
    MavUserDevice::registerDelegate(&second);  // a different source clears it
    MavUserDevice::getOpenId([](const std::string&) { FAIL(); }, [&](const std::string& e) { failure = e; });
    EXPECT_EQ(failure, "no login");
    EXPECT_EQ(second.calls, 1);
}

TEST_F(MavUserDeviceTest, MakingTheUuidLeavesTheSeededDrawsOfTheRunAsTheyAre) {
    engine::Random::seed(99);
    // A braced list is evaluated from left to right, so these are the first three draws after the
    // seed, in order.
    const float expected[] = {engine::Random::value(), engine::Random::value(), engine::Random::value()};
    engine::Random::seed(99);
    const std::string uuid = MavUserDevice::uuid();
    ASSERT_TRUE(isDeviceUuid(uuid)) << uuid;
    for (float e : expected) EXPECT_EQ(engine::Random::value(), e);

    // And seeding the run's generator does not make the same uuid again.
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) {
        engine::Random::seed(99);
        made.push_back(MavTools::generateUUID());
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[1], made[2]);
}
