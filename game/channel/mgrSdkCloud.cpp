// The cloud save of the channel manager: the start-up download, which picks the copy
// with the higher "__age__", and the uploads the save record's flush timer asks for.
#include "framework/build_config.h"
#include "framework/config/tez_db.h"
#include "framework/core/Format.h"
#include "framework/core/Timer.h"
#include "framework/save/FileRecord.h"
#include "framework/save/RetriedWrite.h"
#include "game/channel/ChannelSettings.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrDebug.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/WriteRetry.h"
#include "sdk/core/MavSdkMiddleware.h"

using namespace SdkStruct;

namespace {

// Keys whose values are JSON texts that their owners parse at start.
bool holdsJson(const std::string& key) {
    // rfind with position 0 can match only at the start, so this is a prefix test: "mgrGame"
    // passes, "my_mgr" does not.
    return key.rfind("mgr", 0) == 0 || key == "items_data" || key == "aotu_increase_data" || key == "KEY_ADV_DATA" ||
           key == "key_game_statistics";
}

// The retry state sits in a function-local static, built on first use, so the backup writes of one
// run share it; the StaticReset entry below clears it between runs.
engine::WriteRetry& backupRetry() {
    static engine::WriteRetry r("mgrSdk");
    return r;
}
const bool kReset = engine::StaticReset::add("mgrSdkCloudBackup", [] { backupRetry().reset(); });

}  // namespace

bool mgrSdk::isCloudStorageInUse() {
    return isChnResult && db::tez_db::isSupportUserCloudStorage && db::tez_db::b_custom_use_cloud_storage == 1;
}

void mgrSdk::startCloudLoadWait() {
    // Only the first download of a run opens the wait. A later call leaves the state alone, so its
    // reply finds no Waiting state and is dropped.
    if (cloudLoadWait_ != WaitState::NotStarted) return;
    cloudLoadWait_ = WaitState::Waiting;
    uint64_t gen = generation_;
    Timer::callLater(ChannelSettings::cloudLoadTimeout, [gen] {
        if (gen != generation_ || cloudLoadWait_ != WaitState::Waiting) return;
        cloudLoadWait_ = WaitState::TimedOut;
        // With the state at TimedOut the backup's callback would return without using the cloud
        // copy, so further write attempts would serve nothing.
        if (cloudBackup_) cloudBackup_->cancel();
        cloudBackup_.reset();
        engine::Log::error(Format::format(
            "mgrSdk: no cloud save within {0} s; the local record is used and nothing goes to the cloud in this run",
            ChannelSettings::cloudLoadTimeout));
    });
}

void mgrSdk::getUserCloudStorageData(const std::string& userData) {
    C_GetUserCloudStorageData cmd;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/getUserCloudStorage", cmd);
    startCloudLoadWait();
    debugReply(kDebugReplyDelay, 1, userData, &onGetUserCloudStorageDataResult, "");
}

void mgrSdk::setUserCloudStorageData(const std::string& saveData, const std::string& userData, bool bImmediately) {
    C_SetUserCloudStorageData cmd;
    cmd.userData = userData;
    cmd.data = saveData;
    // The flag travels as the text "1" or "0", not as a JSON boolean.
    cmd.immediately = bImmediately ? "1" : "0";
    SdkBridge::sendToSdk("/c/setUserCloudStorage", cmd);
    debugReply(kDebugReplyDelay, 1, userData, &onSetUserCloudStorageDataResult, "");
}

// One bad value rejects the whole record, so local and cloud values never mix. Empty values and
// keys outside holdsJson pass unchecked.
bool mgrSdk::cloudRecordUsable(const std::map<std::string, std::string>& record) {
    for (const auto& [key, value] : record) {
        if (value.empty() || !holdsJson(key)) continue;
        // The limit test runs first, so a text that breaks the limits never reaches the parser.
        if (engine::jsonLimitBreach(value) || !engine::Json::accept(value)) {
            engine::Log::warning("mgrSdk: the cloud save is not used, its value \"" + key +
                                 "\" is not JSON; the local record stays");
            return false;
        }
    }
    return true;
}

void mgrSdk::onGetUserCloudStorageDataResult(const R_GetUserCloudStorageDataResult& data) {
    // The first reply of the start-up load decides. While its backup is still being written the
    // state remains Waiting, so cloudBackup_ is tested too; otherwise a second reply could start a
    // second replacement.
    if (cloudLoadWait_ != WaitState::Waiting || cloudBackup_) {
        engine::Log::info("mgrSdk: cloud save reply outside the start-up load, ignored");
        return;
    }
    // Any code but 1 keeps the local record, yet the load counts as completed, so uploads are
    // allowed from here on.
    if (data.code != 1) {
        cloudLoadWait_ = WaitState::Done;
        FileRecord::bCloudStorageStartupLoadedOnce = true;
        return;
    }
    std::optional<FileRecord::Record> cloud;
    try {
        // Decoding goes into a temporary, so a false result or an exception leaves `cloud` null
        // and the local record stays. Missing data is decoded as an empty text.
        FileRecord::Record decoded;
        if (FileRecord::decodeSavedData(data.data.value_or(""), decoded)) cloud = std::move(decoded);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mgrsdk.loadCloudDataError") + engine::cutForLog(e.what()));
        cloud.reset();
    }
    const int64_t localAge = FileRecord::getLocalAge();
    const int64_t cloudAge = FileRecord::getRecordAge(cloud ? &*cloud : nullptr);
    mgrDebug::cloundInfoStr = Format::format("l={0}c={1}", localAge, cloudAge);
    // The comparison is strict: local 12 against cloud 12 keeps the local record, 12 against 15
    // goes on to the content check.
    if (cloud && localAge < cloudAge && cloudRecordUsable(*cloud)) {
        // A fresh record (age 0) holds nothing worth keeping; any other is copied first, and
        // the load waits until the copy is written.
        if (localAge > 0) {
            const uint64_t gen = generation_;
            // The shared pointer keeps the decoded record alive across write attempts and keeps
            // the callback copyable, as std::function needs.
            auto winner = std::make_shared<FileRecord::Record>(std::move(*cloud));
            // The record is encoded inside the write function, so an attempt stores the local
            // record as it is at that moment.
            auto backup = RetriedWrite::start(
                backupRetry(), std::string("the copy of the local record ") + CLOUD_REPLACED_BACKUP,
                [] { return MavSdkMiddleware::writeFile(CLOUD_REPLACED_BACKUP, FileRecord::encodeRecord()); },
                [gen, winner, cloudAge, localAge](bool) {
                    // A reset or the time-out may have come between two attempts; the cloud copy
                    // must then no longer replace the record.
                    if (gen != generation_ || cloudLoadWait_ != WaitState::Waiting) return;
                    cloudBackup_.reset();
                    useCloudRecord(std::move(*winner), cloudAge, localAge);
                },
                0);
            // When the first write succeeds at once, the callback has already run. Storing the
            // finished backup then would leave a stale pointer behind, so only an unfinished one
            // is kept.
            if (!backup->finished()) cloudBackup_ = std::move(backup);
            return;
        }
        useCloudRecord(std::move(*cloud), cloudAge, localAge);
        return;
    }
    // The local copy won or the cloud copy was unusable. The load still counts as completed, so
    // later uploads may overwrite the cloud's copy.
    cloudLoadWait_ = WaitState::Done;
    FileRecord::bCloudStorageStartupLoadedOnce = true;
}

void mgrSdk::useCloudRecord(FileRecord::Record cloud, int64_t cloudAge, int64_t localAge) {
    engine::Log::info(
        Format::format("mgrSdk: the cloud save (age {0}) replaces the local record (age {1})", cloudAge, localAge));
    // The record is swapped before the state turns to Done, because waitForStartup lets the splash
    // go on as soon as it sees Done.
    FileRecord::useStorage(std::move(cloud));
    cloudLoadWait_ = WaitState::Done;
    FileRecord::bCloudStorageStartupLoadedOnce = true;
}

// The result only feeds the debug counters; a failed upload is not sent again from here.
void mgrSdk::onSetUserCloudStorageDataResult(const R_SetUserCloudStorageDataResult& data) {
    if (data.code == 1)
        ++mgrDebug::saveCloudStorageSuccessCount;
    else
        ++mgrDebug::saveCloudStorageFaildCount;
}
