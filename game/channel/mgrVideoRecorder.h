#pragma once
// The screen-recording manager: a component on the entry object, added by the splash
// scene's manager step; all state static. The channel records the screen on
// "/c/recorderGameVideo" (mgrSdk::recordGameVideo); this class keeps where the recording
// stands, counts its whole seconds on a 1 s real-time loop started at creation, stops it
// by itself at maxRecordTime (queuing "VIDEO_RECORDER_ACTION_CHANGED"), tells whether the
// last recording is long enough to share, and keeps the player's switch under
// "RECORD_VIDEO_KEY" ("1" on, "0" off; missing or empty: on, and "1" is written).
//
// Recording is supported while the channel allows record sharing and the player's switch
// is on. Turning the switch off while a recording runs stops that recording first. The
// automatic stop ends a running recording whether or not it is still supported.
#include <cstdint>

#include "framework/core/Timer.h"
#include "platform/engine/Component.h"

class mgrVideoRecorder : public engine::Component {
public:
    enum class RECORD_STATUS : int32_t {
        PRE_RECORD = 1,     // ready to record
        RECORDING = 2,      // a recording runs
        RECORD_FINISH = 3,  // a recording ended and may be shared
    };

    static constexpr const char* RECORD_VIDEO_KEY = "RECORD_VIDEO_KEY";
    // Shortest shareable recording in seconds: normal share, and any other share mode.
    static constexpr int32_t minRecordTime = 5;
    static constexpr int32_t minStageRecordTime = 15;
    // A recording stops by itself at this many counted seconds.
    static constexpr int32_t maxRecordTime = 60;
    // What travels as durationTime of both recorder commands.
    static constexpr int32_t RECORD_DURATION_TIME = 120;
    static constexpr float STEP_INTERVAL = 1.0f;

    static inline mgrVideoRecorder* Inst = nullptr;
    static inline RECORD_STATUS recordStatus = RECORD_STATUS::PRE_RECORD;
    static inline bool isStartRecording = false;
    // Whole seconds counted for the current or last recording.
    static inline int32_t lastRecordVideoTime = 0;

    // Starts the one-second loop (once per run) and reads the player's switch.
    void awake() override;
    void onDestroy() override;

    // Supported and not recording: "start" sent, the count reset, RECORDING.
    static void startRecordGameVideo();
    // Supported and recording: "stop" sent, RECORD_FINISH.
    static void stopRecordGameVideo();
    // The channel allows record sharing and the player's switch is on.
    static bool isSupportRecord();
    // The channel's permission alone.
    static bool isTezOpenVideoRecord();
    static void setUserOpenVideoRecord(bool isOpen);
    static bool getUserOpenVideoRecord() { return _userOpenVideoRecord; }
    // Supported and the last recording lasted at least getShareVideoMinRecordTime(shareMode).
    static bool canShareVideoRecord(int32_t shareMode);
    static int32_t getShareVideoMinRecordTime(int32_t shareMode);

    // One tick of the loop: counts a running recording and stops it at maxRecordTime.
    static void onSecondStep();

    static void reset();

private:
    // Ends a running recording without asking whether recording is supported.
    static void endRecording();

    static inline bool _userOpenVideoRecord = false;
    static inline Timer::Ptr stepLoop_;
};
