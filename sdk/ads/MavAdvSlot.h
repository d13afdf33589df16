#pragma once
// A slot of the remote advertisement list, the level the game names by advId (and by
// each of its sub ids). Its show step keeps the slot's minimum time between two requests
// and draws one of its schemes by weight.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvDelegate.h"
#include "sdk/ads/MavAdvScheme.h"
#include "sdk/core/MavJson.h"

class MavAdvSlot : public std::enable_shared_from_this<MavAdvSlot> {
public:
    static inline const std::string TAG = "trimAd/MavAdvSlot";

    // Set-up from the slot's entry of "advSlots"; warnings for every fault.
    static std::shared_ptr<MavAdvSlot> create(const std::string& slotId, const MavJson& entry,
                                              const MavAdvScheme::TemplateLookup& lookup);

    // The request's top handle.
    std::shared_ptr<MavAdvAD> createAdvAD(std::shared_ptr<MavAdvItem> advItem);
    // The show step.
    void openAdv(MavAdvDelegate& d);

    std::string slotId;
    MavJson slotData;
    bool initSuccess = false;
    std::vector<std::shared_ptr<MavAdvScheme>> schemes;
    std::vector<std::string> subAids;
    int rcd = 0;
    // Unix milliseconds of the last request that passed the cool-down; 0 = none.
    int64_t lastRequestTime = 0;

private:
    MavAdvSlot() = default;
    bool setUp(const MavJson& entry, const MavAdvScheme::TemplateLookup& lookup);
};
