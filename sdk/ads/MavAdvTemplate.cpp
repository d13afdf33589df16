/*
 * Builds a template from its JSON entry and plays one of its advertisement objects on request.
 * Set-up fills parallel lists of arguments, objects, weights and load types. A show request copies
 * the objects and weights into a walk of its own, draws one object, opens it and ties its events
 * to the counters. An error from the opened object asks the same walk for another draw, until the
 * walk has none to give and the request fails.
 */
#include "sdk/ads/MavAdvTemplate.h"

#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvLevel.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/ads/MavAdvWalk.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavTools.h"

namespace {
const std::string kNoObject = "该模板 所有广告对象都不可用";
}  // namespace

std::shared_ptr<MavAdvTemplate> MavAdvTemplate::create(const std::string& templateId, const MavJson& entry,
                                                       const ObjectFactory& factory) {
    std::shared_ptr<MavAdvTemplate> t(new MavAdvTemplate());
    t->templateId = templateId;
    // A failed set-up still returns the template, with initSuccess false; openAdv then answers
    // each request with a configuration error.
    t->initSuccess = t->setUp(entry, factory);
    return t;
}

bool MavAdvTemplate::setUp(const MavJson& entry, const ObjectFactory& factory) {
    templateData = entry;
    exp = MavAdvLevel::trimmedString(entry, "exp");
    rcd = MavTools::getParseIntValue(entry, "rcd", 0);
    moduleName = MavAdvLevel::trimmedString(entry, "moduleName");
    const std::string warnHead = "【警告】广告模板【 " + templateId + " 】缺少必配字段";
    if (moduleName.empty()) {
        MavLog::logWarning(TAG, warnHead + "moduleName,或该字段格式非法");
        return false;
    }
    const MavJson* reward = MavTools::GetJsonData(entry, "rewardType");
    // Only the exact string "click" selects the click reward; any other value falls back to show.
    rewardType = reward && reward->is_string() && reward->get_ref<const std::string&>() == "click"
                     ? MavAdvEnum::RewardType::click
                     : MavAdvEnum::RewardType::show;
    const MavJson* argList = MavAdvLevel::array(entry, "args");
    if (!argList) {
        MavLog::logWarning(TAG, warnHead + "args,或该字段格式非法");
        return false;
    }
    const MavJson* weights = MavAdvLevel::array(entry, "argWeightsData");
    const MavJson* loads = MavAdvLevel::array(entry, "loadTypes");
    // Weights and load types are looked up by the position in the configured list, so a skipped
    // argument does not shift the rest: args ["a", 5, "b"] with weights [10, 20, 30] give a 10 and
    // b 30.
    for (size_t i = 0; i < argList->size(); ++i) {
        const MavJson& a = (*argList)[i];
        if (!a.is_string()) continue;
        const std::string& arg = a.get_ref<const std::string&>();
        int weight = MavAdvLevel::intElement(weights, i, 100);
        int loadType = MavAdvLevel::intElement(loads, i, 0);
        auto object = factory ? factory(moduleName, arg, loadType) : nullptr;
        if (!object) {
            MavLog::logWarning(TAG, "【警告】广告模板【 " + templateId + ":" + arg + "】创建广告实例对象错误");
            continue;
        }
        // The four lists grow together, and only once the object exists, so one index means the
        // same object in each; the walk depends on this for objects and weights.
        args.push_back(arg);
        advObjectArray.push_back(std::move(object));
        argWeights.push_back(weight);
        loadTypes.push_back(loadType);
    }
    // Set-up succeeds even when no object could be created; a request then finds nothing to draw
    // and fails with kNoObject.
    return true;
}

std::shared_ptr<MavAdvAD> MavAdvTemplate::createAdvAD(std::shared_ptr<MavAdvItem> advItem) {
    return MavAdvLevel::createAdvAD(shared_from_this(), std::move(advItem));
}

void MavAdvTemplate::openAdv(MavAdvDelegate& d) {
    if (!initSuccess) return MavAdvLevel::fail(d, "该模板【" + templateId + "】未初始化成功，请检查配置", source());
    if (!MavAdvExpManager::calcExp(exp)) return MavAdvLevel::fail(d, "该模板 calcExp false exp:" + exp, source());
    // A new walk for each request means that objects struck in one request are candidates again in
    // the next.
    searchObject(d.shared_from_this(), std::make_shared<ObjectWalk>(advObjectArray, argWeights));
}

void MavAdvTemplate::searchObject(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<ObjectWalk>& walk) {
    // The walk does not store the step, so capturing by reference is enough. Asked from inside a
    // running step, it only notes that another round is wanted, and the outer loop makes the draw.
    walk->next([&] { openObject(d, walk); });
}

void MavAdvTemplate::openObject(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<ObjectWalk>& walk) {
    if (d->destroyed()) return;
    auto object = walk->take();
    if (!object) return MavAdvLevel::fail(*d, kNoObject, source());
    const MavAdvEnum::AdvType type = object->advType();

    auto handle = object->createAdvAD(d->advItem);
    handle->bindSupDele(d);
    auto self = shared_from_this();
    // The error callback keeps the template and the walk alive for a late retry, but does not
    // itself hold the request's delegate.
    std::weak_ptr<MavAdvDelegate> weakD = d;
    handle->onError([self, weakD, type, walk](const std::vector<MavError>& errs) {
        // The failure is counted before the delegate is checked, so it counts even when the
        // request is already gone.
        MavAdvManager::updateExp(self->templateId, type, MavAdvEnum::CountExp::fc);
        auto up = weakD.lock();
        if (!up || up->destroyed()) return;
        up->addError(nullptr, &errs);
        self->searchObject(up, walk);
    });
    const std::string id = templateId;
    handle->onShow([id, type] {
        MavLog::logInfo(TAG, "onShow");
        MavAdvManager::updateExp(id, type, MavAdvEnum::CountExp::sc);
    });
    handle->onClick([id, type] {
        MavLog::logInfo(TAG, "onClick");
        MavAdvManager::updateExp(id, type, MavAdvEnum::CountExp::cc);
    });
    // Held weakly so that the close callback does not keep the delegate alive; once it is gone,
    // the check for an unshown video is skipped.
    std::weak_ptr<MavAdvDelegate> weakObject = handle->dele;
    handle->onClose([id, type, weakObject](bool isUserClose) {
        MavLog::logInfo(TAG, std::string("onClose isUserClose:") + (isUserClose ? "True" : "False"));
        if (isUserClose) MavAdvManager::updateExp(id, type, MavAdvEnum::CountExp::mcc);
        // A video closed before it showed counts as a failure of its template.
        auto object = weakObject.lock();
        if (type == MavAdvEnum::AdvType::video && object && !object->isShowed())
            MavAdvManager::updateExp(id, type, MavAdvEnum::CountExp::fc);
    });
    MavAdvEnum::RewardType reward = rewardType;
    // Only a video with the show reward is changed to CloseNotSkip; a click reward and the other
    // advertisement types keep the template's setting.
    if (reward == MavAdvEnum::RewardType::show && type == MavAdvEnum::AdvType::video)
        reward = MavAdvEnum::RewardType::CloseNotSkip;
    handle->show(reward);
    // Queued after show because the object may fail inside it. If A fails at once and B is opened
    // next, the order is fc for A, then rc for B, then rc for A.
    MavAdvWalkRun::afterWalks([id, type] { MavAdvManager::updateExp(id, type, MavAdvEnum::CountExp::rc); });
}
