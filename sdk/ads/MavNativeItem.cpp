/*
 * Takes one native advertisement through load, show, click and close for the handles that share
 * it. A load call either waits in the queue for the channel's answer or is answered at once from
 * the stored data or error. The end of a load arrives in onLoaded, which stores the result and
 * empties the queue. Show and close maintain two lists of weak handles, and those lists have a say
 * in whether the next load may start.
 */
#include "sdk/ads/MavNativeItem.h"

#include <algorithm>

#include "sdk/ads/MavAdvGameNativeAd.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"

MavJson MavAdvNativeData::toJson() const {
    MavJson j = MavJson::object();
    j["title"] = title;
    j["desc"] = desc;
    j["icon"] = icon;
    j["url"] = url;
    j["targetTitle"] = targetTitle;
    j["adSource"] = adSource;
    return j;
}

MavNativeItem::MavNativeItem(std::string arg_, std::shared_ptr<MavChannelNativeAd> channel)
    : MavAdvReloadState(MavConfig::getIntValue("i_sdk_native_autoRefresh_intervals", 30),
                        MavConfig::getIntValue("i_sdk_native_valid_show_count", 2),
                        MavConfig::getIntValue("i_sdk_adv_native_life_time", 30000)),
      arg(std::move(arg_)),
      channelAd(std::move(channel)) {
    if (channelAd) channelAd->Init(arg);
}

bool MavNativeItem::anyAlive(const HandleList& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& w) { return !w.expired(); });
}

bool MavNativeItem::isShowing() const { return anyAlive(sdkShowNativeAdList) || anyAlive(gameShowNativeAdList); }

bool MavNativeItem::allowLoad() const {
    // Tested apart from allowReload, because a game-drawn handle must block the load whatever that
    // rule would answer.
    if (anyAlive(gameShowNativeAdList)) return false;
    return allowReload(inUseData.has_value(), isShowing());
}

MavNativeItem::HandleList& MavNativeItem::listOf(MavAdvNativeAdShowType showType) {
    return showType == MavAdvNativeAdShowType::game ? gameShowNativeAdList : sdkShowNativeAdList;
}

void MavNativeItem::load(MavAdvNativeLoadCallback callback) {
    // A load under way is joined even when a new one would not be allowed, so one channel load
    // answers all its waiting callers.
    if (allowLoad() || isLoading) {
        // Queued before the channel starts, since an answer given inside its load call would
        // otherwise miss this callback.
        if (callback) loadingActionList.push_back(std::move(callback));
        if (!isLoading) channelLoad();
        return;
    }
    if (!callback) return;
    if (inUseData) {
        // The callback gets a pointer to a copy, which stays valid during the call even if the
        // callback causes inUseData to change.
        MavAdvNativeData data = *inUseData;
        callback(&data, nullptr);
        return;
    }
    MavError e = err.value_or(MavAdvErrors::unknown());
    callback(nullptr, &e);
}

void MavNativeItem::channelLoad() {
    if (!channelAd) return;
    isLoading = true;
    remainRequestTime = requestCD;
    std::weak_ptr<MavNativeItem> weak = weak_from_this();
    // The timeout and the channel's answer both end in onLoaded with the same turn. They hold the
    // item weakly, so a result that comes after the item is gone does nothing.
    auto turn = MavAdvLoadTurn::start([weak](const std::shared_ptr<MavAdvLoadTurn>& t) {
        MavError timeout = MavAdvErrors::loadTimeout();
        if (auto self = weak.lock()) self->onLoaded(t, nullptr, &timeout);
    });
    // Must be set before the channel is called: onLoaded compares the turn with load_ and would
    // drop an immediate answer.
    load_ = turn;
    channelAd->load([weak, turn](const MavAdvNativeData* data, const MavError* error) {
        if (auto self = weak.lock()) self->onLoaded(turn, data, error);
    });
}

void MavNativeItem::onLoaded(const std::shared_ptr<MavAdvLoadTurn>& turn, const MavAdvNativeData* data,
                             const MavError* error) {
    // Only an answer that can take its turn, while that turn is still the current one, gets
    // through; a channel answer arriving after the timeout cannot overwrite the state.
    if (!turn->take() || turn != load_ || !isLoading) return;
    load_.reset();
    // An answer with neither data nor an error counts as a failure.
    const MavError unknown = MavAdvErrors::unknown();
    if (!error && !data) error = &unknown;
    MavLog::logInfo(TAG, "onLoad err:" + (error ? error->toString() : std::string()));
    isLoading = false;
    err = error ? std::optional<MavError>(*error) : std::nullopt;
    // A failure also drops the data of an earlier success, so later callers are answered with the
    // error.
    inUseData = error ? std::nullopt : std::optional<MavAdvNativeData>(*data);
    if (!error) restart();
    // Local copies give the waiting callers one common answer, even if one of them changes the
    // stored state.
    const std::optional<MavAdvNativeData> answer = inUseData;
    const std::optional<MavError> failure = err;
    while (!loadingActionList.empty()) {
        MavAdvNativeLoadCallback call = std::move(loadingActionList.front());
        // Removed before it is called, so a callback that calls load again does not meet itself in
        // the queue.
        loadingActionList.erase(loadingActionList.begin());
        if (call) call(answer ? &*answer : nullptr, failure ? &*failure : nullptr);
    }
}

void MavNativeItem::show(const std::shared_ptr<MavAdvGameNativeAd>& handle, MavAdvNativeAdShowType showType) {
    listOf(showType).push_back(handle);
    // Every handle's show uses up one of the remaining shows, stopping at 0, while the channel is
    // told only when hadshown is still false.
    remainShowNumber = std::max(remainShowNumber - 1, 0);
    if (!hadshown) {
        hadshown = true;
        if (channelAd) channelAd->show();
    }
}

void MavNativeItem::click() {
    if (channelAd) channelAd->click();
    hadClick = true;
}

void MavNativeItem::close(const std::shared_ptr<MavAdvGameNativeAd>& handle, MavAdvNativeAdShowType showType) {
    HandleList& list = listOf(showType);
    // Removes every entry of this handle, even if it was shown twice, and clears out expired
    // handles on the way.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& w) {
                                  auto h = w.lock();
                                  return !h || h == handle;
                              }),
               list.end());
}
