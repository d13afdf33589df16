#include "game/channel/mgrVideoRecorder.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("mgrVideoRecorder", [] { mgrVideoRecorder::reset(); });
}
