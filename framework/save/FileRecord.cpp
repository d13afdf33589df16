/*
 * Keeps a map of strings in memory as the save record and stores it as JSON text in one file, with
 * larger values in side files that the record lists by name. init reads and decodes the file, then
 * starts a timer; changes just set bNeedFlush, and the timer step writes a marked record and
 * offers the last written text to the cloud channel. Callbacks that may arrive late carry the
 * value of generation_ from when they were made, and reset raises it so that they do nothing in
 * the next run.
 */
#include "framework/save/FileRecord.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/config/tez_db.h"
#include "framework/core/Tools.h"
#include "framework/save/RecordText.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/WriteRetry.h"
#include "platform/ui/TimerService.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace {

const bool kReset = engine::StaticReset::add("FileRecord", [] { FileRecord::reset(); });

int64_t localSecond() { return Tools::nowSecond(); }
// The save and cloud gaps are measured on this clock; localSecond fills the whole-second fields
// lastSaveTime and lastCloudSaveTime.
double realNow() { return engine::Time::unscaledTime(); }

// Writes of the record started so far; a failed one gives the gap back only when no later
// one started.
uint64_t g_writes = 0;
// Set while the timer step writes.
bool g_timerWrite = false;

engine::WriteRetry& retry() {
    static engine::WriteRetry r("[FileRecord]");
    return r;
}

// The whole string must be a number: "12" gives 12, while "", "12a" and a value too large for 64
// bits give nothing.
std::optional<int64_t> parseInt(const std::string& s) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Splits at semicolons and skips empty parts: "a.dat;;b.dat" gives "a.dat" and "b.dat", and an
// empty list gives no names.
std::vector<std::string> splitFiles(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The game file's text as the facade's back ends give it before readFile returns; empty
// when it is missing.
std::string gameFileText(const std::string& name) {
    std::string text;
    MavSdkMiddleware::readFile(name, [&text](const std::string& t) { text = t; });
    return text;
}

}  // namespace

// Once the record is loaded, a further call just answers true. The callback gets true even when
// the file was missing or damaged, since readRecord has put a new record in place by then.
void FileRecord::init(SuccessCallback callback) {
    if (timerStarted_) {
        if (callback) callback(true);
        return;
    }
    RECORD_DATA_FILE = RECORD_FILE_NAME;
    engine::Log::info("rp" + RECORD_DATA_FILE);
    uint64_t gen = generation_;
    MavSdkMiddleware::readFile(RECORD_DATA_FILE, [gen, callback](const std::string& text) {
        // Drops an answer that belongs to a run before a reset, and keeps overlapping reads from
        // loading the record and adding the timer twice.
        if (gen != generation_ || timerStarted_) return;
        readRecord(text);
        timerStarted_ = true;
        ui::Timers::inst().add(TIMER_INTERVAL, 0, [gen] {
            // reset does not remove the timer, so an old one has to recognise by its generation
            // that it no longer counts.
            if (gen == generation_) onTimer();
        });
        if (callback) callback(true);
    });
}

// Fills a local map and moves it to `out` on success alone, so the caller's record stays untouched
// by a text that fails halfway.
FileRecord::Decoded FileRecord::decode(const std::string& text, Record& out) {
    if (text.empty()) return Decoded::Empty;
    Record map;
    try {
        auto j = engine::parseLimitedJson<nlohmann::json>(text);
        if (!j.is_object()) throw std::runtime_error("the record is not a JSON object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            // One value that is not a string makes the whole text count as damaged; the handler
            // below catches this exception.
            if (!it->is_string()) throw std::runtime_error("the value of \"" + it.key() + "\" is not a string");
            map.emplace(it.key(), it->get<std::string>());
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("FileRecord._decodeData ") + engine::cutForLog(e.what()));
        return Decoded::Damaged;
    }
    auto v = map.find(RECORD_VERSION_KEY);
    // A record without a version entry is treated like one of another version.
    if (v == map.end() || v->second != RECORD_VERSION) return Decoded::OtherVersion;
    out = std::move(map);
    return Decoded::Ok;
}

// Only logs and answers yes or no. The reset that the messages speak of is done by readRecord, so
// decodeSavedData can test a text without touching the current record.
bool FileRecord::reportDecoded(Decoded result) {
    switch (result) {
        case Decoded::Ok:
            return true;
        case Decoded::Empty:
            engine::Log::warning("提示] FileRecord._readRecord 存档未找到！重置存档！");
            return false;
        case Decoded::Damaged:
            engine::Log::warning("警告] FileRecord._readRecord 存档数据损坏！重置存档！");
            return false;
        case Decoded::OtherVersion:
            engine::Log::warning("警告] FileRecord._readRecord 存档版本改变！重置存档！");
            return false;
    }
    return false;
}

bool FileRecord::decodeSavedData(const std::string& recordText, Record& out) {
    return reportDecoded(decode(recordText, out));
}

// Every outcome but Ok ends in resetRecord, so a record exists when this returns. Only a damaged
// text is kept aside; an empty one or one of another version is not.
void FileRecord::readRecord(const std::string& text) {
    Record map;
    Decoded result = decode(text, map);
    if (reportDecoded(result)) {
        record = std::move(map);
        engine::Log::info("---> 读取存档！");
        return;
    }
    if (result == Decoded::Damaged) {
        // Kept aside before the new record replaces the file, under the first free name
        // ("record_game943.bad", then ".bad.2", ...), so an earlier copy is never replaced.
        std::string base = RECORD_DATA_FILE + BAD_RECORD_SUFFIX;
        std::string bad = base;
        // A name counts as free when its file reads as empty, which covers a missing file too.
        for (int n = 2; !gameFileText(bad).empty(); ++n) bad = base + "." + std::to_string(n);
        if (MavSdkMiddleware::writeFile(bad, text))
            engine::Log::warning("[FileRecord] the damaged record was kept as " + bad);
        else
            engine::Log::error("[FileRecord] the damaged record could not be kept as " + bad);
    }
    resetRecord();
}

// Deletes the side files but leaves the list entry as it is; both callers empty it right
// afterwards. The names come from record text, so each is checked before a file is deleted.
void FileRecord::deleteListedFiles() {
    if (!record) return;
    auto it = record->find(RECORD_FILES_KEY);
    if (it == record->end()) return;
    for (const auto& name : splitFiles(it->second)) {
        if (MavSdkMiddleware::isPlainFileName(name))
            MavSdkMiddleware::deleteFile(name);
        else
            engine::Log::warning("[FileRecord] side file not deleted, not a plain file name: " + name);
    }
}

void FileRecord::resetRecord() {
    // Must come before the assignment below, which throws away the list of files to delete.
    deleteListedFiles();
    record = Record{{RECORD_AGE_KEY, "0"}, {RECORD_VERSION_KEY, RECORD_VERSION}, {RECORD_FILES_KEY, ""}};
    bNeedFlush = true;
    isNewRecord = true;
}

// Gives nothing both for an unknown key and for a record that is not loaded yet.
std::optional<std::string> FileRecord::getData(const std::string& key) {
    if (!record) return std::nullopt;
    auto it = record->find(key);
    if (it == record->end()) return std::nullopt;
    return it->second;
}

void FileRecord::setData(const std::string& key, const std::string& value) {
    if (!record) {
        engine::Log::error("[FileRecord] setData before the record is loaded, ignored: " + key);
        return;
    }
    (*record)[key] = value;
    // Every call raises the age by one, even when the value did not change: "7" becomes "8". A
    // missing or unreadable age counts as 0 and becomes "1".
    auto& age = (*record)[RECORD_AGE_KEY];
    age = std::to_string(parseInt(age).value_or(0) + 1);
    bNeedFlush = true;
}

// Returns -1 when there is no map, no age entry or no readable number, which keeps these cases
// apart from a new record of age 0.
int64_t FileRecord::getRecordAge(const Record* map) {
    if (!map) return -1;
    auto it = map->find(RECORD_AGE_KEY);
    if (it == map->end()) return -1;
    return parseInt(it->second).value_or(-1);
}

int64_t FileRecord::getLocalAge() {
    if (!record) return 0;
    // Turns the -1 of an unreadable age into 0, so callers never see a negative local age.
    return std::max<int64_t>(0, getRecordAge(&*record));
}

// Takes the map as given, without the version check that decode makes, and marks it for writing.
void FileRecord::useStorage(Record map) {
    record = std::move(map);
    bNeedFlush = true;
}

// Without `clear` the other entries stay in memory; with it just age, version and an empty file
// list remain. The record stays loaded either way, so setData is still accepted afterwards.
void FileRecord::deletAllData(bool clear) {
    if (!record) {
        engine::Log::error("[FileRecord] deletAllData before the record is loaded, ignored");
        return;
    }
    deleteListedFiles();
    if (clear) {
        record->clear();
        (*record)[RECORD_AGE_KEY] = "0";
    }
    (*record)[RECORD_VERSION_KEY] = DELETED_VERSION;
    (*record)[RECORD_FILES_KEY] = "";
    // The fallback name is needed because useStorage can supply a record before init has set
    // RECORD_DATA_FILE.
    MavSdkMiddleware::deleteFile(RECORD_DATA_FILE.empty() ? std::string(RECORD_FILE_NAME) : RECORD_DATA_FILE);
}

// The value goes to its own file at once, while the record only notes the file name, so that a
// reset or a deletion can find the file later.
void FileRecord::setDataToFile(const std::string& file, const std::string& value) {
    if (!record) {
        engine::Log::error("[FileRecord] setDataToFile before the record is loaded, ignored: " + file);
        return;
    }
    if (!MavSdkMiddleware::isPlainFileName(file)) {
        engine::Log::error("[FileRecord] setDataToFile: not a plain file name: " + file);
        return;
    }
    // Only a file that reached the disk is listed.
    if (!MavSdkMiddleware::writeFile(file, value)) {
        engine::Log::error("[FileRecord] setDataToFile: " + file + " could not be written, not listed");
        return;
    }
    auto& list = (*record)[RECORD_FILES_KEY];
    if (list.empty()) {
        list = file;
        bNeedFlush = true;
    } else {
        auto names = splitFiles(list);
        // Whole names are compared: with "aa.dat" listed, a text search would wrongly take "a.dat"
        // as present. Writing a listed file again changes neither the list nor the mark.
        if (std::find(names.begin(), names.end(), file) == names.end()) {
            list += ";" + file;
            bNeedFlush = true;
        }
    }
}

void FileRecord::getDataFromFile(const std::string& file, const std::function<void(const std::string&)>& callback) {
    MavSdkMiddleware::readFile(file, callback);
}

// Without a record this gives an empty JSON object. The warning about replaced bytes appears once
// per run, remembered in warnedUtf8_.
std::string FileRecord::encodeRecord() {
    if (!record) return "{}";
    bool replaced = false;
    std::string text = record_text::encode(*record, &replaced);
    // Invalid UTF-8 in a value must not stop every later write: the bad sequences are
    // replaced.
    if (replaced && !warnedUtf8_)
        engine::Log::warning("[FileRecord] a value holds invalid UTF-8; it is written with the bad bytes replaced");
    warnedUtf8_ = warnedUtf8_ || replaced;
    return text;
}

// True means that a write was started, not that it succeeded; the outcome is handled in `done`.
// With `whateverTheGap` set, both the save gap and the retry wait are skipped.
bool FileRecord::tryWrite(bool whateverTheGap) {
    if (!record) return false;
    double now = realNow();
    if (!lastSaveRealTime_ && !whateverTheGap) {
        // The first try of a run only starts the gap.
        lastSaveRealTime_ = now;
        lastSaveTime = localSecond();
        return false;
    }
    // With the gap of 1 second, a run whose first try came at 5.0 is refused at 5.6 and may write
    // from 6.0 on.
    if (!whateverTheGap && now < *lastSaveRealTime_ + static_cast<double>(SAVE_SEC_GAP)) return false;
    // After a failure the next try waits its gap too (the runner's exit does not).
    if (!whateverTheGap && !retry().due()) return false;
    // While the file writer's thread runs, the text is made and written there from a copy of
    // the record, and the result comes back on the main thread, where a failed write marks
    // the record again; otherwise all of it happens before the write call returns.
    struct Pass {
        std::shared_ptr<const Record> copy;
        std::string text;
        bool made = false;
        bool replaced = false;
        bool returned = false;
    };
    auto pass = std::make_shared<Pass>();
    // The writer thread needs its own copy, since setData may change the live record on the main
    // thread while the text is being made.
    if (engine::FileWriter::running()) pass->copy = std::make_shared<const Record>(*record);
    const bool wasMarked = bNeedFlush;
    const std::optional<double> before = lastSaveRealTime_;
    const uint64_t gen = generation_;
    const uint64_t write = ++g_writes;
    const bool fromTimer = g_timerWrite;
    // Cleared before the write starts, so a setData during a background write sets the mark again
    // and its change goes out with a later write.
    bNeedFlush = false;
    // Also set up front, so tries made while this write is under way already wait for the gap;
    // `before` allows it to be taken back.
    lastSaveRealTime_ = now;
    auto bytes = [pass] {
        // The text stays in `pass` because `done` needs it as the last written text. A replaced
        // byte is only noted here for the copy, as warnedUtf8_ is left to the main thread.
        pass->text = pass->copy ? record_text::encode(*pass->copy, &pass->replaced) : encodeRecord();
        pass->copy.reset();
        pass->made = true;
        return pass->text;
    };
    auto done = [pass, wasMarked, before, gen, write, fromTimer](bool written) {
        if (gen != generation_) return;
        if (pass->replaced && !warnedUtf8_)
            engine::Log::warning("[FileRecord] a value holds invalid UTF-8; it is written with the bad bytes replaced");
        warnedUtf8_ = warnedUtf8_ || pass->replaced;
        if (!written) {
            // Marked again; the next try waits out the retry gap.
            bNeedFlush = bNeedFlush || wasMarked;
            // If write 4 has begun by the time write 3 fails, the start time of write 4 stays in
            // force.
            if (write == g_writes) lastSaveRealTime_ = before;
            retry().failed("the record " + RECORD_DATA_FILE, "the storage did not write it");
            return;
        }
        retry().written("the record " + RECORD_DATA_FILE);
        lastSaveTime = localSecond();
        // Recorded after success alone, so the cloud push, which sends this text, never gets ahead
        // of the file.
        if (pass->made) _lastLocalWriteRecordStr = std::move(pass->text);
        // A timer step pushes what it wrote; a write finished later pushes when it is done.
        if (fromTimer && pass->returned) trySaveCloudStorage(false);
    };
    MavSdkMiddleware::writeFileInBackground(RECORD_DATA_FILE, bytes, done);
    // While this is still false, `done` is running inside the call above and leaves the cloud push
    // to onTimer, which makes it right after tryWrite; this avoids trying the push twice in one
    // step.
    pass->returned = true;
    return true;
}

// Does not look at bNeedFlush, so an unmarked record can be written too.
void FileRecord::flush() {
    if (writeEnable) tryWrite();
}

// Writes at once if there is something to write, without waiting for the save gap or the retry
// gap.
void FileRecord::writeMarkedNow() {
    if (writeEnable && bNeedFlush) tryWrite(true);
}

void FileRecord::markFlush() { bNeedFlush = true; }

bool FileRecord::writeFailing() { return retry().failing(); }

void FileRecord::onTimer() {
    if (!record) return;
    if (writeEnable && bNeedFlush) {
        // tryWrite copies this flag during the call, so it can be lowered straight after, even if
        // the write itself finishes later.
        g_timerWrite = true;
        tryWrite();
        g_timerWrite = false;
    }
    // Tried in every step, written or not, because an earlier push may have been held back by the
    // cloud gap or a channel that was not ready.
    trySaveCloudStorage(false);
}

// `bImmediately` lifts just the time gap; the start-up load, a changed text, a ready channel and
// the configuration switches are required in any case.
void FileRecord::trySaveCloudStorage(bool bImmediately) {
    if (!bCloudStorageStartupLoadedOnce || !_lastLocalWriteRecordStr || _lastLocalWriteRecordStr->empty()) return;
    if (_lastLocalWriteRecordStr == _lastCloudWriteRecordStr) return;
    if (!cloudChannelReady || !cloudChannelReady()) return;
    if (!db::tez_db::isSupportUserCloudStorage || db::tez_db::b_custom_use_cloud_storage != 1) return;
    double now = realNow();
    // "More than 59 whole seconds": at least 60 s of real time.
    if (!bImmediately && lastCloudRealTime_ && now - *lastCloudRealTime_ < static_cast<double>(CLOUD_SAVE_GAP + 1))
        return;
    if (!cloudPush) return;
    // Noted before the push, so the same text is not sent again in the next step.
    _lastCloudWriteRecordStr = _lastLocalWriteRecordStr;
    lastCloudRealTime_ = now;
    lastCloudSaveTime = localSecond();
    cloudPush(*_lastCloudWriteRecordStr, "none", bImmediately);
}

void FileRecord::reset() {
    // Makes open reads, writes and the old timer step stale. g_writes needs no reset, because
    // `done` checks the generation before it compares write numbers.
    ++generation_;
    RECORD_PATH_ROOT.clear();
    RECORD_DATA_FILE.clear();
    record.reset();
    bNeedFlush = false;
    writeEnable = true;
    isNewRecord = false;
    compressEnable = false;
    lastSaveTime = 0;
    SAVE_SEC_GAP = 1;
    SAVE_SEC_GAP_WEBGL = 10;
    lastCloudSaveTime = 0;
    CLOUD_SAVE_GAP = 59;
    bCloudStorageStartupLoadedOnce = false;
    _lastCloudWriteRecordStr.reset();
    _lastLocalWriteRecordStr.reset();
    cloudChannelReady = nullptr;
    cloudPush = nullptr;
    lastSaveRealTime_.reset();
    lastCloudRealTime_.reset();
    // Lets init read the file and start a new timer again.
    timerStarted_ = false;
    retry().reset();
    warnedUtf8_ = false;
}
