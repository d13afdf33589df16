/*
 * Runs the load and play states of one advertisement object, between a request's delegate and the
 * channel module. Once configured, a preload object loads ahead and refuses requests until it is
 * ready, while an ordinary object loads when a request needs it. openAdv makes a delegate the
 * current one, and the module answers through the mav_ calls, which update the flags, write
 * statistics and mark that delegate. After a close or a failure, reload prepares the object for
 * the next request.
 */
#include "sdk/ads/MavAdvObjectBase.h"

#include <exception>

#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavTimer.h"

namespace {

const std::string kNotConfigured = "该广告对象未初始化好";
const std::string kNotConfiguredStatis = "广告对象未初始化好";
const std::string kPlaying = "该广告对象正在播放中";
const std::string kLaunchCd = "该广告对象暂时不允许播放";
const std::string kNotReady = "该广告对象未准备好";
const std::string kSkipped = "跳过了广告";
const std::string kClosedBeforeShow = "广告未展示就关闭了";

bool hasBit(MavAdvEnum::LoadType set, MavAdvEnum::LoadType bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

}  // namespace

// The requested type counts only when the module supports both: 0 then gives ordinary, and a value
// with the preload bit gives preload. A module that supports only preload stays preload whatever
// is asked.
void MavAdvObjectBase::constructed(const MavAdvObjectClass& cls, const std::string& arg, int requested) {
    className_ = cls.name;
    fullClassName_ = cls.fullName;
    arg_ = arg;
    LoadType supported = support_loadType();
    if (hasBit(supported, LoadType::ordinary) && hasBit(supported, LoadType::preload))
        loadType_ = (requested & static_cast<int>(LoadType::preload)) ? LoadType::preload : LoadType::ordinary;
    else
        loadType_ = supported;
}

MavAdvObjectBase::~MavAdvObjectBase() {
    if (retryTimer_) retryTimer_->stop();
}

void MavAdvObjectBase::clickAdv() { MavLog::logInfo(TAG, "clickAdv"); }

std::shared_ptr<MavAdvDelegate> MavAdvObjectBase::dele() const {
    auto d = dele_.lock();
    return d && !d->destroyed() ? d : nullptr;
}

// ---------------------------------------------------------------- configuration

void MavAdvObjectBase::setAdBaseConfigSuccess(bool value) {
    if (adBaseConfigSuccess_ || !value) return;
    adBaseConfigSuccess_ = true;
    initAdv();
}

void MavAdvObjectBase::setConfigSuccess(bool value) {
    if (configSuccess_ || !value) return;
    configSuccess_ = true;
    isLoaded_ = false;
    reload(false);
}

// ---------------------------------------------------------------- loading

void MavAdvObjectBase::reload(bool delay) {
    if (loadType_ == LoadType::preload) perload(delay);
    else isLoaded_ = true;
}

// isloading_ goes up even while a delayed retry is still waiting, so further calls in those 20
// seconds do nothing. It also makes mav_startLoad return early, so a preload writes no
// loadAdvRequest row.
void MavAdvObjectBase::perload(bool delay) {
    if (isLoaded_ || isloading_) return;
    isloading_ = true;
    if (!delay) {
        loadAdv();
        return;
    }
    if (retryTimer_) retryTimer_->stop();
    retryTimer_ = MavTimer::callLater(kRetryDelay, [this] { loadAdv(); }, this);
}

// For an ordinary object, false does not last: reload sets isLoaded_ back to true.
void MavAdvObjectBase::setIsLoaded(bool loaded, bool delay) {
    isLoaded_ = loaded;
    if (!loaded) reload(delay);
}

// An ordinary load has to pass here first, as mav_loadSuccess and mav_loadFailed ignore reports
// while isloading_ is false.
void MavAdvObjectBase::mav_startLoad() {
    if (isloading_) return;
    isloading_ = true;
    reportAdvLog(StatisType::loadAdvRequest, "", "");
}

void MavAdvObjectBase::mav_loadSuccess() {
    if (!isloading_) return;
    loadError_.reset();
    isLoaded_ = true;
    isloading_ = false;
    // True when an ordinary open found nothing ready and waits for this load. The flags above are
    // settled first because playAdv may report back at once.
    if (loadWillShow_ && isPlaying_) {
        loadWillShow_ = false;
        auto d = dele();
        playAdv(d && d->advItem ? d->advItem->advData : MavJson());
    }
    reportAdvLog(StatisType::loadAdvSuccess, "", "");
}

void MavAdvObjectBase::mav_loadFailed(const MavError& error) {
    if (!isloading_) return;
    loadError_ = error;
    isLoaded_ = false;
    // Has to be cleared before reload, or perload would return at once and schedule no retry.
    isloading_ = false;
    reload(true);
    if (loadWillShow_ && isPlaying_) {
        loadWillShow_ = false;
        mav_showFailed(error);
    }
    reportAdvLog(StatisType::loadAdvFailed, error.errMsg(), "");
}

// ---------------------------------------------------------------- opening

std::shared_ptr<MavAdvAD> MavAdvObjectBase::createAdvAD(std::shared_ptr<MavAdvItem> advItem) {
    auto d = MavAdvDelegate::create(std::move(advItem));
    // Weak, so a handle does not keep the object alive; once the object is gone, the steps do
    // nothing.
    std::weak_ptr<MavAdvObjectBase> self = weak_from_this();
    d->showCallback = [self](MavAdvDelegate& at) {
        if (auto o = self.lock()) {
            MavLog::logInfo(TAG, "show");
            o->openAdv(at);
        }
    };
    d->closeCallback = [self](MavAdvDelegate& at) {
        if (auto o = self.lock()) o->closeStep(at);
    };
    d->clickCallback = [self](MavAdvDelegate&) {
        if (auto o = self.lock()) {
            MavLog::logInfo(TAG, "click");
            o->clickAdv();
        }
    };
    return std::make_shared<MavAdvAD>(d);
}

void MavAdvObjectBase::closeStep(MavAdvDelegate&) {
    MavLog::logInfo(TAG, "close");
    closeAdv();
    // Needs dele_ still set to write its rows and mark the delegate closed, so the reset comes
    // after it.
    mav_didClosed(1);
    dele_.reset();
}

void MavAdvObjectBase::closeAD(MavAdvDelegate& d) { closeStep(d); }

void MavAdvObjectBase::openAdv(MavAdvDelegate& d) {
    // d is passed explicitly because dele_ does not point to this request yet and may belong to
    // another one that is playing.
    reportAdvLog(StatisType::branchAdvRequest, "", "", &d);
    if (!configSuccess_) return refuse(d, kNotConfigured, kNotConfiguredStatis);
    if (isPlaying_) return refuse(d, kPlaying, kPlaying);
    if (!MavAdvManager::isAllowPlay(advType())) return refuse(d, kLaunchCd, kLaunchCd);
    const MavJson data = d.advItem ? d.advItem->advData : MavJson();
    if (loadType_ == LoadType::ordinary) {
        dele_ = d.weak_from_this();
        isPlaying_ = true;
        if (isReady()) {
            playAdv(data);
        } else {
            // Raised before loadAdv, so that a load finishing inside the call still leads to the
            // play.
            loadWillShow_ = true;
            loadAdv();
        }
        return;
    }
    if (isLoaded_) {
        dele_ = d.weak_from_this();
        isPlaying_ = true;
        playAdv(data);
        return;
    }
    // No load is started here. loadError_ stays until a load succeeds, so after a load that failed
    // with "no fill" the refusal says "no fill" too.
    const std::string why = loadError_ ? loadError_->errMsg() : kNotReady;
    refuse(d, why, why);
}

// Leaves isPlaying_ and dele_ alone, so refusing a second request does not disturb the one
// playing. For class ns.Banner and argument 7 the error source is ns.Banner_7.
void MavAdvObjectBase::refuse(MavAdvDelegate& d, const std::string& errMsg, const std::string& statisMsg) {
    reportAdvLog(StatisType::failed, statisMsg, "", &d);
    MavError err(0, errMsg, fullClassName_ + "_" + arg_);
    d.addError(&err);
    d.setIsfail(true);
}

// ---------------------------------------------------------------- the channel's reports

void MavAdvObjectBase::mav_showSuccess() {
    auto d = dele();
    if (!d) return;
    // Only the first report writes a row. A video records just its start here, as its success
    // waits for mav_didClosed.
    if (!d->isShowed()) {
        if (advType() == AdvType::video) reportAdvLog(StatisType::playStart, "", "");
        else reportAdvLog(StatisType::success, "", "1");
    }
    d->setIsShowed(true);
}

void MavAdvObjectBase::mav_showFailed(const MavError& error) {
    if (auto d = dele()) {
        if (!d->isfail()) reportAdvLog(StatisType::failed, error.errMsg(), "");
        isPlaying_ = false;
        d->addError(&error);
        d->setIsfail(true);
    } else {
        isPlaying_ = false;
    }
    isLoaded_ = false;
    // After a failed show a preload object waits 20 s before it loads again, whereas mav_didClosed
    // reloads without delay.
    reload(true);
}

void MavAdvObjectBase::mav_didClicked() {
    auto d = dele();
    if (!d) return;
    if (!d->isClicked()) reportAdvLog(StatisType::clicked, "", "");
    d->setIsClicked(true);
}

void MavAdvObjectBase::mav_didSkip() {
    if (auto d = dele()) d->setIsSkiped(true);
}

// Decides a video's outcome: never shown or skipped gives a failed row, otherwise a completion row
// and a success row, where a count of 2 is written as "2". The rows come before setIsClosed,
// because reportAdvLog writes nothing once the delegate is destroyed.
void MavAdvObjectBase::mav_didClosed(int count) {
    isPlaying_ = false;
    loadWillShow_ = false;
    if (auto d = dele()) {
        if (advType() == AdvType::video) {
            if (!d->isShowed()) {
                reportAdvLog(StatisType::failed, kClosedBeforeShow, "");
            } else if (d->isSkiped()) {
                reportAdvLog(StatisType::failed, kSkipped, "");
            } else {
                reportAdvLog(StatisType::playCompletion, "", "");
                reportAdvLog(StatisType::success, "", std::to_string(count));
            }
        }
        d->setIsClosed(true, count);
    }
    isLoaded_ = false;
    reload(false);
}

// ---------------------------------------------------------------- statistics

void MavAdvObjectBase::reportAdvLog(StatisType type, const std::string& failMsg, const std::string& showCount,
                                    MavAdvDelegate* at) {
    // Holds the delegate for the whole call, as at is only a raw pointer.
    std::shared_ptr<MavAdvDelegate> playing;
    if (!at) {
        playing = dele();
        at = playing.get();
    }
    if (!at || at->destroyed() || !at->advItem) return;
    const MavAdvItem& item = *at->advItem;
    const std::string& typeName = MavAdvEnum::name(type);
    MavStatisManager::Instance().postStatisTypeNameData({"advInfo", advertiser(), statisAdvType(), typeName, failMsg,
                                                         "", item.advId, item.tag, "", arg_, "", "", showCount});
    // An exception from a listener is logged and dropped, so the caller's state change goes on.
    try {
        MavJson param = {{"arg", arg_}, {"type", typeName}, {"advType", MavAdvEnum::name(advType())}};
        MavSDKEventDispatcher::getInstance().dispatchEvent(MavConstant::MavCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, param);
    } catch (const std::exception& e) {
        MavLog::logWarning(TAG, std::string("advObjectReportMessage failed: ") + e.what());
    } catch (...) {
        MavLog::logWarning(TAG, "advObjectReportMessage failed");
    }
}
