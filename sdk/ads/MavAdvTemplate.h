#pragma once
// A template of the remote advertisement list: a module's advertisement objects by
// argument, each with a weight and a load type, a condition expression and when the
// reward is given. Its show step tests the condition and tries the objects one by one in
// weighted draws, striking each that fails, until one plays or none is left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvDelegate.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvObjectBase.h"
#include "sdk/ads/MavAdvWalk.h"
#include "sdk/core/MavJson.h"

class MavAdvTemplate : public std::enable_shared_from_this<MavAdvTemplate> {
public:
    static inline const std::string TAG = "trimAd/MavAdvTemplate";

    // (moduleName, arg, loadType) -> the object, or null.
    using ObjectFactory =
        std::function<std::shared_ptr<MavAdvObjectBase>(const std::string& moduleName, const std::string& arg, int loadType)>;

    // Set-up from the template's entry of "templates"; warnings for every fault.
    static std::shared_ptr<MavAdvTemplate> create(const std::string& templateId, const MavJson& entry,
                                                  const ObjectFactory& factory);

    std::shared_ptr<MavAdvAD> createAdvAD(std::shared_ptr<MavAdvItem> advItem);
    // The show step.
    void openAdv(MavAdvDelegate& d);

    std::string templateId;
    MavJson templateData;
    bool initSuccess = false;
    std::string moduleName;
    MavAdvEnum::RewardType rewardType = MavAdvEnum::RewardType::show;
    std::vector<std::string> args;
    std::vector<std::shared_ptr<MavAdvObjectBase>> advObjectArray;
    std::vector<int> argWeights;
    std::vector<int> loadTypes;
    std::string exp;
    int rcd = 0;

private:
    MavAdvTemplate() = default;
    bool setUp(const MavJson& entry, const ObjectFactory& factory);
    std::string source() const { return "Template:" + templateId; }
    using ObjectWalk = MavAdvWalk<MavAdvObjectBase>;
    // Asks the walk for the next object; openObject is one draw, the taken object opened.
    void searchObject(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<ObjectWalk>& walk);
    void openObject(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<ObjectWalk>& walk);
};
