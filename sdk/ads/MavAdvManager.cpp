/*
 * Turns the remote show list into templates and slots, and carries requests from opening to their
 * end. startWork collects the object classes before it builds the list, because createAdvObject
 * looks them up; a configuration event repeats only the building. A request is refused at once or
 * becomes a PlayingAD stored under its requested id, whose ad then reports reward, close or error.
 * A reward goes to callBack, while close, error and timeout go to finish, which frees the id and
 * calls back if nothing has yet.
 */
#include "sdk/ads/MavAdvManager.h"

#include <cmath>

#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvSettings.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavTimer.h"

namespace {
// Initialising this constant registers the callback. MavAdvManager::reset only lowers the started
// flag and leaves the instance's caches alone.
const bool kReset = engine::StaticReset::add("MavAdvManager", [] {
    MavAdvManager::reset();
    MavAdvSettings::reset();
});

const char* boolText(bool v) { return v ? "True" : "False"; }
}  // namespace

MavAdvManager::MavAdvManager() : initTime(nowMs()) {}

void MavAdvManager::Init() {
    MavLog::logInfo(TAG, "Init");
    tezListener_ = MavEvent::holder([](MavEvent&) { Instance().tezDidChange(); });
    MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_SDK_TEZ_DID_CHANGE,
                                                          MavEvent::PRIORITY_TWO, tezListener_);
}

int64_t MavAdvManager::nowMs() { return std::llround(engine::Time::unscaledTime() * 1000.0); }

void MavAdvManager::startWork() {
    MavLog::logInfo(TAG, "startWork");
    MavAdvManager& self = Instance();
    started_ = true;
    self.creatAdvBase();
    self.tezDidChange();
}

// The comparison is strict. With a cool-down of 5000 and a manager made at 2000, the answer is
// still false at 7000 and turns true at 7001.
bool MavAdvManager::isAllowPlay(MavAdvEnum::AdvType type) {
    return nowMs() - Instance().initTime > MavAdvEnum::getLaunchCd(type);
}

// Adds to two keys per period. For a period named d, template 12 and a count named show, the first
// is dtid12.show. The spelling has to match updateAdvExpKey, or the count goes to a key missing
// from its list.
void MavAdvManager::updateExp(const std::string& templateId, MavAdvEnum::AdvType type, MavAdvEnum::CountExp count) {
    const std::string& countName = MavAdvEnum::name(count);
    const std::string& typeName = MavAdvEnum::name(type);
    for (MavAdvEnum::DateExp date : MavAdvEnum::allDateExps()) {
        const std::string& period = MavAdvEnum::name(date);
        MavAdvExpManager::updateExpValue(period + "tid" + templateId + "." + countName);
        MavAdvExpManager::updateExpValue(period + "atype" + typeName + "." + countName);
    }
}

// ---------------------------------------------------------------- the remote list

void MavAdvManager::creatAdvBase() {
    // A class name that turns up twice keeps the later entry. The full name links a class back to
    // its module instance in createAdvObject.
    advObjectTypeToAdvBaseCache.clear();
    allAdvObjectTypeCache.clear();
    for (const MavAdvClass& cls : MavSdkManager::getAllAdvBaseTypes()) {
        std::shared_ptr<MavAdvBase> base = cls.create ? cls.create() : nullptr;
        if (!base) continue;
        for (const MavAdvObjectClass& objectClass : base->getTypesFromAdvObject()) {
            allAdvObjectTypeCache.insert_or_assign(objectClass.name, objectClass);
            advObjectTypeToAdvBaseCache.insert_or_assign(objectClass.fullName, base);
        }
    }
}

// Each check returns before updateAdv clears anything, so a missing or malformed list leaves the
// previous templates, slots and counter keys in force.
void MavAdvManager::tezDidChange() {
    MavJson list = MavConfig::GetJsonData(SHOW_LIST_KEY);
    if (!list.is_object()) {
        MavLog::logWarning(TAG, "adv show list is null, please check");
        return;
    }
    const MavJson* templates = MavTools::GetJsonData(list, "templates");
    if (!templates || !templates->is_object()) {
        MavLog::logWarning(TAG, "templates is null,please check");
        return;
    }
    const MavJson* advSlots = MavTools::GetJsonData(list, "advSlots");
    if (!advSlots || !advSlots->is_object()) {
        MavLog::logWarning(TAG, "advSlots is null,please check");
        return;
    }
    updateAdv(*templates, *advSlots);
    updateAdvExpKey();
}

// Templates come first because the slots resolve template ids through findTemplate, which reads
// advTemplateCache. Requests in playingADCache are not touched.
void MavAdvManager::updateAdv(const MavJson& templates, const MavJson& advSlots) {
    advTemplateCache.clear();
    advSlotCache.clear();
    auto factory = [this](const std::string& moduleName, const std::string& arg, int loadType) {
        return createAdvObject(moduleName, arg, loadType);
    };
    for (const auto& [id, entry] : templates.items())
        advTemplateCache.insert_or_assign(id, MavAdvTemplate::create(id, entry, factory));
    auto lookup = [this](const std::string& id) { return findTemplate(id); };
    for (const auto& [id, entry] : advSlots.items()) {
        auto slot = MavAdvSlot::create(id, entry, lookup);
        advSlotCache.insert_or_assign(id, slot);
        // Sub ids share the slot object. If a sub id equals another slot's id, whichever is
        // written last wins.
        for (const auto& sub : slot->subAids) advSlotCache.insert_or_assign(sub, slot);
    }
}

std::shared_ptr<MavAdvObjectBase> MavAdvManager::createAdvObject(const std::string& moduleName, const std::string& arg,
                                                                 int loadType) {
    auto cls = allAdvObjectTypeCache.find(moduleName);
    if (cls == allAdvObjectTypeCache.end()) {
        MavLog::logWarning(TAG, "没有该广告模块 " + moduleName);
        return nullptr;
    }
    auto owner = advObjectTypeToAdvBaseCache.find(cls->second.fullName);
    if (owner == advObjectTypeToAdvBaseCache.end() || !owner->second) return nullptr;
    MavAdvBase& base = *owner->second;
    // loadType matters only when the object is first made. A later template naming the same class
    // and argument gets the existing object, whatever load type it asks for.
    if (!base.getAdvObject(cls->second.fullName, arg) && cls->second.create)
        base.bindSubAdvObject(cls->second.create(arg, loadType));
    return base.getAdvObject(cls->second.fullName, arg);
}

std::shared_ptr<MavAdvTemplate> MavAdvManager::findTemplate(const std::string& templateId) const {
    auto it = advTemplateCache.find(templateId);
    return it == advTemplateCache.end() ? nullptr : it->second;
}

// Reads advTemplateCache, so it has to run after updateAdv. With 5 periods, 3 templates and 4
// counts, the second group adds 5 * 3 * 4 = 60 keys.
void MavAdvManager::updateAdvExpKey() {
    std::vector<std::string> keys;
    const auto& dates = MavAdvEnum::allDateExps();
    const auto& counts = MavAdvEnum::allCountExps();
    for (auto date : dates)
        for (auto type : MavAdvEnum::allAdvTypes())
            for (auto count : counts)
                keys.push_back(MavAdvEnum::name(date) + "atype" + MavAdvEnum::name(type) + "." + MavAdvEnum::name(count));
    for (auto date : dates)
        for (const auto& [id, tpl] : advTemplateCache)
            for (auto count : counts)
                keys.push_back(MavAdvEnum::name(date) + "tid" + id + "." + MavAdvEnum::name(count));
    MavAdvExpManager::updateExpKeys(std::move(keys));
}

// ---------------------------------------------------------------- requests

void MavAdvManager::openAdv(const std::string& advId, const MavJson& advData, Callback callback) {
    Instance().openAdvForAdvId(advId, advData, std::move(callback));
}

void MavAdvManager::openAdvForAdvId(const std::string& advId, const MavJson& advData, Callback callback) {
    auto item = std::make_shared<MavAdvItem>(advId, advData);
    // Posted before the checks, so refused requests are counted too.
    MavStatisManager::Instance().postStatisTypeNameData(
        {"advInfo", "", "", MavAdvEnum::name(MavAdvEnum::StatisType::totalAdvRequest), "", "", advId, item->tag, "", "", ""});
    // Captures by reference and uses callback, so it may run only inside this call and before
    // callback is moved into the PlayingAD.
    auto refuse = [&](const std::string& message) {
        MavError err(0, message, "MavAdvManager");
        item->openFail(&err);
        if (callback) callback(*item);
    };
    auto slot = advSlotCache.find(advId);
    if (slot == advSlotCache.end()) return refuse("该广告位【" + advId + "】未配置广告");
    // The lock is per requested id, so two sub ids of one slot can both pass.
    if (playingADCache.count(advId)) return refuse("广告位【" + advId + "】已有广告请求中或正在展示");

    auto playing = std::make_shared<PlayingAD>();
    playing->item = item;
    playing->callback = std::move(callback);
    playing->ad = slot->second->createAdvAD(item);
    // The record owns the ad, and the ad's callbacks refer to the record. A shared pointer in them
    // would form a cycle that keeps both alive.
    std::weak_ptr<PlayingAD> weak = playing;
    // A reward calls back but leaves the entry in playingADCache, so the same id is refused until
    // a close or an error runs finish. The timeout is stopped, since it covers only the wait for a
    // result.
    playing->ad->onReward([this, advId, weak](int count) {
        MavLog::logInfo(TAG, "onReward advId:" + advId + " count:" + std::to_string(count));
        auto p = weak.lock();
        if (!p) return;
        p->item->actualShowCount = count;
        p->item->openSuccess(MavJson());
        if (p->timeout) p->timeout->stop();
        callBack(*p);
    });
    playing->ad->onClose([this, advId, weak](bool isUserClose) {
        MavLog::logInfo(TAG, "onClose advId:" + advId + " isUserClose:" + boolText(isUserClose));
        auto p = weak.lock();
        if (!p) return;
        if (p->item->state != MavAdvItem::ItemState::success && !p->calledBack) {
            MavError err(0, "广告已经关闭", "");
            p->item->openFail(&err);
        }
        finish(advId, p);
    });
    playing->ad->onError([this, advId, weak](const std::vector<MavError>& errs) {
        MavLog::logInfo(TAG, "onError advId:" + advId);
        auto p = weak.lock();
        if (!p) return;
        if (!p->calledBack) p->item->openFail(nullptr, &errs);
        finish(advId, p);
    });
    playing->timeout = MavTimer::callLater(MavAdvSettings::requestTimeoutSeconds, [this, advId, weak] {
        auto p = weak.lock();
        if (!p || p->item->state != MavAdvItem::ItemState::ongoing) return;
        MavLog::logWarning(TAG, "广告请求超时 advId:" + advId);
        MavError err(0, "广告请求超时", "MavAdvManager");
        p->item->openFail(&err);
        finish(advId, p);
    });
    // Stored before show, because an ad that fails inside show runs finish at once; adding the
    // entry afterwards would leave a finished request blocking its id.
    playingADCache[advId] = playing;
    playing->ad->show(MavAdvEnum::RewardType::show);
}

void MavAdvManager::callBack(PlayingAD& playing) {
    if (playing.calledBack) return;
    // Set before the call, so a callback that leads back here cannot run a second time.
    playing.calledBack = true;
    if (playing.callback) playing.callback(*playing.item);
}

// The pointer comparison keeps a late report of an old request from removing a newer one under the
// same id. The entry is erased before callBack, so the callback can open that id again without
// being refused as already playing.
void MavAdvManager::finish(const std::string& advId, const std::shared_ptr<PlayingAD>& playing) {
    auto it = playingADCache.find(advId);
    if (it != playingADCache.end() && it->second == playing) playingADCache.erase(it);
    if (playing->timeout) playing->timeout->stop();
    callBack(*playing);
    // Later reports of its objects change nothing.
    if (playing->ad) playing->ad->destroy();
}

void MavAdvManager::closeAdv(const std::string& advId, bool isUserClose) {
    auto& self = Instance();
    auto it = self.playingADCache.find(advId);
    if (it == self.playingADCache.end()) {
        MavLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    // The copy keeps the request alive while close runs, as closing can lead to finish, which
    // erases the map entry.
    auto playing = it->second;
    playing->ad->close(isUserClose);
}

void MavAdvManager::clickAdv(const std::string& advId) {
    auto& self = Instance();
    auto it = self.playingADCache.find(advId);
    if (it == self.playingADCache.end()) {
        MavLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    auto playing = it->second;
    playing->ad->click();
}
