/*
 * Turns one configuration entry into weighted templates, then serves show requests from them.
 * Set-up must succeed and the condition must hold before a walk over the templates begins. Each
 * template taken gets its own handle under the request's delegate, and its failure leads back to
 * the walk, until a draw finds none left and the request fails.
 */
#include "sdk/ads/MavAdvScheme.h"

#include <algorithm>

#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvLevel.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavTools.h"

namespace {
const std::string kSource = "MavAdvScheme";
const std::string kNoTemplate = "该策略 所有模板都不可用";
constexpr int kMaxWeight = 100;
}  // namespace

std::shared_ptr<MavAdvScheme> MavAdvScheme::create(const MavJson& entry, const TemplateLookup& lookup) {
    std::shared_ptr<MavAdvScheme> s(new MavAdvScheme());
    s->initSuccess = s->setUp(entry, lookup);
    return s;
}

bool MavAdvScheme::setUp(const MavJson& entry, const TemplateLookup& lookup) {
    schemeData = entry;
    exp = MavAdvLevel::trimmedString(entry, "exp");
    // Caps the weight from above only: 250 becomes 100, while a negative value stays as it is.
    weight = std::min(MavTools::getParseIntValue(entry, "weight", 100), kMaxWeight);
    const std::string warning = "【警告】策略【 " + entry.dump() + " 】缺少必配字段tids,或该字段格式非法";
    const MavJson* ids = MavAdvLevel::array(entry, "tids");
    if (!ids) {
        MavLog::logWarning(TAG, warning);
        return false;
    }
    const MavJson* weights = MavAdvLevel::array(entry, "tidWeights");
    for (size_t i = 0; i < ids->size(); ++i) {
        const MavJson& id = (*ids)[i];
        if (!id.is_string()) continue;
        // The weight is looked up by the id's place in the configured list, before unusable ids
        // are dropped. With three ids and the second unknown, the kept weights are those at 0 and
        // 2, so tids, templates and tidWeights stay aligned.
        int w = MavAdvLevel::intElement(weights, i, 100);
        auto found = lookup ? lookup(id.get_ref<const std::string&>()) : nullptr;
        if (!found) {
            MavLog::logWarning(TAG, warning);
            continue;
        }
        tids.push_back(id.get<std::string>());
        templates.push_back(std::move(found));
        tidWeights.push_back(w);
    }
    // Skipped ids do not fail the set-up, so it succeeds even when no template was found.
    return true;
}

std::shared_ptr<MavAdvAD> MavAdvScheme::createAdvAD(std::shared_ptr<MavAdvItem> advItem) {
    return MavAdvLevel::createAdvAD(shared_from_this(), std::move(advItem));
}

void MavAdvScheme::openAdv(MavAdvDelegate& d) {
    if (!initSuccess) return MavAdvLevel::fail(d, "该策略【" + schemeData.dump() + "】未初始化成功，请检查配置", kSource);
    if (!MavAdvExpManager::calcExp(exp)) return MavAdvLevel::fail(d, "该策略 calcExp false exp:" + exp, kSource);
    searchTemplate(d.shared_from_this(), std::make_shared<TemplateWalk>(templates, tidWeights));
}

void MavAdvScheme::searchTemplate(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<TemplateWalk>& walk) {
    walk->next([&] { openTemplate(d, walk); });
}

void MavAdvScheme::openTemplate(const std::shared_ptr<MavAdvDelegate>& d, const std::shared_ptr<TemplateWalk>& walk) {
    if (d->destroyed()) return;
    auto chosen = walk->take();
    if (!chosen) return MavAdvLevel::fail(*d, kNoTemplate, kSource);

    auto handle = chosen->createAdvAD(d->advItem);
    handle->bindSupDele(d);
    auto self = shared_from_this();
    std::weak_ptr<MavAdvDelegate> weakD = d;
    // The handler keeps the scheme and the walk alive for the next draw but holds the delegate
    // weakly. Errors are passed up before searching on, and a released or destroyed delegate ends
    // the search.
    handle->onError([self, weakD, walk](const std::vector<MavError>& errs) {
        auto up = weakD.lock();
        if (!up || up->destroyed()) return;
        up->addError(nullptr, &errs);
        self->searchTemplate(up, walk);
    });
    handle->show(MavAdvEnum::RewardType::show);
}
