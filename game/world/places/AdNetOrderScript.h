#pragma once
// An order of required steps and rewards placed with a map template; the HUD's order card
// (CustomAdNetOrderInfo) shows it. No code of the game creates an order; showInEffect plays
// the arrival effect for 3 s.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Component.h"

struct AdNetOrderStepInfo {
    int32_t stepNo = 0;
    int32_t currCount = 0;
    int32_t maxCount = 0;
};

// Step number -> step, in the order the entries were added (the order card shows them in
// that order).
class AdNetOrderStepMap {
public:
    using Entry = std::pair<int32_t, AdNetOrderStepInfo>;
    // Replaces the step of that number in place, or appends it.
    void set(int32_t stepNo, const AdNetOrderStepInfo& info) {
        if (AdNetOrderStepInfo* s = find(stepNo)) {
            *s = info;
            return;
        }
        entries_.emplace_back(stepNo, info);
    }
    AdNetOrderStepInfo* find(int32_t stepNo) {
        for (auto& [no, info] : entries_)
            if (no == stepNo) return &info;
        return nullptr;
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

struct AdNetOrderGenDataInfo {
    AdNetOrderStepMap needStepToCountDict;
    int64_t rewardMoney = 0;
    int32_t rewardDiamond = 0;
};

class AdNetOrderScript : public engine::Component {
public:
    static constexpr float IN_EFFECT_DUR = 3.0f;

    const std::optional<AdNetOrderGenDataInfo>& getOrderInfo() const { return orderDataInfo; }
    // The step map when the order exists and has steps, else null.
    const AdNetOrderStepMap* getNeedItemInfo() const {
        if (!orderDataInfo || orderDataInfo->needStepToCountDict.empty()) return nullptr;
        return &orderDataInfo->needStepToCountDict;
    }
    // One more of that step (when the order has it), then "MSG_AD_NET_ORDER_CHANGED" at
    // the next pump.
    void addGotStepCount(int32_t step) {
        if (orderDataInfo)
            if (AdNetOrderStepInfo* s = orderDataInfo->needStepToCountDict.find(step)) ++s->currCount;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_AD_NET_ORDER_CHANGED);
    }

    // The arrival effect: shown and restarted, hidden 3 s later.
    void showInEffect();
    void regenItem() {}

    std::optional<AdNetOrderGenDataInfo> orderDataInfo;
    engine::Ref<engine::GameObject> inEffObject;
    Timer::Ptr inEffCloseTimer;

    const engine::FieldList* templateFields() const override;
};
