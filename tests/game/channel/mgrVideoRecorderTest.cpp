// The screen recorder: the player's switch in the save record, start and stop commands,
// the one-second count with its automatic stop, and the share length bounds.
#include <optional>
#include <string>

#include "ChannelWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/mgrVideoRecorder.h"
#include "platform/engine/GameObject.h"

namespace colony::test {
namespace {

using engine::Json;
using R = mgrVideoRecorder;
using Status = mgrVideoRecorder::RECORD_STATUS;

// Recorder state lives in statics of `mgrVideoRecorder`, the player's switch in the save record
// and the channel's permission in `tez_db`. SetUp therefore needs a record before a recorder is
// added, and grants the permission so that tests can take it away.
class mgrVideoRecorderTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        initRecord();
        db::tez_db::isSupportRecordShare = true;
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIDEO_RECORDER_ACTION_CHANGED, [this] { ++changed; });
    }
    // Adding the component makes it read the switch from the save record, so the record has to be
    // prepared before this call. The first test calls it once per case to have the switch read
    // again.
    void addRecorder() {
        auto* go = engine::GameObject::create("Main");
        go->setPersistent(true);
        go->addComponent<mgrVideoRecorder>();
    }
    // Returns every action sent since the test began, not just the new ones, so expected lists
    // grow from check to check. Each command must also carry a duration of 120, although the
    // automatic stop comes at 60.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& s : backend->sent("/c/recorderGameVideo")) {
            EXPECT_EQ(s["data"]["durationTime"], 120);
            out.push_back(s["data"]["action"].get<std::string>());
        }
        return out;
    }
    int changed = 0;
};

TEST_F(mgrVideoRecorderTest, TheSwitchIsReadFromTheSaveRecordAndOnWhenMissing) {
    struct Case {
        std::optional<std::string> saved;
        bool on;
        std::string after;
    };
    // Only "0" means off. A missing or empty entry counts as on and is written back as "1", so the
    // record is explicit afterwards.
    const Case cases[] = {{std::nullopt, true, "1"}, {"", true, "1"}, {"1", true, "1"}, {"0", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.value_or("<missing>"));
        if (c.saved)
            FileRecord::setData(R::RECORD_VIDEO_KEY, *c.saved);
        else
            FileRecord::record->erase(R::RECORD_VIDEO_KEY);
        addRecorder();
        EXPECT_EQ(R::getUserOpenVideoRecord(), c.on);
        EXPECT_EQ(FileRecord::getData(R::RECORD_VIDEO_KEY), c.after);
        EXPECT_EQ(R::isSupportRecord(), c.on);
    }
    db::tez_db::isSupportRecordShare = false;
    EXPECT_FALSE(R::isSupportRecord());
    EXPECT_FALSE(R::isTezOpenVideoRecord());
    // The last case left the switch off, which alone would explain the false result above. With
    // the switch on again, the missing permission is the only reason left.
    R::setUserOpenVideoRecord(true);
    EXPECT_EQ(FileRecord::getData(R::RECORD_VIDEO_KEY), "1");
    EXPECT_FALSE(R::isSupportRecord()) << "the channel's permission is needed too";
}

TEST_F(mgrVideoRecorderTest, ARecordingStopsItselfAtSixtyCountedSeconds) {
    addRecorder();
    R::startRecordGameVideo();
    // A start during a recording is ignored: no second command is sent.
    R::startRecordGameVideo();
    EXPECT_EQ(actions(), std::vector<std::string>{"start"});
    EXPECT_EQ(R::recordStatus, Status::RECORDING);
    EXPECT_TRUE(R::isStartRecording);

    // The half second keeps the checks away from the edge of a count: 59.5 s gives 59 whole
    // seconds, and one more second gives the sixtieth, which triggers the stop.
    seconds(59.5f);
    EXPECT_EQ(R::lastRecordVideoTime, 59);
    EXPECT_EQ(actions(), std::vector<std::string>{"start"});
    seconds(1);
    EXPECT_EQ(R::lastRecordVideoTime, 60);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(R::recordStatus, Status::RECORD_FINISH);
    EXPECT_FALSE(R::isStartRecording);
    EXPECT_EQ(changed, 0) << "queued for the next pump";
    MavEventDispatcher::Update();
    EXPECT_EQ(changed, 1);
    // The count and the event must both rest after the stop, so five more seconds leave 60 and one
    // change.
    seconds(5);
    MavEventDispatcher::Update();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(R::lastRecordVideoTime, 60) << "the length stays until the next start";
    R::startRecordGameVideo();
    EXPECT_EQ(R::lastRecordVideoTime, 0);
}

TEST_F(mgrVideoRecorderTest, TheAutomaticStopEndsARecordingTheChannelNoLongerSupports) {
    addRecorder();
    R::startRecordGameVideo();
    db::tez_db::isSupportRecordShare = false;
    // This stop is dropped without a command; otherwise the list below would hold two stops. The
    // automatic one does not ask for support, so a recording cannot run on after the permission is
    // gone.
    R::stopRecordGameVideo();
    EXPECT_TRUE(R::isStartRecording) << "the player's stop needs support";
    seconds(60.5f);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(R::isStartRecording);
    seconds(3);
    MavEventDispatcher::Update();
    EXPECT_EQ(changed, 1);
}

TEST_F(mgrVideoRecorderTest, SwitchingOffWhileRecordingStopsTheRecording) {
    addRecorder();
    R::startRecordGameVideo();
    // Only whole seconds count, so 7.5 s is kept as a length of 7.
    seconds(7.5f);
    R::setUserOpenVideoRecord(false);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(R::recordStatus, Status::RECORD_FINISH);
    EXPECT_FALSE(R::isStartRecording);
    EXPECT_EQ(R::lastRecordVideoTime, 7);
    EXPECT_EQ(FileRecord::getData(R::RECORD_VIDEO_KEY), "0");
    // With the switch off this start does nothing, so the next switch-off has no recording to stop
    // and the total stays at two commands.
    R::startRecordGameVideo();
    R::setUserOpenVideoRecord(false);
    EXPECT_EQ(actions().size(), 2u) << "no recording while switched off";
}

TEST_F(mgrVideoRecorderTest, ShareBoundsByMode) {
    addRecorder();
    struct Case {
        int32_t seconds;
        int32_t mode;
        bool can;
    };
    // The lower bound is inclusive: 15 s passes in modes 1 and 2, 14 s does not. Mode 0 needs only
    // 5 s.
    const Case cases[] = {{14, 1, false}, {15, 1, true}, {15, 2, true}, {4, 0, false}, {5, 0, true}, {60, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + "s mode " + std::to_string(c.mode));
        R::lastRecordVideoTime = c.seconds;
        EXPECT_EQ(R::canShareVideoRecord(c.mode), c.can);
    }
    EXPECT_EQ(R::getShareVideoMinRecordTime(0), 5);
    EXPECT_EQ(R::getShareVideoMinRecordTime(3), 15);
    // 30 s is above both minimums, so the refusal below can come only from the missing support.
    R::lastRecordVideoTime = 30;
    db::tez_db::isSupportRecordShare = false;
    EXPECT_FALSE(R::canShareVideoRecord(0)) << "unsupported recordings are not shared";
}

}  // namespace
}  // namespace colony::test
