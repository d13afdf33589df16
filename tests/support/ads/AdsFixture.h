#pragma once
// Fixture for the advertisement framework: a fresh world with SDK logging on, an SDK
// configuration with statistics on (game id "g1"), the scripted module, and captures of
// the advertisement statistics rows and of "/sdk/advObjectReportMessage". Header only.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisEnum.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavStatisStorage.h"
#include "support/World.h"
#include "support/ads/ScriptedAdvModule.h"

namespace colony::test {

class AdsFixture : public World {
protected:
    using Row = std::vector<std::string>;

    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        configure(MavJson::object());
        reports = std::make_shared<std::vector<MavJson>>();
        auto sink = reports;
        reportListener = MavEvent::holder([sink](MavEvent& e) {
            if (auto* j = std::any_cast<MavJson>(&e.param())) sink->push_back(*j);
        });
        MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, 1,
                                                              reportListener);
        ScriptedAdvObject::nextSupported = MavAdvEnum::LoadType::both;
        ScriptedAdvObject::allLoadCalls = 0;
        MavStatisManager::Instance();
        MavAdvManager::startWork();
        frames(1);  // past the launch instant: a cool-down of 0 lets objects play
        module = MavModuleBase::create<ScriptedAdvModule>();
    }

    // The SDK configuration: statistics on, game id "g1", then `extra` laid over it.
    static void configure(const MavJson& extra) {
        MavJson config = {{"i_sdk_vastrel_mode", 1}, {"s_sdk_vastrel_game_id", "g1"}};
        for (auto& [k, v] : extra.items()) config[k] = v;
        MavConfig::SetLocalJsonData(config);
    }

    // The advertisement statistics rows so far: the 12 texts after "advInfo" of each.
    static std::vector<Row> advRows() {
        const std::string typeId = "g1-" + MavStatisEnum::GetStringFromStatisReportType(MavStatisReportType::advInfo);
        const auto& sdkPositions = MavStatisEnum::StanceFromStatisReportType(MavStatisReportType::advInfo);
        std::vector<Row> out;
        for (const auto& text : MavStatisStorage::Instance().waiting()) {
            MavJson record = MavJson::parse(text, nullptr, false);
            if (!record.is_object() || record.value("typeid", "") != typeId) continue;
            Row values;
            auto positions = record["updata"].get<Row>();
            for (size_t i = 0; i < positions.size(); ++i)
                if (std::find(sdkPositions.begin(), sdkPositions.end(), static_cast<int>(i)) == sdkPositions.end())
                    values.push_back(positions[i]);
            out.push_back(values);
        }
        return out;
    }
    // Of each row: the statistic name, the failure message and the show count.
    static std::vector<Row> advRowsBrief() {
        std::vector<Row> out;
        for (const auto& r : advRows()) out.push_back({r.at(2), r.at(3), r.at(11)});
        return out;
    }

    // A request for advId whose top delegate records what reaches it.
    struct Request {
        std::shared_ptr<MavAdvItem> item;
        std::shared_ptr<MavAdvAD> top;
        int shows = 0, clicks = 0;
        std::vector<int> rewards;
        std::vector<bool> closes;
        std::vector<std::vector<MavError>> errors;
    };
    std::shared_ptr<Request> request(const std::string& advId, const MavJson& data = MavJson::object()) {
        auto r = std::make_shared<Request>();
        r->item = std::make_shared<MavAdvItem>(advId, data);
        r->top = std::make_shared<MavAdvAD>(MavAdvDelegate::create(r->item));
        Request* raw = r.get();
        r->top->onShow([raw] { ++raw->shows; });
        r->top->onClick([raw] { ++raw->clicks; });
        r->top->onReward([raw](int n) { raw->rewards.push_back(n); });
        r->top->onClose([raw](bool user) { raw->closes.push_back(user); });
        r->top->onError([raw](const std::vector<MavError>& errs) { raw->errors.push_back(errs); });
        return r;
    }
    // Opens the object for the request: its handle bound under the top delegate, shown
    // with the reward type. The object's handle.
    static std::shared_ptr<MavAdvAD> open(MavAdvObjectBase& object, Request& r, MavAdvEnum::RewardType rewardType) {
        auto handle = object.createAdvAD(r.item);
        handle->bindSupDele(r.top->dele);
        handle->show(rewardType);
        return handle;
    }

    std::shared_ptr<ScriptedAdvModule> module;
    std::shared_ptr<std::vector<MavJson>> reports;
    std::shared_ptr<MavEvent::MavEventCallBack> reportListener;
};

}  // namespace colony::test
