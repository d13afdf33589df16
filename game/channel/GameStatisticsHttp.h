#pragma once
// Statistics rows sent straight to the maker's statistics service, without the SDK. Each
// row is a type id ("<statisticsId>-<type>") and an array of texts that starts with the
// local time, the player's id and a check text. Rows wait in a queue kept in the save
// record under "key_game_statistics" and go out in batches of at most 100 as the form
// field "updata" of a POST to the statistics host + "/batchdataupload" (MavWebRequest).
//
// One batch is in flight at a time and stays in the saved queue until the service accepts
// it; a failed batch goes behind the newer rows, and the next try waits longer after each
// failure in a row (Settings). The queue keeps at most Settings::maxRows rows, dropping
// the oldest waiting rows with a warning: the rows made first, wherever failed uploads
// moved them in the queue. Off until setUploadParams gives a statistics id, a channel id
// and a user id. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Timer.h"
#include "platform/engine/Fields.h"

class GameStatisticsHttp {
public:
    static constexpr int32_t TYPE_GAME_START = 1;
    static constexpr int32_t TYPE_PAY_INFO = 2;
    static constexpr int32_t TYPE_ADV_INFO = 3;
    static constexpr int32_t TYPE_TEZ_LOG = 4;
    static constexpr int32_t TYPE_CURRENCY_INFO = 5;
    static constexpr int32_t TYPE_USER_ONLINE_INFO = 6;
    static constexpr int32_t TYPE_CUSTOM_EVENT = 7;
    static constexpr int32_t TYPE_LEVEL_START = 8;
    static constexpr int32_t TYPE_LEVEL_COMPLETE = 9;
    static constexpr int32_t TYPE_BUY_INFO = 10;
    static constexpr int32_t TYPE_BUY_ACTION = 11;
    static constexpr int32_t TYPE_VIDEO_POINT_SWITCH_INFO = 12;

    static constexpr const char* KEY_ARR_DATA = "key_game_statistics";
    static constexpr const char* UPLOAD_PATH = "/batchdataupload";
    // Rows per batch, and the number of waiting rows above which a row uploads at once.
    static constexpr size_t kBatchRows = 100;
    static constexpr size_t kFlushRows = 10;

    // The statistics host of the transport settings + "/batchdataupload".
    static std::string MULT_UPLOAD_SERVER_URL();

    struct Settings {
        // Wait of the upload timer after a new row and after an accepted batch.
        float uploadDelaySeconds = 1;
        // Wait after the first failure in a row; doubled after each further one, up to
        // retryMaxSeconds.
        float retryFirstSeconds = 1;
        float retryMaxSeconds = 300;
        // Rows kept in the queue, the batch in flight included.
        size_t maxRows = 1000;
    };
    static Settings settings;  // reset with the statics

    // One row: its save and wire form is {"typeid": ..., "updata": [...]}.
    struct CachedItem {
        std::string typeId;
        std::vector<std::string> updata;
        static const engine::FieldList& fieldList();
    };

    static inline bool enable = false;
    static inline std::string updataUid;
    static inline std::string channelId;
    static inline std::string statisticsId;
    static inline std::string updataMd5;
    static inline std::map<std::string, int32_t> test_data;  // nothing fills it
    // The one-shot upload timer; null until init.
    static inline TimerPtr _uploadTimer;

    static void setUploadParams(const std::string& statisticsId, const std::string& channelId,
                                const std::string& uid, const std::string& md5);
    static void init();
    static void flushCache();
    static void saveData();
    static void insertToCacheList(int32_t updataTypeId, const std::vector<std::string>& data);
    static void uploadToServer();

    static void onGameStart();
    static void onCommonEvent(int32_t eventId, const std::string& p1, const std::string& p2, bool bGuiding);
    static void onVideoPointEvent(const std::string& statisId, const std::string& state, bool bGuiding);
    static void onAddItemAmount(const std::string& itemId, int32_t amountDelta, const std::string& reason,
                                bool bGuiding);
    static void onSubItemAmount(const std::string& itemId, int32_t amountDelta, const std::string& reason,
                                bool bGuiding);

    static void logAllData();

    // ---- state for tools and tests ----
    // The rows waiting, oldest first, without the batch in flight.
    static std::vector<CachedItem> waitingRows();
    // Rows of the batch in flight (0 when none).
    static size_t inFlightCount() { return inFlight_.size(); }
    // Failed uploads since the last accepted one.
    static int32_t failuresInRow() { return failures_; }
    // The wait before the next try after the current run of failures.
    static float retryDelaySeconds();

    static void reset();

private:
    struct Row {
        CachedItem item;
        std::string text;  // the row as JSON, kept for the saves and the uploads
        uint64_t age = 0;  // the order in which rows were made; the lowest is the oldest
    };
    static Row makeRow(CachedItem item);
    static void appendJoined(std::string& out, const std::deque<Row>& rows);
    // True when rows were dropped.
    static bool trimToLimit();
    static const std::string& timeOf(const Row& row);
    static void startTimer(float delaySeconds, bool restart);
    static void onUploaded(uint64_t generation, bool ok);

    static inline std::deque<Row> _postCachedList;
    static inline std::deque<Row> inFlight_;
    static inline int32_t failures_ = 0;
    static inline uint64_t nextAge_ = 0;
    // Uploads answered after a reset belong to an earlier world and are ignored.
    static inline uint64_t generation_ = 0;
};
