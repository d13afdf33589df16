/*
 * Receives the SDK's channel replies and steers the part of start-up that depends on them. The
 * channel information reply copies feature flags into tez_db, then hotfixTez_V6 writes the remote
 * values over the configuration and informs mgrAdv and the event listeners. waitForStartup polls
 * until that reply has arrived or timed out, then has the cloud save loaded or skipped, and calls
 * back once both waits are over. Payment confirmations may be held in laterMsgList until
 * startAllLaterMsg sends them. Timers started here remember generation_, which reset raises, so
 * callbacks from before a reset do nothing.
 */
#include "game/channel/mgrSdk.h"

#include <cmath>
#include <limits>

#include "framework/build_config.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/save/FileRecord.h"
#include "framework/save/RetriedWrite.h"
#include "game/channel/ChannelSettings.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"

using namespace SdkStruct;

namespace {

const bool kReset = engine::StaticReset::add("mgrSdk", [] {
    mgrSdk::reset();
    ChannelSettings::reset();
});

// The value's text: a string's content, a number's decimal text; nothing for null.
std::optional<std::string> valueText(const engine::Json& v) {
    switch (v.type()) {
        case engine::Json::value_t::null:
            return std::nullopt;
        case engine::Json::value_t::string:
            return v.get<std::string>();
        case engine::Json::value_t::number_integer:
            return std::to_string(v.get<int64_t>());
        case engine::Json::value_t::number_unsigned:
            return std::to_string(v.get<uint64_t>());
        case engine::Json::value_t::number_float: {
            // A whole number such as 3.0 becomes "3", so that the integer parsers get plain
            // digits, while 2.5 keeps its JSON text. The limit lies just below 2^53, up to which a
            // double holds every integer exactly, and it keeps the cast within int64_t. Testing
            // isfinite first keeps out infinity and NaN.
            double d = v.get<double>();
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
                return std::to_string(static_cast<int64_t>(d));
            return dumpJson(v);
        }
        case engine::Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        // Arrays and objects are passed on as their JSON text, which the list parsers in
        // convertTez then receive.
        default:
            return dumpJson(v);
    }
}

// The remote value converted to the field's type; nothing when it cannot be, and null
// Json for a field type the hot fix does not write.
enum class Conv { Ok, Failed, Skipped };

// bool and string accept only the matching JSON type, so a remote "true" in quotes fails for a
// bool field. Numbers and lists go through text, so 5 and "5" reach the int parser alike. out is
// written only when the result is Ok.
Conv convertTez(const std::string& typeName, const engine::Json& v, engine::Json& out) {
    const bool known = typeName == "int" || typeName == "int[]" || typeName == "float" || typeName == "float[]" ||
                       typeName == "string" || typeName == "string[]" || typeName == "bool";
    if (!known) return Conv::Skipped;
    if (typeName == "bool") {
        if (!v.is_boolean()) return Conv::Failed;
        out = v;
        return Conv::Ok;
    }
    if (typeName == "string") {
        if (!v.is_string()) return Conv::Failed;
        out = v;
        return Conv::Ok;
    }
    auto text = valueText(v);
    if (!text) return Conv::Failed;
    if (typeName == "int")
        out = Tools::safeParseInt(*text, 0);
    else if (typeName == "int[]")
        out = Tools::safeParseIT(*text);
    else if (typeName == "float")
        out = Tools::safeParseFloat(*text, 0);
    else if (typeName == "float[]")
        out = Tools::safeParseFT(*text);
    else
        out = Tools::safeParseST(*text);
    // The parsers' results are taken as they come: once the value has a text, the conversion
    // counts as Ok whatever that text held.
    return Conv::Ok;
}

}  // namespace

// Ties each reply path to its handler, with the payload type given as template argument. It has to
// run before the first command that expects an answer, or the reply would find no handler.
void mgrSdk::awake() {
    SdkBridge::registerCmd<R_channelInfoResult>("/c/channelInfoResult", &mgrSdk::onChannelInfoResult_V6);
    SdkBridge::registerCmd<R_getBaseChannelInfoResult>("/c/getBaseChannelInfoResult",
                                                       &mgrSdk::onBaseChannelInfoResult_V6);
    SdkBridge::registerCmd<R_tezInfoResult>("/c/tezInfoResult", &mgrSdk::onTezInfoResult);
    SdkBridge::registerCmd<R_recorderGameVideoResult>("/c/recorderGameVideoResult",
                                                      &mgrSdk::onRecorderGameVideoResult);
    SdkBridge::registerCmd<R_shareGameVideoResult>("/c/shareGameVideoResult", &mgrSdk::onShareGameVideoResult);
    SdkBridge::registerCmd<R_installShortcutResult>("/c/installShortcutResult", &mgrSdk::onInstallShortcutResult);
    SdkBridge::registerCmd<R_getShortcutStateResult>("/c/getShortcutStateResult", &mgrSdk::onGetShortcutStateResult);
    SdkBridge::registerCmd<R_shareResult>("/c/shareResult", &mgrSdk::onShareResult);
    SdkBridge::registerCmd<R_openJumpGame>("/c/openJumpResult", &mgrSdk::onOpenJumpResult);
    SdkBridge::registerCmd<R_jumpOtherGameNormal>("/c/jumpOtherGameResult", &mgrSdk::onJumpOtherGameResult);
    SdkBridge::registerCmd<R_jumpOtherGameReward>("/c/jumpOtherGameRewardResult",
                                                  &mgrSdk::onJumpOtherGameRewardResult);
    // This reply is handed over as raw Json instead of one of the SdkStruct types.
    SdkBridge::registerCmd<engine::Json>("/c/useCdkey", &mgrSdk::onUseCDKResult);
    SdkBridge::registerCmd<R_openPay>("/c/payResult", &mgrSdk::onPayGoodsResult);
    SdkBridge::registerCmd<R_PrePayResult>("/c/prePayResult", &mgrSdk::onBeforePayResult);
    SdkBridge::registerCmd<R_SetHeadlineIMRankDataResult>("/c/setHeadlineIMRankDataResult",
                                                          &mgrSdk::onSetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_GetHeadlineIMRankDataResult>("/c/getHeadlineIMRankDataResult",
                                                          &mgrSdk::onGetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_AddGameToMyFavoriteResult>("/c/addGameToMyFavorite",
                                                        &mgrSdk::onAddGameToMyFavoriteResult);
    SdkBridge::registerCmd<R_LaunchRewardResult>("/c/launchRewardResult", &mgrSdk::onLaunchRewardResult);
    SdkBridge::registerCmd<R_SetUserCloudStorageDataResult>("/c/setUserCloudStorageResult",
                                                            &mgrSdk::onSetUserCloudStorageDataResult);
    SdkBridge::registerCmd<R_GetUserCloudStorageDataResult>("/c/getUserCloudStorageResult",
                                                            &mgrSdk::onGetUserCloudStorageDataResult);
    SdkBridge::registerCmd<R_QueryShareResult>("/c/queryShareResult", &mgrSdk::onQueryShareResultResult);
    SdkBridge::registerCmd<R_ReportEventToThirdResult>("/c/reportEventToThirdResult",
                                                       &mgrSdk::onReportEventToThirdResult);
    SdkBridge::registerCmd<R_SetClipboardDataResult>("/c/setClipboardDataResult", &mgrSdk::onSetClipboardDataResult);
    SdkBridge::registerCmd<R_checkDebugWhiteUserResult>("/c/checkDebugWhiteUserResult",
                                                        &mgrSdk::onCheckDebugWhiteUserResult);

    // FileRecord reaches the cloud through these function objects. isChnResult is read at each
    // call, so the channel counts as ready only after its information was applied, and stops being
    // ready after a reset.
    FileRecord::cloudChannelReady = [] { return mgrSdk::isChnResult; };
    FileRecord::cloudPush = [](const std::string& saveData, const std::string& userData, bool bImmediately) {
        mgrSdk::setUserCloudStorageData(saveData, userData, bImmediately);
    };
}

void mgrSdk::getBaseChannelInfo() { SdkBridge::sendToSdk("/c/getBaseChannelInfo"); }

void mgrSdk::setVersion() {
    SdkBridge::sendToSdk("/c/setVersion");
    startChannelInfoWait();
    // In debug mode start-up does not depend on a reply. The timer started just above does fire
    // later, but finds the state no longer Waiting and does nothing. With no remote text to apply,
    // only mgrAdv is refreshed.
    if (build_config::DEBUG_MODE) {
        engine::Log::info("---> debug模式");
        mgrAdv::hotfixTez();
        isChnResult = true;
        channelInfoWait_ = WaitState::Done;
    }
}

void mgrSdk::onBaseChannelInfoResult_V6(const R_getBaseChannelInfoResult& data) {
    engine::Log::info("---> onBaseChannelInfoResult");
    baseChannelInfo = data;
}

// The flags are copied before the hot fix, so a remote field of the same name wins over the flag,
// and listeners of the change event see both. The wait is marked as over last, when everything has
// been applied.
void mgrSdk::onChannelInfoResult_V6(const R_channelInfoResult& data) {
    using db::tez_db;
    tez_db::isAbout = data.isAbout;
    tez_db::isThirdExit = data.isThirdExit;
    tez_db::isShareEnabled = data.isShareEnabled;
    tez_db::isPayEnabled = data.isPayEnabled;
    tez_db::isMavMoreGame = data.isMavMoreGame;
    tez_db::isUseSdkRank = data.isUseSdkRank;
    tez_db::isWebView = data.isWebView;
    tez_db::isShowUrlAdIcon = data.isShowUrlAdIcon;
    tez_db::isSupportRecordShare = data.isSupportRecordShare;
    tez_db::isSupportInstallShortcut = data.isSupportInstallShortcut;
    tez_db::isSupportFindMinigames = data.isSupportFindMinigames;
    tez_db::isSupportRecommendationBtn = data.isSupportRecommendationBtn;
    tez_db::is4399Watermark = data.is4399Watermark;
    tez_db::isJumpLeisureEnabled = data.isJumpLeisureEnabled;
    tez_db::isSupportFollowOfficialAccount = data.isSupportFollowOfficialAccount;
    tez_db::isSupportFavoriteGuide = data.isSupportFavoriteGuide;
    tez_db::isSupportVibrate = data.isSupportVibrate;
    tez_db::isSupportHeadlineImRank = data.isSupportHeadlineImRank;
    tez_db::isSupportLaunchReward = data.isSupportLaunchReward;
    tez_db::isSupportUserCloudStorage = data.isSupportUserCloudStorage;
    tez_db::isShowAgeLevelInfo = data.isShowAgeLevelInfo;
    tez_db::ageLevelInfo = data.ageLevelInfo.value_or("");

    // A missing or empty name leaves the earlier h5_channel in place.
    if (data.appName && !data.appName->empty()) {
        std::string lower = *data.appName;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold for non-ASCII bytes.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        h5_channel = lower;
    }
    uuid = data.uuid;
    channelUserId = data.channelUserId;

    hotfixTez_V6(data.tezInfo);

    // A reply after the timeout is still applied in full and moves the state from TimedOut to
    // Done; start-up may have gone on with the defaults by then.
    if (channelInfoWait_ == WaitState::TimedOut) engine::Log::info("mgrSdk: late channel information applied");
    isChnResult = true;
    channelInfoWait_ = WaitState::Done;
}

// Applies new remote values at any time, without touching the channel information wait.
void mgrSdk::onTezInfoResult(const R_tezInfoResult& data) { hotfixTez_V6(data.tezInfo); }

// Text that cannot be parsed, or that is not an object, changes no field, because writing starts
// only after both checks. Fields written before a later exception keep their new values.
void mgrSdk::hotfixTez_V6(const std::optional<std::string>& jsonStr) {
    engine::Log::info("---> hotfixTez_V6");
    if (jsonStr && !jsonStr->empty()) {
        try {
            engine::Json j = engine::parseLimitedJson<engine::Json>(*jsonStr);
            if (!j.is_object()) throw std::runtime_error(std::string("not a JSON object but ") + j.type_name());
            // The whole object is kept, including keys that match no field in tez_db.
            TEZ_INFO = j;
            // The loop goes over the known fields, not over the JSON keys: unknown keys are
            // ignored and a field absent from the text keeps its value. A field that fails to
            // convert or to be set is logged, and the rest still get their turn.
            for (const auto& field : db::tez_db::fieldList()) {
                auto it = j.find(field.name);
                if (it == j.end()) continue;
                engine::Json value;
                Conv c = convertTez(field.typeName, *it, value);
                if (c == Conv::Skipped) continue;
                if (c == Conv::Failed || !field.set(nullptr, value, {}))
                    engine::Log::warning(Format::format("解析tez字段[{0}]失败", field.name));
            }
        } catch (const std::exception& e) {
            engine::Log::error(Format::format("hot fix tez [{0}] error:{1}", cutForLog(*jsonStr), cutForLog(e.what())));
        }
    }
    // Runs even when the text was missing, empty or broken, so mgrAdv and the listeners are
    // brought up to date after every call.
    mgrAdv::hotfixTez();
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_TEZ_CHANGED);
}

void mgrSdk::onCheckDebugWhiteUserResult(const R_checkDebugWhiteUserResult& data) {
    // Only a confirmed check (code 1) says anything about the tester.
    if (data.code == 1) isWhiteUser = data.isWhiteUser;
}

void mgrSdk::onBeforePayResult(const R_PrePayResult& data) {
    if (data.code != 1) return;
    std::string userData = data.userData.value_or("");
    // A list that is present, even an empty one, means that confirmations are held back; without a
    // list they go out at once. Results with a code other than 1 never get this far.
    if (laterMsgList) {
        laterMsgList->push_back({BASE_MSG::SDK_PAY_GOODS_SUC, userData});
        return;
    }
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, userData);
}

void mgrSdk::startAllLaterMsg() {
    if (!laterMsgList) return;
    // The list is moved out and reset before anything is sent. A payment confirmed from inside a
    // listener is then dispatched directly instead of being added to the list under iteration, and
    // a second call finds nothing to do. Held messages go out in order of arrival.
    std::vector<LaterMsg> held = std::move(*laterMsgList);
    laterMsgList.reset();
    for (auto& msg : held) MavEventDispatcher::DispatchEventImm(msg.msgId, msg.data);
}

// ---------------------------------------------------------------- start-up waits

void mgrSdk::startChannelInfoWait() {
    // Both setVersion and waitForStartup come here; only the first call starts the timer, so the
    // timeout counts from whichever came first.
    if (channelInfoWait_ != WaitState::NotStarted) return;
    if (isChnResult) {
        channelInfoWait_ = WaitState::Done;
        return;
    }
    channelInfoWait_ = WaitState::Waiting;
    // The copy lets the timer recognise a reset made in the meantime. The state is tested as well,
    // since a reply may have ended the wait before the time ran out.
    uint64_t gen = generation_;
    Timer::callLater(ChannelSettings::channelInfoTimeout, [gen] {
        if (gen != generation_ || channelInfoWait_ != WaitState::Waiting) return;
        channelInfoWait_ = WaitState::TimedOut;
        engine::Log::error(Format::format(
            "mgrSdk: no channel information within {0} s; start-up goes on with the default remote configuration",
            ChannelSettings::channelInfoTimeout));
    });
}

// A timeout counts as over just like a reply, so a silent SDK cannot hold up start-up for good.
bool mgrSdk::isChannelInfoWaitOver() {
    return isChnResult || channelInfoWait_ == WaitState::Done || channelInfoWait_ == WaitState::TimedOut;
}

bool mgrSdk::isCloudLoadWaitOver() {
    // Skipped counts as over because no load was asked for; NotStarted and Waiting keep
    // waitForStartup polling.
    return cloudLoadWait_ == WaitState::Done || cloudLoadWait_ == WaitState::TimedOut ||
           cloudLoadWait_ == WaitState::Skipped;
}

// Checks about sixty times a second instead of reacting to events. After a reset the loop stops
// without calling onDone, so whoever resets has to call this again.
void mgrSdk::waitForStartup(std::function<void()> onDone) {
    startChannelInfoWait();
    uint64_t gen = generation_;
    // Shared so that every copy of the callback sees the same flag; it is set before onDone runs,
    // which keeps onDone from being called twice.
    auto done = std::make_shared<bool>(false);
    Timer::callLoop(0.016f, [gen, done, onDone = std::move(onDone)](Timer& t) {
        if (gen != generation_ || *done) {
            t.stop();
            return;
        }
        if (!isChannelInfoWaitOver()) return;
        // The cloud load is considered only once the channel information wait is over. Testing for
        // NotStarted keeps a load already begun elsewhere from being requested again.
        if (cloudLoadWait_ == WaitState::NotStarted) {
            if (isCloudStorageInUse())
                getUserCloudStorageData("none");
            else
                cloudLoadWait_ = WaitState::Skipped;
        }
        if (!isCloudLoadWaitOver()) return;
        *done = true;
        t.stop();
        if (onDone) onDone();
    });
}

// Raising the generation disarms the timers still running; the number must grow rather than return
// to a start value, or an old timer could match again. laterMsgList becomes an empty list, not an
// absent one, so payments are held again until startAllLaterMsg. The cloud backup is cancelled
// before it is let go.
void mgrSdk::reset() {
    ++generation_;
    isChnResult = false;
    h5_channel.reset();
    uuid.reset();
    channelUserId.reset();
    baseChannelInfo.reset();
    laterMsgList = std::vector<LaterMsg>{};
    isWhiteUser = false;
    TEZ_INFO.reset();
    channelInfoWait_ = WaitState::NotStarted;
    cloudLoadWait_ = WaitState::NotStarted;
    if (cloudBackup_) cloudBackup_->cancel();
    cloudBackup_.reset();
    resetFeatures();
}

// Runs fn after the delay unless a reset came in between; an empty fn is ignored.
void mgrSdk::debugLater(float seconds, std::function<void()> fn) {
    uint64_t gen = generation_;
    Timer::callLater(seconds, [gen, fn = std::move(fn)] {
        if (gen == generation_ && fn) fn();
    });
}
