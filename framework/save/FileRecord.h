#pragma once
// The save record: every owner's state under its own key, as text, in one map that is
// stored as one JSON object of strings in the game file "record_game943" through the SDK
// facade. A 0.5 s timer of real time writes a changed record, at most once a second (the
// first write of a run at least one second after the first change) and, where the channel
// and the remote configuration allow it, pushes the last written text to the channel's
// cloud storage at most once a minute. Nothing else writes the file, but for the runner's
// exit (writeMarkedNow). A write that fails leaves the record marked; the timer tries again
// after the growing gaps of engine::WriteRetry (monotonic clock), logging one line when the
// failures start and one when the record is written again.
//
// The gaps are measured in real elapsed time (engine real time), so a local clock moved
// back never holds writes or pushes back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

using SuccessCallback = std::function<void(bool)>;

class FileRecord {
public:
    using Record = std::map<std::string, std::string>;

    static constexpr const char* RECORD_FILE_NAME = "record_game943";
    static constexpr const char* RECORD_VERSION_KEY = "__version__";
    static constexpr const char* RECORD_AGE_KEY = "__age__";
    static constexpr const char* RECORD_FILES_KEY = "__files__";
    static constexpr const char* RECORD_VERSION = "1";
    // Written by deletAllData so that the next start discards the record.
    static constexpr const char* DELETED_VERSION = "1123698745";
    // A record that cannot be decoded is kept aside under this suffix (".bad.2", ".bad.3"
    // for later ones).
    static constexpr const char* BAD_RECORD_SUFFIX = ".bad";
    static constexpr float TIMER_INTERVAL = 0.5f;

    static inline std::string RECORD_PATH_ROOT;
    // "record_game943" after init.
    static inline std::string RECORD_DATA_FILE;
    // Null until loaded.
    static inline std::optional<Record> record;
    // The record has changes not yet written.
    static inline bool bNeedFlush = false;
    static inline bool writeEnable = true;
    static inline bool isNewRecord = false;
    static inline bool compressEnable = false;
    // Local clock second of the last write / cloud push (0 = none yet); informational,
    // the gaps use real time.
    static inline int64_t lastSaveTime = 0;
    static inline int64_t SAVE_SEC_GAP = 1;
    static inline int64_t SAVE_SEC_GAP_WEBGL = 10;
    static inline int64_t lastCloudSaveTime = 0;
    // A push needs more than this many whole seconds since the last one.
    static inline int64_t CLOUD_SAVE_GAP = 59;
    // Set by the channel services once the start-up cloud load has answered.
    static inline bool bCloudStorageStartupLoadedOnce = false;
    static inline std::optional<std::string> _lastCloudWriteRecordStr;
    static inline std::optional<std::string> _lastLocalWriteRecordStr;

    // Hooks the channel layer sets: whether the channel information has arrived, and the
    // cloud push itself (save text, user data, immediately). Unset: nothing is pushed.
    static inline std::function<bool()> cloudChannelReady;
    static inline std::function<void(const std::string& saveData, const std::string& userData, bool bImmediately)>
        cloudPush;

    // Loads the record (a missing, damaged or other-version file starts a new one), starts
    // the 0.5 s timer and calls callback(true). A second call only calls back.
    static void init(SuccessCallback callback);

    // The stored text, or null when the key is absent (or nothing is loaded yet).
    static std::optional<std::string> getData(const std::string& key);
    // Stores the value, adds 1 to "__age__" and marks the record; before init it is
    // logged and ignored.
    static void setData(const std::string& key, const std::string& value);

    // Parses a saved text; true with the map when it is a record of version "1".
    static bool decodeSavedData(const std::string& recordText, Record& out);
    // "__age__" of the map; -1 when there is no map or no readable age.
    static int64_t getRecordAge(const Record* map);
    // "__age__" of the current record; 0 when there is none.
    static int64_t getLocalAge();
    // Replaces the whole record (a newer one from cloud storage) and marks it.
    static void useStorage(Record map);
    // Deletes the side files and the record's file and makes the record unusable for the
    // next start; `clear` also empties it.
    static void deletAllData(bool clear);
    // Writes a side file and lists it under "__files__" once it was written.
    static void setDataToFile(const std::string& file, const std::string& value);
    static void getDataFromFile(const std::string& file, const std::function<void(const std::string&)>& callback);
    // Writes at once under the same gap rule.
    static void flush();
    // Writes a marked record at once, whatever the gap (the runner's exit, so that the last
    // changes are not lost when the process ends). Nothing when the record is unmarked, not
    // loaded or writing is off.
    static void writeMarkedNow();
    static void markFlush();
    // The last write of the record failed and none worked since.
    static bool writeFailing();
    static void trySaveCloudStorage(bool bImmediately);

    // The record as the JSON text of its file.
    static std::string encodeRecord();

    static void reset();

private:
    enum class Decoded { Ok, Empty, Damaged, OtherVersion };
    static Decoded decode(const std::string& text, Record& out);
    static bool reportDecoded(Decoded result);
    static void readRecord(const std::string& text);
    static void resetRecord();
    static void deleteListedFiles();
    static void onTimer();
    static bool tryWrite(bool whateverTheGap = false);

    static inline std::optional<double> lastSaveRealTime_;
    static inline std::optional<double> lastCloudRealTime_;
    static inline bool timerStarted_ = false;
    static inline bool warnedUtf8_ = false;
    static inline uint64_t generation_ = 0;
};
