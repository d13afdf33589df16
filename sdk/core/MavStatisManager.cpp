/*
 * Turns game events into position-ordered statistics records, saves them in MavStatisStorage and
 * uploads them in batches. postStatisTypeNameData and postVastRel resolve a type and pass on to
 * postVastrelWithType, which updates the level tables, weaves SDK and caller values together by
 * the position table and saves the JSON text. Timers, a pause and start-up trigger uploads, one
 * batch at a time, until onUploadDone hands the result to storage. Settings must be applied before
 * a record is posted, since the user id, app id and reporting switch come from applySettings.
 */
#include "sdk/core/MavStatisManager.h"

#include "platform/engine/OutsideText.h"
#include "platform/engine/WallClock.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavStatisStorage.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTimer.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

namespace {

constexpr size_t kMaxResultChars = 120;

std::string nowText() { return MavTools::GetTime("yyyy-MM-dd HH:mm:ss"); }

// Whole seconds from `ticks` to now, cut toward zero.
int64_t secondsSince(int64_t ticks) {
    // Negative when the wall clock has been set back in between, so callers check the range before
    // using the result.
    return (engine::WallClock::nowTicks() - ticks) / engine::WallClock::kTicksPerSecond;
}

// The first n characters (code points) of a UTF-8 text.
std::string firstChars(const std::string& s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on
        // a character's first byte and never splits one. With n = 1, the bytes C3 A9 61 are cut
        // before 61 and keep the two-byte character whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count++ == n) return s.substr(0, i);
    }
    return s;
}

}  // namespace

std::string MavStatisManager::DEFAULT_TEST_STATISTICS_ADDREES() {
    return MavSettings::host(MavSettings::STATISTICS_HOST) + DEFAULT_TEST_STATISTICS_PATH;
}

// ---------------------------------------------------------------- start-up and settings

void MavStatisManager::Init() {
    MavLog::logInfo(TAG, "MavStatisManager Init");
    // Kept for the whole session: it is the startGame value and is repeated in the onlineTime
    // records.
    gameStartTimeFormattedStr = nowText();
    isGameShowDate = engine::WallClock::nowTicks();

    auto& bus = MavSDKEventDispatcher::getInstance();
    bus.addEventListener("/sdk/tez_did_change", 2,
                         std::make_shared<MavEvent::MavEventCallBack>([](MavEvent&) { Instance().applySettings(); }));
    bus.addEventListener("/sdk/onGameResume", 2,
                         std::make_shared<MavEvent::MavEventCallBack>([](MavEvent&) { Instance().onGameResume(); }));
    bus.addEventListener("/sdk/onGamePause", 2,
                         std::make_shared<MavEvent::MavEventCallBack>([](MavEvent&) { Instance().onGamePause(); }));

    // Comes before the first record, which would otherwise be built without the user id and app id
    // and tested against an unset reporting switch.
    applySettings();
    postVastrelWithType(MavStatisReportType::startGame, {gameStartTimeFormattedStr});
    tryUploadToServer();

    int interval = MavConfig::getIntValue("n_sdk_common_online_time_report_looper_interval", 60);
    // The interval is read once here; applySettings does not touch this loop, so a later
    // configuration change leaves its period alone.
    onlineTimer = MavTimer::callLoop(static_cast<float>(interval), [] { Instance().onOnlineTimer(); }, nullptr);
}

void MavStatisManager::startWork() {
    MavStatisManager& m = Instance();
    MavLog::logInfo(TAG, std::string("MavStatisManager startWork:") + (m.isStartStatis ? "True" : "False"));
}

// Runs at start-up and again on each "/sdk/tez_did_change", so it must be repeatable: every value
// is read afresh and the upload loop is started or stopped to match the switch.
void MavStatisManager::applySettings() {
    userId = MavUserDevice::uuid();
    isStartStatis = MavConfig::getIntValue("i_sdk_vastrel_mode", 0) != 0;
    statisAppid = MavConfig::getStringValue("s_sdk_vastrel_game_id", "");
    mavsdkVersion = MavConfig::getStringValue("s_sdk_version", "");
    accountAddr = MavConfig::getStringValue("s_sdk_vastrel_url", "");
    if (accountAddr.empty()) accountAddr = MavSettings::host(MavSettings::STATISTICS_HOST) + "/batchdataupload";

    // Must follow the normal reads, because it overwrites the user id, address and app id they
    // have just set.
    if (MavDeveloperBuild::debugSwitchOn("isTestStatisticsOpen")) {
        userId = MavStorageManager::getStorage("testUserId", DEFAULT_TEST_USER_ID);
        accountAddr = DEFAULT_TEST_STATISTICS_ADDREES();
        statisAppid = DEFAULT_TEST_STATISTICS_ID;
        MavLog::logInfo(TAG, "isTestStatisticsOpen:true");
        MavLog::logInfo(TAG, "userId:" + userId);
        MavLog::logInfo(TAG, "accountAddr:" + accountAddr);
        MavLog::logInfo(TAG, "statisAppid:" + statisAppid);
    }

    isVastrelEncrypt = MavChannelInfo::channelInfo().isSupportVastrelEncrypt;

    if (isStartStatis) {
        // The check for an existing timer keeps repeated settings changes from stacking several
        // upload loops.
        if (!timer) timer = MavTimer::callLoop(kUploadInterval, [] { Instance().tryUploadToServer(); }, nullptr);
    } else if (timer) {
        timer->stop();
        timer.reset();
    }
}

// ---------------------------------------------------------------- records

bool MavStatisManager::postStatisTypeNameData(const std::vector<std::string>& data) {
    if (data.empty()) return false;
    const auto& names = MavStatisEnum::StatisReportNameDic();
    auto it = names.find(data[0]);
    if (it == names.end()) return false;
    return postVastrelWithType(it->second, std::vector<std::string>(data.begin() + 1, data.end()));
}

// Like postStatisTypeNameData but keyed by id: "8" is levelStart (7 plus one). The ids "1" and "6"
// resolve here although startGame and onlineTime have no entry among the accepted names.
bool MavStatisManager::postVastRel(const std::vector<std::string>& data) {
    if (data.empty()) return false;
    const auto& ids = MavStatisEnum::StatisReportTypeDic();
    auto it = ids.find(data[0]);
    if (it == ids.end()) return false;
    return postVastrelWithType(it->second, std::vector<std::string>(data.begin() + 1, data.end()));
}

// Returns the SDK's values in the order in which the type's positions take them. Their number must
// equal the length of the type's row in StanceFromStatisReportType, or postVastrelWithType refuses
// the record or misplaces values.
std::vector<std::string> MavStatisManager::sdkValues(MavStatisReportType type, const std::string& duration) const {
    using T = MavStatisReportType;
    std::string tezChannel = MavConfig::getStringValue("s_sdk_tez_channel_id", "");
    std::string tezVersion = MavTez::tezVersion();
    if (type == T::startGame) {
        const MavChannelInfo& ch = MavChannelInfo::channelInfo();
        return {userId,
                "",
                MavTools::DeviceUniqueIdentifier(),
                "",
                MavConfig::getStringValue("s_game_name", ""),
                MavConfig::getStringValue("s_sdk_tez_game_id", ""),
                "",
                tezChannel,
                tezVersion,
                ch.osVersionMessage,
                "gameStart",
                "",
                mavsdkVersion,
                ch.equipmentModel,
                "",
                ch.appName,
                "",
                "",
                ""};
    }
    std::vector<std::string> v = {nowText(), userId, "", tezVersion, mavsdkVersion, tezChannel};
    switch (type) {
        case T::payInfo:
        case T::advInfo:
        case T::tezRequest:
        // These types have five SDK positions, so the sixth value, the tez channel, is dropped.
        case T::onlineTime: v.pop_back(); break;
        // Index 3 is the fourth SDK value, and the fourth SDK position of levelComplete is 11, so
        // the duration lands there and the versions and channel move to 12-14.
        case T::levelComplete: v.insert(v.begin() + 3, duration); break;
        default: break;
    }
    return v;
}

bool MavStatisManager::postVastrelWithType(MavStatisReportType type, std::vector<std::string> values) {
    using T = MavStatisReportType;
    const std::vector<int>& stance = MavStatisEnum::StanceFromStatisReportType(type);
    if (stance.empty()) {
        MavLog::logWarning(TAG, "MavStatisReportType type错误");
        return false;
    }

    std::string duration;
    // Dispatched before the positions and the reporting switch are checked, so listeners hear of
    // the event even when no record is saved.
    if (type == T::commonEvent && !values.empty()) {
        MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/commonEventIdPost",
                                                           MavJson({{"commonEventId", values[0]}}));
    } else if (type == T::levelStart) {
        if (values.empty()) {
            MavLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        const std::string& level = values[0];
        if (levelStartMsgList.count(level)) {
            MavLog::logWarning(TAG, "该关卡已经开始");
            return false;
        }
        levelStartMsgList[level] = engine::WallClock::nowTicks();
        // The third caller value is remembered so that onGamePause can repeat it in the level's
        // pause record; "0" stands in when it was not given.
        level_2_isGuide[level] = values.size() >= 3 ? values[2] : "0";
    } else if (type == T::levelComplete) {
        if (values.size() < 2) {
            MavLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        const std::string level = values[0];
        auto it = levelStartMsgList.find(level);
        if (it == levelStartMsgList.end()) {
            MavLog::logWarning(TAG, "该关卡并未开始");
            return false;
        }
        int64_t seconds = secondsSince(it->second);
        // A span over 1000 seconds or a negative one is reported as zero: 1000 stays "1000", while
        // 1001 becomes "0".
        if (seconds > 1000 || seconds < 0) seconds = 0;
        duration = std::to_string(seconds);
        // Only "1" and "0" end the level. Another value, such as the "pause" sent by onGamePause,
        // leaves it started so that it can still be completed later.
        if (values[1] == "1" || values[1] == "0") {
            levelStartMsgList.erase(level);
            level_2_isGuide.erase(level);
        }
    }

    std::vector<std::string> sdk = sdkValues(type, duration);
    std::vector<std::string> positions;
    size_t si = 0, gi = 0, pi = 0;
    // Walks the positions, taking the next SDK value where the row lists the position and the next
    // caller value elsewhere. For levelStart with {"L1", "a", "0"}, positions 0-2 are the SDK's, 3
    // is "L1", 4 is "a", 5-7 are the SDK's and 8 is "0". With too few caller values the walk meets
    // a gap before the SDK values run out and the record is refused; surplus ones are appended at
    // the end.
    for (int p = 0; si < sdk.size() || gi < values.size(); ++p) {
        if (pi < stance.size() && stance[pi] == p) {
            if (si >= sdk.size()) {
                MavLog::logWarning(TAG, "SDK上传占位出错");
                return false;
            }
            positions.push_back(sdk[si++]);
            ++pi;
        } else {
            if (gi >= values.size()) {
                MavLog::logWarning(TAG, "GAME上传占位出错");
                return false;
            }
            positions.push_back(values[gi++]);
        }
    }
    MavLog::logInfo(TAG, "数据验证成功");

    // Checks and level book-keeping have already run, so levels stay tracked while reporting is
    // off. True therefore means that the record was well formed, not that it was saved.
    if (!isStartStatis) {
        MavLog::logInfo(TAG, "MavStatisManager 未开启");
        return true;
    }
    MavStatisStorage::Instance().saveItem(recordText(type, positions));
    return true;
}

std::string MavStatisManager::recordText(MavStatisReportType type, const std::vector<std::string>& positions) const {
    MavJson record = MavJson::object();
    // The id part is the enum value plus one, so levelStart gives the app id followed by "-8".
    record["typeid"] = statisAppid + "-" + MavStatisEnum::GetStringFromStatisReportType(type);
    record["updata"] = positions;
    return record.dump();
}

void MavStatisManager::reportTezResultWithFailMsg(const std::optional<std::string>& result, const std::string& failMsg) {
    std::string status, message, resultText;
    if (result) {
        status = "success";
        resultText = firstChars(*result, kMaxResultChars);
    } else {
        message = firstChars(failMsg, kMaxResultChars);
        // Counts by the shortened text, so messages that share their first 120 characters share
        // one limit. The first five are posted and the sixth returns early, which keeps a
        // repeating failure from filling the storage.
        int& count = tezFailMsgCountMap[message];
        if (count >= 5) return;
        ++count;
        status = "failed";
    }
    postStatisTypeNameData({"tezRequest", "tezRequest", status, message, resultText});
}

void MavStatisManager::ReportLaunchSence(const std::string& scene) {
    postStatisTypeNameData({"commonEvent", MavStatisEventId::LAUNCH_SCENE, scene, ""});
}

// ---------------------------------------------------------------- upload

void MavStatisManager::tryUploadToServer() {
    MavStatisStorage& storage = MavStatisStorage::Instance();
    // One batch at a time: a call during an upload does nothing, and the records wait for a later
    // trigger.
    if (storage.uploading()) return;
    if (!MavHttp::Inst) {
        MavLog::logError(TAG, "MavHttp not initialised");
        return;
    }
    size_t n = std::min(static_cast<size_t>(MavStatis_vastrel_max_count), storage.cacheNum());
    if (n == 0) return;
    // Begun only after the checks for MavHttp and for an empty cache, so that no batch is opened
    // without a request whose callback will close it.
    const std::vector<std::string>& batch = storage.beginUpload(n);
    // Each record is already JSON text, so joining them with commas inside brackets gives a valid
    // array without parsing them again.
    std::string body = "[";
    for (size_t i = 0; i < batch.size(); ++i) {
        if (i) body += ",";
        body += batch[i];
    }
    body += "]";
    MavLog::logInfo(TAG, "postString:" + engine::cutForLog(body));
    if (isVastrelEncrypt) {
        MavHttp::Inst->PostEncryption(accountAddr, body,
                                        [](bool ok, const std::string&) { Instance().onUploadDone(ok, true); });
    } else {
        net::Form form;
        form.addField("updata", body);
        MavHttp::Inst->PostRequest(accountAddr, form,
                                     [](bool ok, const std::string&) { Instance().onUploadDone(ok, false); });
    }
}

void MavStatisManager::onUploadDone(bool ok, bool encrypted) {
    if (encrypted) MavLog::logInfo(TAG, ok ? "加密上报成功" : "加密上报失败");
    else MavLog::logInfo(TAG, ok ? "普通上报成功" : "普通上报失败");
    // Failure is passed on as well, since the uploading() check in tryUploadToServer relies on
    // storage knowing that the batch has ended.
    MavStatisStorage::Instance().finishUpload(ok);
}

// ---------------------------------------------------------------- online time and visibility

void MavStatisManager::onOnlineTimer() {
    if (!isGameShow) return;
    int64_t s = secondsSince(isGameShowDate);
    MavLog::logInfo(TAG, "startTimeReportTimer:前台上报在线时长" + std::to_string(s));
    if (s < 1 || s > 86399) return;
    // Moves the mark so that the next record counts only time since this one. A tick with less
    // than a full second returns above without moving it, so that time is counted next time.
    isGameShowDate = engine::WallClock::nowTicks();
    postVastrelWithType(MavStatisReportType::onlineTime, {gameStartTimeFormattedStr, std::to_string(s)});
    tryUploadToServer();
}

void MavStatisManager::onGamePause() {
    if (!isGameShow) return;
    // Cleared first, so a repeated pause or an online tick in the background adds no second record
    // for the same stretch.
    isGameShow = false;
    int64_t s = secondsSince(isGameShowDate);
    MavLog::logInfo(TAG, "游戏暂停上报在线时长:" + std::to_string(s));
    if (s >= 1 && s <= 86400)
        postVastrelWithType(MavStatisReportType::onlineTime, {gameStartTimeFormattedStr, std::to_string(s)});
    // The names are copied because postVastrelWithType works on levelStartMsgList and can erase
    // from it, which would break a loop running over the map itself.
    std::vector<std::string> levels;
    for (const auto& [level, start] : levelStartMsgList) levels.push_back(level);
    for (const auto& level : levels) {
        auto flag = level_2_isGuide.find(level);
        // Eight caller values fill positions 3-10, the gap between the SDK's 0-2 and 11-14; a
        // shorter list would be refused.
        postVastrelWithType(MavStatisReportType::levelComplete,
                            {level, "pause", "", "", "", "", "", flag == level_2_isGuide.end() ? "0" : flag->second});
    }
    tryUploadToServer();
}

void MavStatisManager::onGameResume() {
    if (isGameShow) return;
    isGameShow = true;
    isGameShowDate = engine::WallClock::nowTicks();
    // Restarts the open levels' clocks so that background time is not counted. A level played for
    // 40 seconds, paused, then finished 25 seconds after the resume gives a pause record of "40"
    // and a final one of "25".
    for (auto& [level, start] : levelStartMsgList) start = isGameShowDate;
}
