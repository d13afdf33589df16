/*
 * Queues statistics rows, keeps them in the saved record and posts them in batches over HTTP.
 * setUploadParams supplies the ids and, the first time they are complete, calls init, which
 * reloads the saved rows. insertToCacheList then adds a row, trims and saves the queue, and either
 * flushes it or starts the timer. uploadToServer moves a batch from _postCachedList to inFlight_,
 * and onUploaded either drops it or puts it back and waits longer. Both lists are saved together,
 * so a batch cut off by a restart is posted again.
 */
#include "game/channel/GameStatisticsHttp.h"

#include <algorithm>

#include "framework/build_config.h"
#include "framework/core/Format.h"
#include "framework/core/Tools.h"
#include "framework/save/FileRecord.h"
#include "game/channel/MavWebRequest.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Form.h"
#include "sdk/core/MavSettings.h"

namespace {
const bool kReset = engine::StaticReset::add("GameStatisticsHttp", [] { GameStatisticsHttp::reset(); });

const char* guideFlag(bool bGuiding) { return bGuiding ? "1" : "0"; }
}  // namespace

GameStatisticsHttp::Settings GameStatisticsHttp::settings;

// These keys serve both the saved record and the upload, so renaming one affects rows already
// saved as well as the service.
const engine::FieldList& GameStatisticsHttp::CachedItem::fieldList() {
    static const engine::FieldList f{engine::field("typeid", &CachedItem::typeId),
                                     engine::field("updata", &CachedItem::updata)};
    return f;
}

std::string GameStatisticsHttp::MULT_UPLOAD_SERVER_URL() {
    return MavSettings::host(MavSettings::STATISTICS_HOST) + UPLOAD_PATH;
}

void GameStatisticsHttp::reset() {
    // A post still under way carries the old number, so onUploaded ignores its result after the
    // reset.
    ++generation_;
    if (_uploadTimer) _uploadTimer->stop();
    _uploadTimer.reset();
    settings = Settings{};
    enable = false;
    updataUid.clear();
    channelId.clear();
    statisticsId.clear();
    updataMd5.clear();
    test_data.clear();
    _postCachedList.clear();
    inFlight_.clear();
    failures_ = 0;
    nextAge_ = 0;
}

// ---------------------------------------------------------------- parameters and start

void GameStatisticsHttp::setUploadParams(const std::string& statisticsId_, const std::string& channelId_,
                                         const std::string& uid, const std::string& md5) {
    statisticsId = statisticsId_;
    channelId = channelId_;
    updataUid = uid;
    updataMd5 = md5;
    // The md5 may be empty, but the other three are required before rows are accepted.
    if (statisticsId.empty() || channelId.empty() || updataUid.empty()) return;
    // The timer's existence marks init as done, so later calls only change the ids. The ids are
    // stored first because init flushes, and a flush needs the uid.
    if (!_uploadTimer) init();
    enable = true;
}

void GameStatisticsHttp::init() {
    if (_uploadTimer) _uploadTimer->stop();
    // Created ahead of the early returns below, because startTimer does nothing without a timer.
    _uploadTimer = Timer::create(settings.uploadDelaySeconds, 1, [] { flushCache(); }, nullptr, false);

    std::string saved = FileRecord::getData(KEY_ARR_DATA).value_or("");
    if (saved.empty()) return;
    engine::Json list = engine::parseLimitedJsonOrDiscarded<engine::Json>(saved, KEY_ARR_DATA);
    if (!list.is_array()) {
        engine::Log::warning(std::string("GameStatisticsHttp: unreadable saved rows under ") + KEY_ARR_DATA);
        return;
    }
    _postCachedList.clear();
    inFlight_.clear();
    for (const auto& entry : list) {
        // Entries that are not objects are skipped, and the rest of the list is still loaded.
        if (!entry.is_object()) continue;
        CachedItem item;
        CachedItem::fieldList().fromJson(&item, entry);
        _postCachedList.push_back(makeRow(std::move(item)));
    }
    // Failed uploads left the saved rows out of order: their ages follow their times.
    std::vector<Row*> byTime;
    byTime.reserve(_postCachedList.size());
    for (auto& row : _postCachedList) byTime.push_back(&row);
    // Equal times keep their list order. Only pointers are sorted, so the queue itself stays as
    // saved.
    std::stable_sort(byTime.begin(), byTime.end(), [](const Row* a, const Row* b) { return timeOf(*a) < timeOf(*b); });
    // Replaces the ages makeRow gave in list order. Rows saved with times 10:05, 10:07, 10:01
    // first get 0, 1, 2 and then 4, 5, 3, so the 10:01 row would be dropped first.
    for (Row* row : byTime) row->age = nextAge_++;
    // What the cap dropped is gone from the saved rows too.
    if (trimToLimit()) saveData();
    flushCache();
}

// ---------------------------------------------------------------- queue

GameStatisticsHttp::Row GameStatisticsHttp::makeRow(CachedItem item) {
    Row row{std::move(item), {}, nextAge_++};
    // The text is made once and reused by each save and upload; a change to row.item after this
    // would not reach either.
    row.text = CachedItem::fieldList().toJson(&row.item).dump();
    return row;
}

void GameStatisticsHttp::appendJoined(std::string& out, const std::deque<Row>& rows) {
    for (const auto& row : rows) {
        // Relies on `out` starting as "[": a length above 1 means a row is already there. This
        // also joins two lists properly, and an empty first list leaves no stray comma.
        if (out.size() > 1) out += ',';
        out += row.text;
    }
}

// Copies the waiting rows only; a batch in flight is not included.
std::vector<GameStatisticsHttp::CachedItem> GameStatisticsHttp::waitingRows() {
    std::vector<CachedItem> out;
    out.reserve(_postCachedList.size());
    for (const auto& row : _postCachedList) out.push_back(row.item);
    return out;
}

void GameStatisticsHttp::saveData() {
    // Two brackets plus one comma per row: texts of 10 and 20 characters reserve 2 + 11 + 21 = 34,
    // one more than needed.
    size_t bytes = 2;
    for (const auto& row : inFlight_) bytes += row.text.size() + 1;
    for (const auto& row : _postCachedList) bytes += row.text.size() + 1;
    std::string text;
    text.reserve(bytes);
    text += '[';
    // The batch in flight stays saved until the service has taken it.
    appendJoined(text, inFlight_);
    appendJoined(text, _postCachedList);
    text += ']';
    FileRecord::setData(KEY_ARR_DATA, text);
}

const std::string& GameStatisticsHttp::timeOf(const Row& row) {
    static const std::string none;
    return row.item.updata.empty() ? none : row.item.updata.front();
}

// Returns true when rows were dropped, so that a caller can save the shorter queue. With maxRows
// 100, 10 rows in flight and 95 waiting, the 5 oldest waiting rows go. Age decides rather than
// position, because failed batches return to the back of the queue.
bool GameStatisticsHttp::trimToLimit() {
    const size_t total = inFlight_.size() + _postCachedList.size();
    if (total <= settings.maxRows) return false;
    // The batch in flight stays; of the waiting rows the oldest go, wherever they are.
    const size_t dropped = std::min(total - settings.maxRows, _postCachedList.size());
    // Reached with 0 when no row is waiting; going on would make dropped - 1 wrap around.
    if (dropped == 0) return false;
    std::vector<uint64_t> ages;
    ages.reserve(_postCachedList.size());
    for (const auto& row : _postCachedList) ages.push_back(row.age);
    // Puts the dropped-th smallest age at index dropped - 1 without a full sort. With 5 to drop,
    // index 4 holds the youngest age that must go.
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(dropped - 1), ages.end());
    const uint64_t youngestDropped = ages[dropped - 1];
    // Ages are unique, so this comparison removes exactly `dropped` rows.
    std::erase_if(_postCachedList, [youngestDropped](const Row& row) { return row.age <= youngestDropped; });
    engine::Log::warning(Format::format("GameStatisticsHttp: queue full ({0} rows), dropped the {1} oldest",
                                        settings.maxRows, dropped));
    return true;
}

void GameStatisticsHttp::insertToCacheList(int32_t updataTypeId, const std::vector<std::string>& data) {
    // Rows offered before the upload parameters are complete are discarded, not queued for later.
    if (!enable) {
        engine::Log::info("统计不可用");
        return;
    }
    CachedItem item;
    item.typeId = statisticsId + "-" + std::to_string(updataTypeId);
    item.updata.reserve(data.size() + 3);
    // The time must stay first: timeOf reads the front item, and init orders reloaded rows by it.
    // The uid and the md5 follow, then the caller's fields, hence the + 3 above.
    item.updata.push_back(Tools::formatFullTime());
    item.updata.push_back(updataUid);
    item.updata.push_back(updataMd5);
    item.updata.insert(item.updata.end(), data.begin(), data.end());
    _postCachedList.push_back(makeRow(std::move(item)));
    // The result is not needed, as the queue is saved next in either case.
    trimToLimit();
    saveData();
    // While failed uploads wait for their retry, more rows do not hurry the next try.
    if (_postCachedList.size() > kFlushRows && failures_ == 0) flushCache();
    else startTimer(failures_ == 0 ? settings.uploadDelaySeconds : retryDelaySeconds(), false);
}

// ---------------------------------------------------------------- upload

float GameStatisticsHttp::retryDelaySeconds() {
    if (failures_ <= 0) return settings.uploadDelaySeconds;
    float delay = settings.retryFirstSeconds;
    // Doubles once for each failure after the first. With a first delay of 10 and a maximum of 60,
    // failures 1 to 4 give 10, 20, 40 and 60, the last cut from 80. Stopping at the maximum keeps
    // the value from growing without bound.
    for (int32_t i = 1; i < failures_ && delay < settings.retryMaxSeconds; ++i) delay *= 2;
    return std::min(delay, settings.retryMaxSeconds);
}

// With restart false, a running timer is left alone, so a steady stream of rows cannot keep
// pushing the upload back. onUploaded passes true to put its own delay in place.
void GameStatisticsHttp::startTimer(float delaySeconds, bool restart) {
    if (!_uploadTimer) return;
    if (_uploadTimer->running()) {
        if (!restart) return;  // a waiting timer keeps its time
        _uploadTimer->stop();
    }
    _uploadTimer->interval = delaySeconds;
    _uploadTimer->start();
}

void GameStatisticsHttp::flushCache() {
    if (updataUid.empty()) {
        engine::Log::warning("未设置上传参数.");
        return;
    }
    uploadToServer();
}

void GameStatisticsHttp::uploadToServer() {
    // One batch at a time. A flush during an upload does nothing, and onUploaded starts the timer
    // again for what is left.
    if (!inFlight_.empty() || _postCachedList.empty()) return;
    const size_t n = std::min(kBatchRows, _postCachedList.size());
    // Filled before the post, because onUploaded ignores a result when no batch is in flight.
    inFlight_.assign(std::make_move_iterator(_postCachedList.begin()),
                     std::make_move_iterator(_postCachedList.begin() + static_cast<std::ptrdiff_t>(n)));
    // The moved-from rows are still in the queue and would be saved and posted as husks if not
    // erased.
    _postCachedList.erase(_postCachedList.begin(), _postCachedList.begin() + static_cast<std::ptrdiff_t>(n));

    std::string body = "[";
    appendJoined(body, inFlight_);
    body += ']';
    net::Form form;
    form.addField("updata", std::move(body));
    const uint64_t generation = generation_;
    MavWebRequest::PostRequest(MULT_UPLOAD_SERVER_URL(), form,
                               [generation](bool ok, const std::string&) { onUploaded(generation, ok); });
}

void GameStatisticsHttp::onUploaded(uint64_t generation, bool ok) {
    if (generation != generation_ || inFlight_.empty()) return;
    if (!ok) {
        // The failed batch goes behind the waiting rows, which are therefore tried first next
        // time. The rows keep their ages, so trimming still sees them as old.
        for (auto& row : inFlight_) _postCachedList.push_back(std::move(row));
        inFlight_.clear();
        // Raised before the timer is started, since retryDelaySeconds works from this count.
        ++failures_;
        saveData();
        startTimer(retryDelaySeconds(), true);
        engine::Log::warning("vast fail.");
        return;
    }
    inFlight_.clear();
    failures_ = 0;
    // Saving after the clear is what takes the delivered rows out of the saved record.
    saveData();
    if (!_postCachedList.empty()) startTimer(settings.uploadDelaySeconds, true);
}

// ---------------------------------------------------------------- rows

void GameStatisticsHttp::onGameStart() {
    insertToCacheList(TYPE_GAME_START, {"IMSI", "ICCID", build_config::GAME_ID, build_config::GAME_ID, "", channelId,
                                        "1.0.0", "android.ver", "gameStart"});
}

void GameStatisticsHttp::onCommonEvent(int32_t eventId, const std::string& p1, const std::string& p2,
                                       bool bGuiding) {
    // The channel id is read when the row is made, so rows already queued keep the one they were
    // made with.
    insertToCacheList(TYPE_CUSTOM_EVENT,
                      {std::to_string(eventId), p1, p2, "1.0.0", "sdk.ver", channelId, guideFlag(bGuiding)});
}

void GameStatisticsHttp::onVideoPointEvent(const std::string& statisId, const std::string& state, bool bGuiding) {
    insertToCacheList(TYPE_VIDEO_POINT_SWITCH_INFO,
                      {statisId, state, "1.0.0", "sdk.ver", channelId, guideFlag(bGuiding)});
}

void GameStatisticsHttp::onAddItemAmount(const std::string& itemId, int32_t amountDelta, const std::string& reason,
                                         bool bGuiding) {
    // Shares its type with onSubItemAmount; the second field, "1" here and "0" there, tells them
    // apart. Item "5" with 20 for "shop" outside a guide gives 5, 1, 20, shop, 1.0.0, sdk.ver, the
    // channel id, 0.
    insertToCacheList(TYPE_CURRENCY_INFO, {itemId, "1", std::to_string(amountDelta), reason, "1.0.0", "sdk.ver",
                                           channelId, guideFlag(bGuiding)});
}

void GameStatisticsHttp::onSubItemAmount(const std::string& itemId, int32_t amountDelta, const std::string& reason,
                                         bool bGuiding) {
    insertToCacheList(TYPE_CURRENCY_INFO, {itemId, "0", std::to_string(amountDelta), reason, "1.0.0", "sdk.ver",
                                           channelId, guideFlag(bGuiding)});
}

// ---------------------------------------------------------------- developer log

void GameStatisticsHttp::logAllData() {
    std::string lines;
    for (const auto& [key, count] : test_data) lines += Format::format("[{0}] [{1}]", key, count) + "\n";
    engine::Log::info("--- statistics start ---");
    engine::Log::info(lines);
    engine::Log::info("--- statistics end ---");
    // The logged lines also go to a file; a failed write only produces a warning.
    const std::string path = engine::Files::join(engine::Application::persistentDataPath(), "statistics.txt");
    if (!engine::Files::writeAtomic(path, lines)) engine::Log::warning("GameStatisticsHttp: cannot write " + path);
}
