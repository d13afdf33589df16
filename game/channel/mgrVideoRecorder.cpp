/*
 * Starts and stops the channel's screen recorder and counts the seconds of one recording at a
 * time. A start, a stop by the player and the time limit all turn on isStartRecording, and the
 * ways to stop meet in endRecording. awake has to run first: it starts the tick loop and loads the
 * player's switch, which is off until then.
 */
#include "game/channel/mgrVideoRecorder.h"

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkStruct.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("mgrVideoRecorder", [] { mgrVideoRecorder::reset(); });
}

void mgrVideoRecorder::awake() {
    // A loop left by an earlier component is kept, since two loops would count every second twice.
    Inst = this;
    // For the life of the run: no owner.
    if (!stepLoop_ || !stepLoop_->running()) stepLoop_ = Timer::callLoop(STEP_INTERVAL, [] { onSecondStep(); });

    auto saved = FileRecord::getData(RECORD_VIDEO_KEY);
    if (!saved || saved->empty()) {
        _userOpenVideoRecord = true;
        FileRecord::setData(RECORD_VIDEO_KEY, "1");
    } else {
        // Saved text other than "1" counts as off.
        _userOpenVideoRecord = *saved == "1";
    }
}

void mgrVideoRecorder::onDestroy() {
    // A newer component may already have taken over Inst; destroying the older one must not clear
    // it.
    if (Inst == this) Inst = nullptr;
}

bool mgrVideoRecorder::isSupportRecord() { return db::tez_db::isSupportRecordShare && _userOpenVideoRecord; }

bool mgrVideoRecorder::isTezOpenVideoRecord() { return db::tez_db::isSupportRecordShare; }

void mgrVideoRecorder::startRecordGameVideo() {
    if (!isSupportRecord() || isStartRecording) return;
    isStartRecording = true;
    lastRecordVideoTime = 0;
    mgrSdk::recordGameVideo(RecordVideoAction::Start, RECORD_DURATION_TIME);
    recordStatus = RECORD_STATUS::RECORDING;
}

void mgrVideoRecorder::stopRecordGameVideo() {
    if (!isSupportRecord() || !isStartRecording) return;
    endRecording();
}

void mgrVideoRecorder::endRecording() {
    isStartRecording = false;
    mgrSdk::recordGameVideo(RecordVideoAction::Stop, RECORD_DURATION_TIME);
    recordStatus = RECORD_STATUS::RECORD_FINISH;
}

void mgrVideoRecorder::setUserOpenVideoRecord(bool isOpen) {
    // Calls endRecording directly, so the stop is sent even if the channel's permission has gone
    // meanwhile.
    if (!isOpen && isStartRecording) {
        engine::Log::info("mgrVideoRecorder: recording switched off, the running recording stops");
        endRecording();
    }
    _userOpenVideoRecord = isOpen;
    FileRecord::setData(RECORD_VIDEO_KEY, isOpen ? "1" : "0");
}

int32_t mgrVideoRecorder::getShareVideoMinRecordTime(int32_t shareMode) {
    return shareMode != 0 ? minStageRecordTime : minRecordTime;
}

bool mgrVideoRecorder::canShareVideoRecord(int32_t shareMode) {
    // After 12 counted seconds, mode 0 may share (5 needed) but mode 1 may not (15 needed).
    return isSupportRecord() && lastRecordVideoTime >= getShareVideoMinRecordTime(shareMode);
}

void mgrVideoRecorder::onSecondStep() {
    if (!isStartRecording) return;
    ++lastRecordVideoTime;
    // The 60th tick ends the recording. The event tells listeners of a stop they did not ask for;
    // stopRecordGameVideo sends none.
    if (lastRecordVideoTime < maxRecordTime) return;
    endRecording();
    MavEventDispatcher::DispatchEvent(BASE_MSG::VIDEO_RECORDER_ACTION_CHANGED);
}

void mgrVideoRecorder::reset() {
    if (stepLoop_) stepLoop_->stop();
    stepLoop_.reset();
    Inst = nullptr;
    recordStatus = RECORD_STATUS::PRE_RECORD;
    isStartRecording = false;
    lastRecordVideoTime = 0;
    _userOpenVideoRecord = false;
}
