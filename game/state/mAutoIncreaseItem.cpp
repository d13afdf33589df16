/*
 * Refills items over time. Each item has a clock in m_data, the second from which its next refill
 * step is counted; refresh() turns the whole steps passed since then into a grant and moves the
 * clock on. Rows marked dayUpdate are instead topped up in loadRecord() when the day has changed.
 * A pause is a start time in m_dataPaused: it holds refills back, and resuming shifts the clock by
 * the paused length. Loading must come first, since the other operations skip items without a
 * clock.
 */
#include "game/state/mAutoIncreaseItem.h"

#include <algorithm>
#include <set>
#include <vector>

#include "framework/config/db.h"
#include "framework/core/Tools.h"
#include "framework/save/FileRecord.h"
#include "game/state/ManagerBase.h"
#include "game/state/constants/ITEM_CHANGE_REASON.h"
#include "game/state/mItem.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

const bool kReset = engine::StaticReset::add("mAutoIncreaseItem", [] { mAutoIncreaseItem::resetStatics(); });

// Item ids whose unusable increaseDelta was already logged, so repeated refreshes do not repeat
// the line.
std::set<std::string>& badDeltaLogged() {
    static std::set<std::string> s;
    return s;
}

// Holds lock_tag for one refresh and releases it on every way out.
struct RefreshLock {
    RefreshLock() { mAutoIncreaseItem::lock_tag = true; }
    ~RefreshLock() { mAutoIncreaseItem::lock_tag = false; }
    RefreshLock(const RefreshLock&) = delete;
    RefreshLock& operator=(const RefreshLock&) = delete;
};

}  // namespace

// These names become the JSON member names in the save text; renaming one cuts off the values
// saved under the old name.
const engine::FieldList& mAutoIncreaseItem::AutoIncreaseData::fieldList() {
    static const engine::FieldList f{engine::field("time", &AutoIncreaseData::time),
                                     engine::field("added", &AutoIncreaseData::added)};
    return f;
}

// Checks the table first, so an unloaded table is logged once as a table and not once for each
// item.
const db_d::auto_increase_db* mAutoIncreaseItem::row(const std::string& itemId) {
    if (!db::get_auto_increase_db_map()) {
        ManagerLog::missingTable("auto_increase_db");
        return nullptr;
    }
    const auto* r = db::get_auto_increase_db(itemId);
    if (!r) ManagerLog::missingRow("auto_increase_db", itemId);
    return r;
}

void mAutoIncreaseItem::awake() { Inst = this; }

void mAutoIncreaseItem::onDestroy() {
    // Another instance may have taken Inst in its awake() by now; that one must stay.
    if (Inst == this) Inst = nullptr;
}

void mAutoIncreaseItem::resetStatics() {
    Inst = nullptr;
    lock_tag = false;
    badDeltaLogged().clear();
}

void mAutoIncreaseItem::start() { loadRecord(); }

void mAutoIncreaseItem::loadRecord() {
    const int64_t now = Tools::nowSecond();
    m_data.clear();
    if (auto text = FileRecord::getData(RECORD_KEY); text && !text->empty()) {
        try {
            m_data = RecordJson::read<std::map<std::string, AutoIncreaseData>>(*text);
        } catch (const std::exception& e) {
            RecordPart::keepDamaged("mAutoIncreaseItem.loadRecord error:", RECORD_KEY, *text, e.what());
            m_data.clear();
        }
    }
    auto dayText = FileRecord::getData(TIME_KEY);
    // Without a saved day time the current time is used, so the day check below compares now with
    // itself.
    autoDayTime = dayText ? Tools::safeParseLong(*dayText, now) : now;

    const auto* rows = db::get_auto_increase_db_map();
    if (!rows) ManagerLog::missingTable("auto_increase_db");
    // An item new to the save starts one interval in the past, so one step is due at once: at now
    // 1000 with increaseDelta 300 its clock is 700.
    if (rows)
        for (const auto& [id, r] : *rows)
            if (!m_data.count(id)) m_data.emplace(id, AutoIncreaseData{now - r.increaseDelta, 0});
    // Pauses are not saved; a load ends them all.
    m_dataPaused.clear();

    if (rows && !Tools::isOneDay(autoDayTime, now)) {
        if (!mItem::Inst) {
            engine::Log::error("mAutoIncreaseItem: the inventory is not there; daily top-up left for the next start");
        } else {
            // Moved only once the inventory is there, so a failed attempt leaves the day open for
            // the next load.
            autoDayTime = now;
            for (const auto& [id, r] : *rows) {
                if (!r.dayUpdate) continue;
                const int32_t amount = mItem::Inst->getItemAmount(id, false);
                const int32_t cap = getMaxCount(id);
                if (amount == cap) continue;
                // With a cap of 5, an amount of 2 gets 3 more, while 8 is cut to 5 only if
                // bDisableGreaterThenMax is set. The subtraction is done in 64 bits so it cannot
                // overflow.
                if (amount < cap)
                    mItem::Inst->addItem(id, static_cast<int64_t>(cap) - amount, ITEM_CHANGE_REASON::AUTO_INCREASE, 0,
                                         false);
                else if (r.bDisableGreaterThenMax)
                    mItem::Inst->setItem(id, cap);
                m_data[id].time = now;
            }
        }
    }
    saveRecord();
}

void mAutoIncreaseItem::saveRecord() {
    FileRecord::setData(RECORD_KEY, RecordJson::write(m_data));
    FileRecord::setData(TIME_KEY, std::to_string(autoDayTime));
}

void mAutoIncreaseItem::refresh(const std::string& itemId) {
    // If listeners of a grant call refresh() again, the nested call ends here; otherwise it would
    // grant again from the clock that has not been moved yet.
    if (lock_tag) return;
    RefreshLock lock;
    refreshOne(itemId);
}

void mAutoIncreaseItem::refresh() {
    if (lock_tag) return;
    RefreshLock lock;
    // The ids are copied because a grant may change m_data, which could invalidate an iterator
    // over it.
    std::vector<std::string> ids;
    ids.reserve(m_data.size());
    for (const auto& [id, clock] : m_data) ids.push_back(id);
    for (const auto& id : ids) refreshOne(id);
}

void mAutoIncreaseItem::refreshOne(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it == m_data.end() || getItemAdPauseRefreshTimeDiff(itemId) != 0) return;
    const int64_t lastTime = it->second.time;
    const int64_t t = refreshItemTime(itemId, lastTime);
    if (t < 0 || t == lastTime) return;
    // The grant may have changed the map through its listeners; look the clock up again.
    m_data[itemId].time = t;
    saveRecord();
}

// Grants the steps that are due and returns the new clock, or -1 when nothing is to change. The
// caller stores the clock.
int64_t mAutoIncreaseItem::refreshItemTime(const std::string& itemId, int64_t lastTime) {
    const int64_t now = Tools::nowSecond();
    if (lastTime >= now || !mItem::Inst) return -1;
    const int64_t amount = mItem::Inst->getItemAmount(itemId, true);
    const int64_t cap = getMaxCount(itemId);
    if (amount >= cap) return -1;
    const auto* r = row(itemId);
    if (!r || r->dayUpdate) return -1;
    // Must come before the division by increaseDelta below.
    if (r->increaseDelta <= 0) {
        if (badDeltaLogged().insert(itemId).second)
            engine::Log::error("auto_increase_db row \"" + itemId + "\" has increaseDelta " +
                               std::to_string(r->increaseDelta) + "; its refill is ignored");
        return -1;
    }
    const int64_t from = std::max<int64_t>(0, lastTime);
    const int64_t delta = r->increaseDelta;
    if (now - from < delta) return -1;
    // Clock 1000, now 1950, delta 300 gives 3 steps. At 1 per step, amount 2 and cap 10, the
    // target is 5 and the clock 1900, so the 50 s left over count towards the next step.
    const int64_t steps = (now - from) / delta;
    auto clockIt = m_data.find(itemId);
    const int64_t perStep = static_cast<int64_t>(r->increaseCount) + (clockIt != m_data.end() ? clockIt->second.added : 0);

    int64_t target = amount;
    int64_t newClock = from + steps * delta;
    // With perStep at 0 or below the clock still moves on, but the amount granted is 0.
    if (perStep > 0) {
        const int64_t room = cap - amount;
        // The rounded-up division is the number of steps that fill the room. Only overfilling
        // takes this branch: amount 2, cap 4 and 3 steps of 1 stop at 4 with the clock at now,
        // while cap 5 is an exact fill and keeps its remainder.
        if (steps >= (room + perStep - 1) / perStep && steps * perStep > room) {
            target = cap;
            newClock = now;
        } else {
            target = amount + steps * perStep;
        }
    }
    mItem::Inst->addItem(itemId, target - amount, ITEM_CHANGE_REASON::AUTO_INCREASE, 0, false);
    return newClock;
}

// Restarts the clock of a full item. refreshItemTime() leaves the clock alone at the cap, so time
// spent full would otherwise count as refill time once the amount drops.
void mAutoIncreaseItem::tryForceRefreshTime(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it == m_data.end() || !mItem::Inst) return;
    if (mItem::Inst->getItemAmount(itemId, true) < getMaxCount(itemId)) return;
    it->second.time = Tools::nowSecond();
    saveRecord();
}

// The cap may be the current amount of another item. A missing row or inventory gives 0, which
// makes an item with 0 or more count as full.
int32_t mAutoIncreaseItem::getMaxCount(const std::string& itemId) {
    const auto* r = row(itemId);
    if (!r) return 0;
    if (r->maxCheckItemId && !r->maxCheckItemId->empty())
        return mItem::Inst ? mItem::Inst->getItemAmount(*r->maxCheckItemId, false) : 0;
    return r->maxAmount < 0 ? NO_CAP : r->maxAmount;
}

void mAutoIncreaseItem::pauseAdRefresh(const std::string& itemId) {
    if (!m_data.count(itemId)) return;
    const auto* r = row(itemId);
    if (!r || !r->bAdPause) return;
    m_dataPaused[itemId] = Tools::nowSecond();
}

void mAutoIncreaseItem::pauseAdRefresh() {
    for (const auto& [id, clock] : m_data) pauseAdRefresh(id);
}

void mAutoIncreaseItem::resumeOne(const std::string& itemId) {
    const auto* r = row(itemId);
    if (!r || !r->bAdPause) return;
    auto p = m_dataPaused.find(itemId);
    if (p == m_dataPaused.end()) return;
    auto it = m_data.find(itemId);
    if (p->second != 0 && it != m_data.end()) {
        const int64_t now = Tools::nowSecond();
        const int64_t paused = now - p->second;
        // Clock 1000, paused at 1100, resumed at 1400: the clock becomes 1300, so the 100 s of
        // progress are kept. A clock that would reach now is held at now - 1.
        if (it->second.time + paused < now)
            it->second.time += paused;
        else
            it->second.time = now - 1;
        saveRecord();
    }
    // Zero means not paused; the entry itself stays, so setPauseTime() can still find it.
    p->second = 0;
}

void mAutoIncreaseItem::resumeAdRefresh(const std::string& itemId) { resumeOne(itemId); }

void mAutoIncreaseItem::resumeAdRefresh() {
    std::vector<std::string> ids;
    for (const auto& [id, clock] : m_data) ids.push_back(id);
    for (const auto& id : ids) resumeOne(id);
}

// Length of the running pause in seconds, 0 when there is none or when the system time has gone
// back behind its start.
int64_t mAutoIncreaseItem::getItemAdPauseRefreshTimeDiff(const std::string& itemId) const {
    auto p = m_dataPaused.find(itemId);
    if (p == m_dataPaused.end() || p->second == 0) return 0;
    return std::max<int64_t>(0, Tools::nowSecond() - p->second);
}

// Deletes nothing: it sets the clock so that getNextTime() equals now, which makes one step due at
// once, with a running pause allowed for.
void mAutoIncreaseItem::remove(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it == m_data.end()) return;
    it->second.time = Tools::nowSecond() - getItemAdPauseRefreshTimeDiff(itemId) - getIncreaseDelta(itemId);
    saveRecord();
}

// Changes the clock in memory only; the next saveRecord() writes it.
void mAutoIncreaseItem::resetTime(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it != m_data.end()) it->second.time = Tools::nowSecond();
}

void mAutoIncreaseItem::addRecoverDeltaTime(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it == m_data.end()) return;
    const auto* r = row(itemId);
    if (!r || r->dayUpdate) return;
    // One interval later on the clock puts the next refill off by one interval.
    it->second.time += r->increaseDelta;
    saveRecord();
}

int64_t mAutoIncreaseItem::getNextTime(const std::string& itemId) const {
    auto it = m_data.find(itemId);
    if (it == m_data.end()) return 0;
    // The pause length grows with now, so the time left stands still: clock 1000, delta 300,
    // paused at 1100 gives 1400 at 1200, still 200 s away.
    return getItemAdPauseRefreshTimeDiff(itemId) + it->second.time + getIncreaseDelta(itemId);
}

// Works only on an item that has been paused since the last load; a pauseTime of 0 ends the pause
// without shifting the clock.
void mAutoIncreaseItem::setPauseTime(const std::string& itemId, int64_t pauseTime) {
    auto p = m_dataPaused.find(itemId);
    if (p != m_dataPaused.end()) p->second = pauseTime;
}

int32_t mAutoIncreaseItem::getIncreaseDelta(const std::string& itemId) const {
    if (!m_data.count(itemId)) return 0;
    const auto* r = row(itemId);
    return r ? r->increaseDelta : 0;
}
