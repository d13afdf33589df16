#pragma once
// A scheme of a slot: weighted templates behind a condition expression. Its show step
// tests the condition and tries the templates one by one in weighted draws, striking
// each that fails, until one plays or none is left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvDelegate.h"
#include "sdk/ads/MavAdvTemplate.h"
#include "sdk/ads/MavAdvWalk.h"
#include "sdk/core/MavJson.h"

class MavAdvScheme : public std::enable_shared_from_this<MavAdvScheme> {
public:
    static inline const std::string TAG = "trimAd/MavAdvScheme";

    // template id -> the template, or null.
    using TemplateLookup = std::function<std::shared_ptr<MavAdvTemplate>(const std::string& templateId)>;

    // Set-up from one element of a slot's "schemes"; warnings for every fault.
    static std::shared_ptr<MavAdvScheme> create(const MavJson& entry, const TemplateLookup& lookup);

    std::shared_ptr<MavAdvAD> createAdvAD(std::shared_ptr<MavAdvItem> advItem);
    // The show step.
    void openAdv(MavAdvDelegate& d);

    MavJson schemeData;
    bool initSuccess = false;
    std::vector<std::string> tids;
    std::vector<std::shared_ptr<MavAdvTemplate>> templates;
    std::vector<int> tidWeights;
    std::string exp;
    int weight = 100;

private:
    MavAdvScheme() = default;
    bool setUp(const MavJson& entry, const TemplateLookup& lookup);
    using TemplateWalk = MavAdvWalk<MavAdvTemplate>;
    // Asks the walk for the next template; openTemplate is one draw, the taken template opened.
    void searchTemplate(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<TemplateWalk>& walk);
    void openTemplate(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<TemplateWalk>& walk);
};
