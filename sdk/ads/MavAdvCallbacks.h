#pragma once
// Callback forms shared by the banner, custom and native advertisement families.
#include <functional>

#include "sdk/core/MavError.h"

// An outcome: null for success, else the error.
using MavAdvResultCallback = std::function<void(const MavError* error)>;
// An error given to a handle's owner.
using MavAdvErrorCallback = std::function<void(const MavError& error)>;
using MavAdvCallback = std::function<void()>;

// The errors of the families.
struct MavAdvErrors {
    static MavError loadTimeout() { return MavError(0, "加载超时"); }
    static MavError unknown() { return MavError(0, "未知错误"); }
    static MavError showing() { return MavError(0, "正在播放中"); }
};
