/*
 * Keeps the inventory map in step with its save text, the refill clocks and the item listeners. At
 * start the save is loaded and ids it lacks get their table amount. A change by addItem, subItem
 * or setItem reads the refreshed amount, writes the map and the save through store, and only then
 * sends the event, so listeners that read back see the new amount. Refills re-enter addItem from
 * inside getItemAmount, so an amount read before that call may be stale after it.
 */
#include "game/state/mItem.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/save/FileRecord.h"
#include "game/channel/GameStatistics.h"
#include "game/state/ManagerBase.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/records/ItemChangeEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

const bool kReset = engine::StaticReset::add("mItem", [] { mItem::resetStatics(); });

// The sum must arrive in 64 bits: 2147483647 + 1 comes in as 2147483648 and leaves as 2147483647,
// where 32-bit arithmetic would overflow.
int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Null for a missing table as well as a missing row, each logged. An id without a row can still be
// stored; its event then carries a null itemDb.
const db_d::item_db* itemRow(const std::string& itemId) {
    if (!db::get_item_db_map()) {
        ManagerLog::missingTable("item_db");
        return nullptr;
    }
    const auto* row = db::get_item_db(itemId);
    if (!row) ManagerLog::missingRow("item_db", itemId);
    return row;
}

// The statistics row of a reason, null for reasons without one (-1, 9, ...).
const db_d::item_add_sub_statis_db* statisRow(int32_t reason) {
    // Negative reasons leave before the table is looked up, so the default reason -1 logs nothing.
    if (reason < 0) return nullptr;
    if (!db::get_item_add_sub_statis_db_arr()) {
        ManagerLog::missingTable("item_add_sub_statis_db");
        return nullptr;
    }
    return db::get_item_add_sub_statis_db(reason);
}

using EventPtr = std::shared_ptr<ItemChangeEvent>;

void fillChange(ItemChangeEvent& ev, const std::string& uid, const std::string& itemId, int32_t count,
                int32_t lastCount, int32_t reason, int32_t param1, bool bFlyEff) {
    ev.uid = uid;
    ev.itemId = itemId;
    ev.count = count;
    ev.lastCount = lastCount;
    // Widened first because the distance between two 32-bit amounts may not fit in 32 bits.
    ev.changeCount = static_cast<int64_t>(count) - lastCount;
    ev.itemDb = itemRow(itemId);
    ev.reason = reason;
    ev.param1 = param1;
    ev.bFlyEff = bFlyEff;
}

// Delivers a pooled event (the bus catches what its handlers throw) and puts it back.
void deliverPooled(const EventPtr& ev) {
    // The event goes back only after delivery: a listener that adds an item takes an event from
    // the same pool and could otherwise overwrite this one. Listeners must copy what they want to
    // keep.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ITEM_CHANGE, ev.get());
    Pool::Inst().putByKey(ItemChangeEvent::POOL_KEY, ev);
}

}  // namespace

const engine::FieldList& mItem::RecoreItemInfo::fieldList() {
    // The quoted names are the keys in the save text; after a rename, amounts already saved would
    // no longer match.
    static const engine::FieldList f{engine::field("amount", &RecoreItemInfo::amount),
                                     engine::field("bRepeated", &RecoreItemInfo::bRepeated)};
    return f;
}

void mItem::awake() { Inst = this; }

void mItem::start() {
    // The order matters: loadRecord empties the map first, so start amounts filled in earlier
    // would be lost.
    loadRecord();
    checkItems();
}

void mItem::onDestroy() {
    // If another instance has already taken Inst in awake, destroying this one leaves that pointer
    // alone.
    if (Inst == this) Inst = nullptr;
}

void mItem::resetStatics() { Inst = nullptr; }

void mItem::loadRecord() {
    m_data.clear();
    auto text = FileRecord::getData(RECORD_KEY);
    if (!text || text->empty()) return;
    try {
        m_data = RecordJson::read<ItemMap>(*text);
    } catch (const std::exception& e) {
        // The unreadable text is handed over now because checkItems, which runs next, can save
        // fresh start amounts under the same key.
        RecordPart::keepDamaged("mItem.loadRecord error:", RECORD_KEY, *text, e.what());
        m_data.clear();
        return;
    }
    auto it = m_data.find(ITEM_ID::DIAMOND);
    // The comparison is strict: 10001 stays, 10002 becomes 100. addItem has no such limit, so a
    // larger amount reached in play stands until the next load.
    if (it != m_data.end() && it->second.amount > DIAMOND_CHEAT_LIMIT) {
        it->second.amount = DIAMOND_RESET_AMOUNT;
        saveRecord();
    }
}

void mItem::checkItems() {
    const auto* items = db::get_item_db_map();
    if (!items) {
        ManagerLog::missingTable("item_db");
        return;
    }
    bool added = false;
    for (const auto& [id, row] : *items) {
        // An entry with amount 0 counts as present, so a spent item does not get its initCount
        // again; an id new to the table does.
        if (m_data.count(id)) continue;
        m_data.emplace(id, RecoreItemInfo{row.initCount, false});
        added = true;
    }
    if (added) saveRecord();
}

void mItem::saveRecord() { FileRecord::setData(RECORD_KEY, RecordJson::write(m_data)); }

void mItem::store(const std::string& itemId, int32_t amount) {
    m_data[itemId] = RecoreItemInfo{amount, false};
    saveRecord();
}

int32_t mItem::getItemAmount(const std::string& itemId, bool bDisableRefresh) {
    // Must come before the lookup, since a refill may create or change the very entry being read.
    if (!bDisableRefresh && mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(itemId);
    auto it = m_data.find(itemId);
    return it == m_data.end() ? 0 : it->second.amount;
}

bool mItem::addItem(const std::string& itemId, int64_t count, int32_t reason, int32_t param1, bool bFlyEff) {
    if (count < 1) return false;
    const int32_t lastCount = getItemAmount(itemId, false);
    // With 2147483600 held, adding 100 stores 2147483647, and the event and statistics report 47.
    const int32_t next = saturate(static_cast<int64_t>(lastCount) + count);
    store(itemId, next);

    EventPtr ev = Pool::Inst().getByKey<EventPtr>(ItemChangeEvent::POOL_KEY);
    fillChange(*ev, uid, itemId, next, lastCount, reason, param1, bFlyEff);

    if (const auto* row = statisRow(reason); row && row->bAddItem)
        GameStatistics::statisOnAddItemAmount(itemId, ev->changeCount, std::to_string(reason));
    deliverPooled(ev);
    return false;
}

bool mItem::subItem(const std::string& itemId, int64_t count, int32_t reason) {
    if (count <= 0) return true;
    if (itemId.empty()) return false;
    const int32_t lastCount = getItemAmount(itemId, false);
    if (lastCount < count) return false;
    // Must run before store: once the amount is below the cap the clock would not restart, and the
    // time spent full would count towards refills.
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->tryForceRefreshTime(itemId);
    const int32_t next = saturate(static_cast<int64_t>(lastCount) - count);
    store(itemId, next);

    EventPtr ev = Pool::Inst().getByKey<EventPtr>(ItemChangeEvent::POOL_KEY);
    fillChange(*ev, uid, itemId, next, lastCount, reason, 0, false);

    if (const auto* row = statisRow(reason); row && !row->bAddItem)
        GameStatistics::statisOnSubItemAmount(itemId, count, std::to_string(reason));
    deliverPooled(ev);
    return true;
}

void mItem::setItem(const std::string& itemId, int64_t count) {
    if (count < 0 || itemId.empty()) return;
    const int32_t target = saturate(count);
    const int32_t lastCount = getItemAmount(itemId, false);
    if (lastCount == target) return;
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->tryForceRefreshTime(itemId);
    store(itemId, target);

    // A local event is enough because delivery ends before this method returns; the pointer is
    // invalid afterwards.
    ItemChangeEvent ev;
    fillChange(ev, uid, itemId, target, lastCount, 0, 0, false);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ITEM_CHANGE, &ev);
}

bool mItem::enoughItem(const std::string& itemId, int64_t count) {
    if (count <= 0) return true;
    return getItemAmount(itemId, false) >= count;
}

bool mItem::isOwned(const std::string& itemId) { return getItemAmount(itemId, false) > 0; }

int64_t mItem::getItemCountIgnoreAdapt(const std::string& itemId) const {
    if (itemId.empty()) return 0;
    auto it = m_data.find(itemId);
    return it == m_data.end() ? 0 : it->second.amount;
}

bool mItem::subItemIgnoreAdapt(const std::string& itemId, int64_t count, int32_t) {
    if (count <= 0) return true;
    if (itemId.empty()) return false;
    auto it = m_data.find(itemId);
    if (it == m_data.end() || it->second.amount < count) return false;
    // The refill clock is left as it is here, unlike in subItem.
    it->second = RecoreItemInfo{saturate(static_cast<int64_t>(it->second.amount) - count), false};
    saveRecord();
    return true;
}

std::vector<std::string> mItem::getItemByType(int32_t type) const {
    std::vector<std::string> out;
    for (const auto& [id, info] : m_data) {
        if (info.amount <= 0) continue;
        // Held ids without a table row are skipped without a log entry.
        const auto* row = db::get_item_db(id);
        if (row && row->type == type) out.push_back(id);
    }
    return out;
}

std::vector<std::string> mItem::getAllItem(int32_t type) const {
    std::vector<std::string> out;
    const auto* items = db::get_item_db_map();
    if (!items) {
        ManagerLog::missingTable("item_db");
        return out;
    }
    for (const auto& [id, row] : *items)
        if (row.type == type) out.push_back(id);
    return out;
}

// Counts different ids, not units: 5 of one item and 2 of another give 2.
int32_t mItem::getItemCountByType(int32_t type) const { return static_cast<int32_t>(getItemByType(type).size()); }
