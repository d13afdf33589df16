#pragma once
// A loaded native advertisement handed to the game's own panels.
#include "game/channel/AdvUserData.h"
#include "game/channel/SdkStructResults.h"

struct NativeAdvLoadedData {
    SdkStruct::NativeData nativeData;
    AdvUserData userData;
};
