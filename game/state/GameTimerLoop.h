#pragma once
// The entries of the shared game timer loop and one tick over them; mgrGame owns the one
// instance and drives it every 16 ms (see mgrGame.h for the public operations).
//
// Per tick, in order:
//  1. removals requested since the previous tick, last request first: the entry (running
//     or still waiting to join) leaves and its stopCall runs;
//  2. entries added since the previous tick join the running ones;
//  3. every running entry: an entry whose owner is gone or whose loop count is reached
//     requests its own removal (it leaves at the next tick); otherwise its time left
//     drops by the elapsed time (times the time scale unless it ignores it) and, once at
//     or below 0, it is called with |time left| + dur and re-armed to dur.
// At most one call per entry per tick. Entries added or stopped during a tick take effect
// at the next one; an entry whose removal was requested makes no further call. A callback
// that throws is logged with its uId (at most one line a second) and only that entry's
// call is lost; it is re-armed as usual.
//
// Running entries are kept in the order they were added (ascending uId); additions and
// removals never touch the running list during the pass.
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/TimerDataStruct.h"

class GameTimerLoop {
public:
    static constexpr float kMinDur = 16;

    // Numbers the entry (sets data.uId), raises data.dur to at least 16 and queues a copy
    // to join at the next tick. Returns the uId.
    std::string add(TimerDataStruct& data);
    // Requests the removal of an entry (done at the next tick). Nothing for an empty,
    // unknown or already requested uId.
    void stop(const std::string& uId);
    // One tick: elapsedMs of real time, the engine's time scale of this tick.
    void tick(float elapsedMs, float timeScale);

    // The running entry or the waiting one with this uId; null when there is none.
    const TimerDataStruct* find(const std::string& uId) const;
    size_t runningCount() const { return running_.size(); }
    size_t waitingCount() const { return waiting_.size(); }
    int64_t lastUid() const { return counter_; }

    void clear();

private:
    struct Entry {
        TimerDataStruct data;
        int64_t seq = 0;
        bool stopRequested = false;
        bool removed = false;
    };

    static int64_t parseUid(const std::string& uId);
    Entry* findEntry(int64_t seq);
    void requestStop(Entry& e);
    void reportError(const std::string& uId, const char* what);

    std::vector<Entry> running_;
    std::vector<Entry> waiting_;
    std::vector<int64_t> removals_;
    std::vector<int64_t> removing_;
    int64_t counter_ = 0;
    bool ticking_ = false;
    double lastErrorLogAt_ = -1;
    int32_t suppressedErrors_ = 0;
};
