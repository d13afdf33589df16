#pragma once
// Timed refills of the items listed in auto_increase_db: either a fixed number of units
// per interval up to a cap, or a top-up to the cap once per local calendar day (at start).
// Refills are lazy: mItem::getItemAmount asks refresh(itemId) to apply the intervals that
// have passed. While a rewarded video plays, the clocks of the rows flagged bAdPause stand
// still (pauseAdRefresh / resumeAdRefresh).
//
// Times are seconds of Tools::nowSecond. Save keys: "aotu_increase_data" (the clocks as
// {"<itemId>": {"time": s, "added": n}}) and "auto_time_data" (second of the last daily
// top-up, decimal text); both are written together.
//
// A refill grants through mItem::addItem (reason AUTO_INCREASE), whose "ITEM_CHANGE"
// listeners may read amounts again: lock_tag makes those nested refreshes return at once.
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace db_d {
struct auto_increase_db;
}

class mAutoIncreaseItem : public engine::Component {
public:
    static constexpr const char* RECORD_KEY = "aotu_increase_data";
    static constexpr const char* TIME_KEY = "auto_time_data";
    // The cap of a row whose maxAmount is negative.
    static constexpr int32_t NO_CAP = 2147483647;

    struct AutoIncreaseData {
        int64_t time = 0;    // second from which the current interval counts
        int32_t added = 0;   // extra units per interval; nothing raises it
        static const engine::FieldList& fieldList();
    };

    // The one instance: set when the component is created, cleared when it is destroyed.
    static inline mAutoIncreaseItem* Inst = nullptr;
    // Set while a refresh runs.
    static inline bool lock_tag = false;

    std::map<std::string, AutoIncreaseData> m_data;
    int64_t autoDayTime = 0;
    // Second at which an item's clock was paused; 0 = not paused. Not saved.
    std::map<std::string, int64_t> m_dataPaused;

    void awake() override;
    // Loads (after mItem, which is added first) and runs the daily top-up.
    void start() override;
    void onDestroy() override;

    // Applies the due intervals of one item, or of every item with a clock.
    void refresh(const std::string& itemId);
    void refresh();
    void refresh(std::nullptr_t) { refresh(); }
    // An item at or above its cap that has a clock restarts it now (called before mItem
    // lowers or sets an amount).
    void tryForceRefreshTime(const std::string& itemId);
    // 0 without a row; the amount of maxCheckItemId when set; else maxAmount (NO_CAP when negative).
    int32_t getMaxCount(const std::string& itemId);
    // For items with a clock and a bAdPause row: pause stamp = now.
    void pauseAdRefresh(const std::string& itemId);
    void pauseAdRefresh();
    void pauseAdRefresh(std::nullptr_t) { pauseAdRefresh(); }
    // Moves the clock on by the paused seconds, so a video's time does not count.
    void resumeAdRefresh(const std::string& itemId);
    void resumeAdRefresh();
    void resumeAdRefresh(std::nullptr_t) { resumeAdRefresh(); }
    void saveRecord();
    // Seconds the item has been paused; 0 when it is not.
    int64_t getItemAdPauseRefreshTimeDiff(const std::string& itemId) const;
    // Grants the intervals due since lastTime; the new clock second, or -1 when nothing was due.
    int64_t refreshItemTime(const std::string& itemId, int64_t lastTime);

    // Clock = now - paused seconds - interval: a unit is due at once. Saves.
    void remove(const std::string& itemId);
    // Clock = now; not saved.
    void resetTime(const std::string& itemId);
    // Interval items: clock += interval. Saves.
    void addRecoverDeltaTime(const std::string& itemId);
    // Second of the next unit; 0 without a clock.
    int64_t getNextTime(const std::string& itemId) const;
    // Replaces an existing pause stamp.
    void setPauseTime(const std::string& itemId, int64_t pauseTime);
    // The interval of an item with a clock, else 0.
    int32_t getIncreaseDelta(const std::string& itemId) const;

    static void resetStatics();

private:
    void loadRecord();
    void refreshOne(const std::string& itemId);
    void resumeOne(const std::string& itemId);
    static const db_d::auto_increase_db* row(const std::string& itemId);
};
