#pragma once
// The developer flags component: the switches that gameplay reads (extra carry capacity,
// extra speed, the hub test buttons), the cloud-save counters the channel manager keeps,
// and the back key (Escape) as the exit request, checked once per frame. The flags live
// for the process: they are not saved and start false/0 at every launch.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/StaticReset.h"

class mgrDebug : public engine::Component {
public:
    // Lets the hub test buttons show; nothing sets it.
    static inline bool bUnlockAllStage = false;
    // While set, the main ant moves 6 faster.
    static inline bool bSpeedPlayer = false;
    // Failed and successful cloud-save writes.
    static inline int32_t saveCloudStorageFaildCount = 0;
    static inline int32_t saveCloudStorageSuccessCount = 0;
    // The last cloud-load comparison "l={0}c={1}" (local age, cloud age).
    static inline std::string cloundInfoStr;
    // Added to the main ant's carry limit.
    static inline int32_t appendPlayerCarryCount = 0;

    // Escape pressed in this frame asks the channel manager to exit.
    void awake() override { (void)kResetRegistered; }
    void update() override;

    static void resetStatics() {
        bUnlockAllStage = false;
        bSpeedPlayer = false;
        saveCloudStorageFaildCount = 0;
        saveCloudStorageSuccessCount = 0;
        cloundInfoStr.clear();
        appendPlayerCarryCount = 0;
    }

private:
    static inline const bool kResetRegistered = engine::StaticReset::add("mgrDebug", &mgrDebug::resetStatics);
};
