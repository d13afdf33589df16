/*
 * Builds a slot from its configuration and turns each show request into one drawn scheme. A
 * request passes the set-up check, then the cool-down, then the weighted draw, and a stop at any
 * of these fails the delegate. The drawn scheme reports through a handle bound to that delegate;
 * no second scheme is drawn here if it fails.
 */
#include "sdk/ads/MavAdvSlot.h"

#include "sdk/ads/MavAdvDraw.h"
#include "sdk/ads/MavAdvLevel.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavTools.h"

namespace {
const std::string kSource = "MavAdvSlot";
}  // namespace

std::shared_ptr<MavAdvSlot> MavAdvSlot::create(const std::string& slotId, const MavJson& entry,
                                               const MavAdvScheme::TemplateLookup& lookup) {
    std::shared_ptr<MavAdvSlot> s(new MavAdvSlot());
    s->slotId = slotId;
    s->initSuccess = s->setUp(entry, lookup);
    return s;
}

bool MavAdvSlot::setUp(const MavJson& entry, const MavAdvScheme::TemplateLookup& lookup) {
    slotData = entry;
    rcd = MavTools::getParseIntValue(entry, "rcd", 0);
    const std::string warnHead = "【警告】广告位【 " + slotId + " 】缺少必配字段";
    const MavJson* schemeList = MavAdvLevel::array(entry, "schemes");
    if (!schemeList) {
        MavLog::logWarning(TAG, warnHead + "schemes,或该字段格式非法");
        return false;
    }
    // Checked before schemes are built, so a slot rejected here holds none.
    const MavJson* subs = MavAdvLevel::array(entry, "subAids");
    if (!subs) {
        MavLog::logWarning(TAG, warnHead + "subAids,或该字段格式非法");
        return false;
    }
    for (const auto& sub : *subs) {
        // Integer ids are stored as text, 12 as "12"; elements of other types are dropped.
        if (sub.is_string()) subAids.push_back(sub.get<std::string>());
        else if (sub.is_number_integer()) subAids.push_back(sub.dump());
    }
    for (const auto& schemeEntry : *schemeList) {
        auto scheme = MavAdvScheme::create(schemeEntry, lookup);
        if (scheme->initSuccess) schemes.push_back(std::move(scheme));
    }
    return true;
}

std::shared_ptr<MavAdvAD> MavAdvSlot::createAdvAD(std::shared_ptr<MavAdvItem> advItem) {
    return MavAdvLevel::createAdvAD(shared_from_this(), std::move(advItem));
}

void MavAdvSlot::openAdv(MavAdvDelegate& d) {
    const std::string advId = d.advItem ? d.advItem->advId : slotId;
    const std::string head = "该广告位【" + advId + "】";
    if (!initSuccess) return MavAdvLevel::fail(d, head + "未初始化成功，请检查配置", kSource);
    const int64_t now = MavTools::GetTimeStamp();
    // With rcd 5000 and a last request at 100000, a request at 104999 is refused and one at 105000
    // passes.
    if (lastRequestTime > 0 && now - lastRequestTime < rcd) return MavAdvLevel::fail(d, head + "处在CD中", kSource);
    // Stamped before the draw, so a request that finds no scheme still starts the cool-down, while
    // a refused one does not extend it.
    lastRequestTime = now;
    std::vector<int> weights;
    // Weights follow the order of schemes, so the drawn index picks the scheme directly.
    for (const auto& s : schemes) weights.push_back(s->weight);
    int taken = MavAdvDraw::drawScheme(weights);
    if (taken < 0) return MavAdvLevel::fail(d, head + "没有合适的策略", kSource);
    auto handle = schemes[taken]->createAdvAD(d.advItem);
    handle->bindSupDele(d.shared_from_this());
    handle->show(MavAdvEnum::RewardType::show);
}
