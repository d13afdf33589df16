// The real game on a disk that stops taking writes, and one seed played twice in one folder.
#include <filesystem>

#include "ScriptedRun.h"
#include "framework/save/FileRecord.h"
#include "game/startup/GameBoot.h"
#include "platform/engine/Files.h"
#include "platform/net/Http.h"

namespace colony::test {
namespace {

namespace fs = std::filesystem;

class SaveWriteFailure : public ScriptedRun {
protected:
    void TearDown() override {
        engine::Files::setFailingStep(engine::Files::Step::None);
        ScriptedRun::TearDown();
    }
    // A new start of the process on the same folder, seeded as the first.
    void restart() {
        net::Http::shutdown();
        host.reset();
        engine::StaticReset::resetAll();
        engine::WallClock::setFakeDate(2026, 3, 2, 10, 0, 0);
        engine::Random::seed(12345);
        host = std::make_unique<engine::Host>();
        script = ScriptPlayer{};
        timeline = GameTimeline{};
    }
    // Error lines about writes that failed.
    int writeErrors() const {
        int n = 0;
        for (const auto& l : log->lines())
            n += l.level == engine::LogLevel::Error && l.text.find("cannot write") != std::string::npos;
        return n;
    }
};

TEST_F(SaveWriteFailure, ALastWriteThatFailsIsReportedWithItsReasonAndTheAgeTheDiskHolds) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(readRecord("colony.json").dump());
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60));
    seconds(3);  // the record's timer writes it
    const auto written = GameBoot::recordAgeOnDisk();
    ASSERT_TRUE(written);

    // The disk fills up; the game plays on for a minute and changes its record.
    log->clear();
    engine::Files::setFailingStep(engine::Files::Step::Write);
    for (int i = 0; i < 60; ++i) {
        FileRecord::setData("probe", std::to_string(i));
        seconds(1);
    }
    GameBoot::leave(*host);
    const GameBoot::LastWrite last = GameBoot::lastWrite();
    EXPECT_FALSE(last.written);
    EXPECT_NE(last.reason.find("No space left on device"), std::string::npos) << last.reason;
    EXPECT_EQ(last.ageOnDisk, written) << "the disk still holds the record written before";
    EXPECT_GE(last.ageInMemory, *written + 60);
    EXPECT_EQ(writeErrors(), 2) << "the store's and the record's line when their failures start, not one per try";
    for (const auto& e : fs::directory_iterator(persistentDir + "/run/persistent"))
        EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();

    // The disk is back: the next write takes everything, and the exit reports it written.
    engine::Files::setFailingStep(engine::Files::Step::None);
    GameBoot::leave(*host);
    const GameBoot::LastWrite again = GameBoot::lastWrite();
    EXPECT_TRUE(again.written) << again.reason;
    EXPECT_EQ(again.ageOnDisk, again.ageInMemory);
}

TEST_F(SaveWriteFailure, OneSeedAndScriptGiveOneTimelineWhetherTheStoreHoldsADeviceIdOrNot) {
    playScript("first-rooms.txt");
    const auto first = timeline.texts();
    ASSERT_GT(first.size(), 100u);
    restart();
    playScript("first-rooms.txt");  // a fresh save again, in the folder the first run left
    const auto second = timeline.texts();
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace colony::test
