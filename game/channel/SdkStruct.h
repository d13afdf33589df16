#pragma once
// The records of the SDK command protocol: command records (SdkStruct::C_...), result
// records (SdkStruct::R_...) and the small records and constants beside them.
#include <optional>
#include <string>

#include "game/channel/SdkRecordJson.h"
#include "game/channel/SdkStructCommands.h"
#include "game/channel/SdkStructResults.h"

// The payload of "SDK_GET_SHORTCUT_STATE_SUC".
struct ShortcutState {
    bool bHasPrompt = false;
};

// Recorder action names.
struct RecordVideoAction {
    static constexpr const char* Start = "start";
    static constexpr const char* Pause = "pause";
    static constexpr const char* Resume = "resume";
    static constexpr const char* Stop = "stop";
};

// Known channels, as the lower-cased channel application name (mgrSdk::h5_channel).
struct H5_CHANNEL {
    static constexpr const char* WEIXIN = "weixin";
    static constexpr const char* TOUTIAO = "toutiao";
    static constexpr const char* DOUYIN = "douyin";
    static constexpr const char* BAIDU = "baidu";
    static constexpr const char* C_4399 = "4399minigame";
    static constexpr const char* VIVO = "vivo";
    static constexpr const char* OPPO = "oppoqg";
    static constexpr const char* DEMO = "mavsdkdemo";
};
