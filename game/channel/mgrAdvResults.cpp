// Playing an ad point: its checks, the play command, the results and their resumes.
//
// Each play that pauses the music (a pauseSound point with music on) or the timed refills
// (a video) holds that pause until the play's final result or, failing one, until a
// watchdog (AdvPlaySettings::playWatchdogSeconds) ends it. Holds are counted, so the music
// and the refills resume only when the last play holding them is over. The watchdog is not
// an answer: a late result is still counted and announced.
#include <deque>

#include "framework/build_config.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/PanelHooks.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStructCommands.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrAdvInternal.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {

// The two flags say which holds this play still owns. The release functions clear them, so a hold
// is given back once at most, and a default record owns none and can be released without effect.
struct PendingPlay {
    uint64_t id = 0;
    std::string advName;
    bool sound = false;
    bool refill = false;
    Timer::Ptr watchdog;
};

// pending keeps dispatch order, which takePending relies on. Ids start at 1, so 0 marks a record
// that was never queued.
struct PlayState {
    std::deque<PendingPlay> pending;
    int32_t soundHolds = 0;
    int32_t refillHolds = 0;
    uint64_t nextId = 1;
};

PlayState& state() {
    static PlayState s;
    return s;
}

// The watchdogs must stop before the queue is dropped: ids start again at 1, so an old timer could
// otherwise match a play queued after the reset.
void clearState() {
    for (auto& p : state().pending)
        if (p.watchdog) p.watchdog->stop();
    state() = PlayState{};
}

// The value itself is not needed; initialising it registers the reset at program start.
const bool kReset = engine::StaticReset::add("mgrAdvPlay", [] { clearState(); });

bool isType(const db_d::adv_db& row, const char* type) { return row.advType && *row.advType == type; }
bool hasTag(const db_d::adv_db& row) { return row.tag && !row.tag->empty(); }

float gameTime() { return static_cast<float>(engine::Time::time()); }

// With two plays holding the music, the first release takes the count from 2 to 1 and the music
// stays paused; the second takes it to 0 and resumes it. If bSoundPaused has been cleared
// elsewhere, the count still falls but the music is left alone.
void releaseSound(PendingPlay& p) {
    if (!p.sound) return;
    p.sound = false;
    auto& s = state();
    if (s.soundHolds > 0 && --s.soundHolds == 0 && mgrAdv::bSoundPaused) {
        mgrAdv::bSoundPaused = false;
        mgrSound::resumeMusic();
    }
}

void releaseRefill(PendingPlay& p) {
    if (!p.refill) return;
    p.refill = false;
    auto& s = state();
    // The count is lowered before Inst is tested, so it stays right even while the refill object
    // does not exist.
    if (s.refillHolds > 0 && --s.refillHolds == 0 && mAutoIncreaseItem::Inst)
        mAutoIncreaseItem::Inst->resumeAdRefresh(nullptr);
}

// The oldest unanswered play of the point, taken out; an empty record when none.
PendingPlay takePending(const std::string& advName) {
    auto& list = state().pending;
    // A result names only the point, not the play, so two pending plays of one point are answered
    // in the order they were dispatched. A late result, after the watchdog has removed its record,
    // ends with the empty record if no other play of the point is pending, and releases nothing.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->advName != advName) continue;
        PendingPlay p = std::move(*it);
        list.erase(it);
        if (p.watchdog) p.watchdog->stop();
        return p;
    }
    return {};
}

// Looks up by id because several plays of the same point may be pending, and only the one whose
// time ran out may lose its holds. Counts and show events are left to the result handlers.
void onWatchdog(uint64_t id) {
    auto& list = state().pending;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != id) continue;
        PendingPlay p = std::move(*it);
        list.erase(it);
        engine::Log::warning("mgrAdv: no result for " + p.advName + ", pauses released");
        releaseSound(p);
        releaseRefill(p);
        return;
    }
}

// A switch list holds tezIndex + 1; its position is the ratio index, or -1.
int32_t switchIndex(const std::vector<int32_t>& switches, int32_t tezIndex) {
    // With switches {3, 1}, tezIndex 0 looks for 1 and returns position 1, tezIndex 2 looks for 3
    // and returns 0, and tezIndex 1 looks for 2 and returns -1, which checkActive takes as
    // switched off.
    for (size_t i = 0; i < switches.size(); ++i)
        if (switches[i] == tezIndex + 1) return static_cast<int32_t>(i);
    return -1;
}

bool refuse(const char* message) {
    engine::Log::info(message);
    return false;
}

// The tag alone decides whether the play is reported; the row's type is not tested here. Status 2
// is sent when a play is dispatched, between the 1 of statisVideoShow and the 3 of onAdvSuc.
void statisVideoClick(const db_d::adv_db& row, const std::string& advName) {
    if (!hasTag(row)) return;
    GameStatistics::statisVideoPointEvent(*row.tag, "2");
    mgrSdk::reportEventToThird(advName, {{"adStatus", "2"}}, "");
}

// The pauses end before any event goes out, so listeners already find them released. Only a video
// releases refills, since dispatchAdv takes that hold for no other type. The count is added
// whether or not a pending record was found.
void onAdvSuc(const db_d::adv_db& row, const AdvUserData& userData) {
    const std::string name = userData.advName.value_or("");
    PendingPlay p = takePending(name);
    releaseSound(p);
    mgrAdv::addCount(row.advName.value_or(name));
    if (isType(row, AdvType::video)) {
        releaseRefill(p);
        MavEventDispatcher::DispatchEventImm("SDK_VIDEO_VISIBLE", false);
    }
    MavEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", userData);
    mgrSdk::reportEventToThird(name, {{"adStatus", "3"}}, "");
    engine::Log::info("广告弹出成功:" + name);
}

// A failed play adds no count, but the cooldowns started by dispatchAdv stay in force. Only a
// video tells the player, with a default text when the SDK gave none.
void onAdvFail(const db_d::adv_db& row, const AdvUserData& userData, const std::string& msg) {
    PendingPlay p = takePending(userData.advName.value_or(""));
    releaseSound(p);
    releaseRefill(p);
    if (!isType(row, AdvType::video)) {
        MavEventDispatcher::DispatchEventImm("ADV_SHOW_FAIL", userData);
        return;
    }
    MavEventDispatcher::DispatchEventImm("ADV_SHOW_FAIL", userData);
    MavEventDispatcher::DispatchEventImm("SDK_VIDEO_VISIBLE", false);
    mgrAlert::alertText(msg.empty() ? "广告播放失败." : msg);
}

// Plays the SDK's part in debug mode: it feeds a success and then a native result, both carrying
// the play's own userData, through the real handlers. Exceptions are caught here because this runs
// from a timer; if the first handler throws, the native result is not produced.
void debugResult(const std::string& userDataText) {
    SdkStruct::R_openAdvResult r;
    r.code = 1;
    r.userData = userDataText;
    r.msg = "test adv v6 msg suc";
    try {
        mgrAdv::onAdvShowResult_V6(r);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mgrAdv debug result: ") + e.what());
        return;
    }
    if (db::tez_db::b_click_setting_show_debug != 1) mgrAlert::alertText("谢谢观看");
    static const std::vector<std::string> urls{"https://img.example.com/native/ad_a.png",
                                               "https://img.example.com/native/ad_b.png"};
    const std::string d = "这里是广告描述";
    std::vector<std::string> descs{d, d + d + d + d, d + d + d + d + d + d + d + d};
    std::vector<std::string> titles{"广告标题", "这里是广告标题"};
    SdkStruct::R_openNativeAdvResult n;
    n.code = 1;
    n.userData = userDataText;
    n.msg = "test adv v6 native msg suc";
    SdkStruct::NativeData nd;
    // The subtraction expects a draw from 1 up to the size: for two entries, 1 picks index 0 and 2
    // picks index 1.
    auto pick = [](const std::vector<std::string>& v) { return v[static_cast<size_t>(Tools::random(static_cast<int32_t>(v.size())) - 1)]; };
    nd.url = pick(urls);
    nd.desc = pick(descs);
    nd.title = pick(titles);
    nd.targetTitle = "查看详情";
    nd.adSource = "这是广告来源";
    n.nativeData = nd;
    try {
        mgrAdv::openNativeAdvResult(n);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mgrAdv debug native result: ") + e.what());
    }
}

// advName goes out inside userData and is read back from the result, which is how a result finds
// its row and its pending play. Videos are announced and the banner panel is shown before the
// command is sent, without waiting for success.
void dispatchToSdk(const db_d::adv_db& row, const std::string& advName, const std::string& param,
                   const SdkStruct::TextList& multitonRewardMsg) {
    AdvUserData userData;
    userData.advName = advName;
    if (!param.empty()) userData.param = param;
    if (isType(row, AdvType::video)) MavEventDispatcher::DispatchEventImm("SDK_VIDEO_VISIBLE", true);
    else if (isType(row, AdvType::banner)) mgrAdvLocal::openBannerNativeAdv();
    SdkStruct::C_openAdv cmd;
    cmd.advId = row.advId;
    cmd.tag = row.tag;
    cmd.userData = userData.toJsonText();
    cmd.multitonRewardMsg = multitonRewardMsg;
    if (build_config::DEBUG_MODE) {
        // The text is copied into the callback because cmd is gone when the timer fires a second
        // later. In this mode no open command reaches the SDK.
        Timer::callLater(1.0f, [text = *cmd.userData] { debugResult(text); });
        return;
    }
    SdkBridge::sendToSdk("/c/openAdv", cmd);
}

}  // namespace

// The checks run in order: row, type switch and cooldown, count, switch list, random draw, point
// cooldown. Because of the draw, two calls for the same point may disagree, so a caller that needs
// a steady answer must keep the first one. The second parameter is not used.
bool mgrAdv::checkActive(const std::string& advName, bool) {
    const auto* row = getAdvDb(advName);
    if (!row) return refuse("广告db无效");
    if (build_config::DEBUG_MODE && isType(*row, AdvType::video)) {
        engine::Log::info("调试模式下视频都是开启状态，方便测试功能，其他广告用tez开启");
        return true;
    }
    const float now = gameTime();
    // A type missing from advCnf is refused like a disabled one. A nextTime equal to now passes;
    // only a later one refuses.
    auto type = advCnf.find(row->advType.value_or(""));
    if (type == advCnf.end() || !type->second.enable || type->second.nextTime > now)
        return refuse("广告无次数或广告类型CD中");
    if (!checkCount(advName)) return refuse("广告点无次数");

    const std::string tezKey = row->tezKey.value_or("");
    int32_t ratioIndex = row->tezIndex;
    // A grid banner uses its own tezIndex for the ratio and returns the draw directly, so neither
    // the switch list nor the point cooldown applies to it.
    if (isType(*row, AdvType::banner) && row->bGridAd)
        return Tools::randomEnable(getTezRatByKey(tezKey, row->tezIndex, row->defaultRate));
    if (isType(*row, AdvType::banner)) {
        // From here the position in the switch list replaces tezIndex as ratio index: a row with
        // tezIndex 4 and the list {2, 5} uses ratio index 1. Types without a switch list, such as
        // video, keep tezIndex.
        ratioIndex = switchIndex(db::tez_db::ad_banner_switchs, row->tezIndex);
        if (ratioIndex < 0) return refuse("banner广告没有开启");
    } else if (isType(*row, AdvType::interstitial)) {
        ratioIndex = switchIndex(db::tez_db::ad_interstitial_switchs, row->tezIndex);
        if (ratioIndex < 0) return refuse("插屏广告没有开启");
    } else if (isType(*row, AdvType::custom)) {
        ratioIndex = switchIndex(db::tez_db::ad_custom_switchs, row->tezIndex);
        if (ratioIndex < 0) return refuse("自定义广告没有开启");
    }
    if (!Tools::randomEnable(getTezRatByKey(tezKey, ratioIndex, row->defaultRate))) return refuse("广告概率无效");
    // A point without an entry in advPointCnf has no cooldown of its own.
    auto point = advPointCnf.find(advName);
    if (point != advPointCnf.end() && point->second.nextTime > now) return refuse("广告点CD中");
    return true;
}

// True means that the play was handed on, not that anything was shown; the outcome comes later
// through onAdvShowResult_V6. Holds and cooldowns are taken only after the checks, so a refused
// play leaves none behind.
bool mgrAdv::dispatchAdv(const std::string& advName, const std::string& param, bool ignoreCheck, bool showLoading,
                         const std::optional<std::vector<std::string>>& multitonRewardMsg) {
    if (advName.empty()) return false;
    // Once the log is full, the oldest entry makes room for the new one. Plays refused further
    // down are logged as well.
    if (dispatched.size() >= kDispatchLogCap) dispatched.erase(dispatched.begin());
    dispatched.push_back({advName, param, ignoreCheck, showLoading});
    const auto* row = getAdvDb(advName);
    if (!row) return false;
    engine::Log::info("调用广告" + advName);
    if (!ignoreCheck && !checkActive(advName)) return false;

    PendingPlay play;
    play.advName = advName;
    if (row->pauseSound && mgrSound::musicEnabled()) {
        bSoundPaused = true;
        // Only the step from 0 to 1 pauses the music; later plays just raise the count that
        // releaseSound lowers.
        if (state().soundHolds++ == 0) mgrSound::pauseMusic();
        play.sound = true;
    }
    if (isType(*row, AdvType::video)) {
        if (state().refillHolds++ == 0 && mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->pauseAdRefresh(nullptr);
        play.refill = true;
    }
    const float now = gameTime();
    auto type = advCnf.find(row->advType.value_or(""));
    // Cooldowns run from the dispatch, not from the result: at time 100 with a deltaTime of 30,
    // checkActive refuses until 130. Plays that skip the check move these times too.
    if (type != advCnf.end()) type->second.nextTime = now + type->second.deltaTime;
    auto point = advPointCnf.find(advName);
    if (point != advPointCnf.end()) point->second.nextTime = now + point->second.deltaTime;
    engine::Log::info("触发广告" + advName);
    statisVideoClick(*row, advName);

    // The record is queued before the command is sent, so a result arriving during the send
    // already finds it. The watchdog captures the id rather than a pointer, since the record is
    // moved into the queue. A play without holds needs no record.
    if (play.sound || play.refill) {
        play.id = state().nextId++;
        play.watchdog = Timer::callLater(AdvPlaySettings::playWatchdogSeconds, [id = play.id] { onWatchdog(id); });
        state().pending.push_back(std::move(play));
    }
    dispatchToSdk(*row, advName, param, multitonRewardMsg);
    return true;
}

void mgrAdv::statisVideoShow(const std::string& advName) {
    const auto* row = getAdvDb(advName);
    if (!row || !hasTag(*row)) return;
    GameStatistics::statisVideoPointEvent(*row->tag, "1");
    mgrSdk::reportEventToThird(advName, {{"adStatus", "1"}}, "");
}

// Throws when the result names no known point, which debugResult catches for its own calls. A code
// other than 0 or 1 is only logged: the play stays pending, and its holds last until another
// result or the watchdog.
void mgrAdv::onAdvShowResult_V6(const SdkStruct::R_openAdvResult& data) {
    AdvUserData userData = AdvUserData::parse(data.userData.value_or(""));
    userData.actualShowCount = data.actualShowCount;
    const auto* row = getAdvDb(userData.advName.value_or(""));
    if (!row) throw std::runtime_error("mgrAdv.onAdvShowResult_V6: no ad point " + userData.advName.value_or("null"));
    if (data.code == 0) onAdvFail(*row, userData, data.msg.value_or(""));
    else if (data.code == 1) onAdvSuc(*row, userData);
    else engine::Log::info("广告未知code:" + std::to_string(data.code));
}

// For a banner, the local panel and the native advertisement are closed first, so the SDK receives
// closeNativeAdv before closeAdv. A pending play is not touched here and keeps its holds.
void mgrAdv::closeAdv(const std::string& advName) {
    if (advName.empty()) return;
    const auto* row = getAdvDb(advName);
    if (!row) return;
    engine::Log::info("mgrAdv.closeAdv " + advName);
    if (isType(*row, AdvType::banner)) mgrAdvLocal::closeBannerNativeAdv(advName);
    AdvUserData userData;
    userData.advName = advName;
    SdkStruct::C_closeAdv cmd;
    cmd.advId = row->advId;
    cmd.userData = userData.toJsonText();
    SdkBridge::sendToSdk("/c/closeAdv", cmd);
}

int32_t mgrAdv::soundHoldCount() { return state().soundHolds; }
int32_t mgrAdv::refillHoldCount() { return state().refillHolds; }

// Lets panels reach this manager through function objects. A play started this way carries no
// param.
void mgrAdv::installPanelHooks() {
    PanelHooks::dispatchAdv = [](const std::string& advName, bool ignoreCheck, bool showLoading) {
        return dispatchAdv(advName, {}, ignoreCheck, showLoading);
    };
    PanelHooks::checkActive = [](const std::string& advName, bool checkGuide) {
        return checkActive(advName, checkGuide);
    };
    PanelHooks::closeAdv = [](const std::string& advName) { closeAdv(advName); };
    PanelHooks::onNativeAdvClick = [](const std::string& advName, PanelBase* localBanner) {
        // The cast gives null for a null pointer or another kind of panel; the click is then sent
        // without user data.
        auto* banner = dynamic_cast<PanelLocalBanner*>(localBanner);
        onNativeAdvClick(advName, banner && banner->userData ? &*banner->userData : nullptr);
    };
    PanelHooks::findLocalBanner = []() -> PanelBase* { return Director::findPanel<PanelLocalBanner>(-1); };
}
