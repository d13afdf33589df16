/*
 * Holds statistics record texts in two lists, the waiting ones and the batch in flight, each with
 * a parallel list of ages. New texts join the end of the waiting list; beginUpload moves a batch
 * off its front, and finishUpload drops that batch or puts it back at the end. Additions are saved
 * through saveSoon_, while popItems and finishUpload save at once. A text and its age must be
 * added, moved and removed together, because enforceCap picks records by age and removes them by
 * the shared index.
 */
#include "sdk/core/MavStatisStorage.h"

#include <algorithm>

#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavStorageManager.h"

// Ages are not stored, so records are numbered afresh in stored order: a refused batch that was
// saved behind newer records counts as younger than them after a restart.
void MavStatisStorage::Init() {
    MavLog::logInfo(TAG, "MavStatisStorage Init");
    MavJson stored = MavOutsideJson::read(MavStorageManager::getStorage(storageKey, "[]"), storageKey);
    if (!stored.is_array()) return;
    for (const auto& item : stored)
        if (item.is_string()) {
            cacheList.push_back(item.get<std::string>());
            cacheAges.push_back(nextAge++);
        }
    enforceCap();
}

void MavStatisStorage::saveItem(const std::string& text) {
    cacheList.push_back(text);
    cacheAges.push_back(nextAge++);
    enforceCap();
    saveSoon_.ask();
}

void MavStatisStorage::saveItems(const std::vector<std::string>& texts) {
    cacheList.insert(cacheList.end(), texts.begin(), texts.end());
    for (size_t i = 0; i < texts.size(); ++i) cacheAges.push_back(nextAge++);
    enforceCap();
    saveSoon_.ask();
}

std::vector<std::string> MavStatisStorage::popItems(size_t n) {
    n = std::min(n, cacheList.size());
    std::vector<std::string> out(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    cacheAges.erase(cacheAges.begin(), cacheAges.begin() + static_cast<std::ptrdiff_t>(n));
    save();
    return out;
}

// While a batch is in flight a further call returns that same batch and ignores n. Nothing is
// saved here, because save writes the batch ahead of the waiting records and the stored array
// would come out the same. finishUpload empties the returned list, so texts needed after it must
// be copied.
const std::vector<std::string>& MavStatisStorage::beginUpload(size_t n) {
    if (inFlight.empty()) {
        n = std::min(n, cacheList.size());
        inFlight.assign(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
        cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
        inFlightAges.assign(cacheAges.begin(), cacheAges.begin() + static_cast<std::ptrdiff_t>(n));
        cacheAges.erase(cacheAges.begin(), cacheAges.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return inFlight;
}

void MavStatisStorage::finishUpload(bool accepted) {
    if (!accepted) {
        cacheList.insert(cacheList.end(), inFlight.begin(), inFlight.end());
        cacheAges.insert(cacheAges.end(), inFlightAges.begin(), inFlightAges.end());
    }
    inFlight.clear();
    inFlightAges.clear();
    enforceCap();
    save();
}

void MavStatisStorage::save() {
    MavJson all = MavJson::array();
    for (const auto& t : inFlight) all.push_back(t);
    for (const auto& t : cacheList) all.push_back(t);
    MavStorageManager::setStorage(storageKey, all.dump());
}

void MavStatisStorage::enforceCap() {
    // The batch in flight counts towards the cap but is not dropped from: with 4950 waiting and
    // 100 in flight, 50 waiting records go.
    size_t total = cacheList.size() + inFlight.size();
    if (total <= kMaxRecords) return;
    size_t drop = std::min(total - kMaxRecords, cacheList.size());
    if (drop == 0) return;
    if (drop == 1) {
        // One record over, as each new one comes: the oldest is found in one pass.
        auto oldest = std::min_element(cacheAges.begin(), cacheAges.end()) - cacheAges.begin();
        cacheList.erase(cacheList.begin() + oldest);
        cacheAges.erase(cacheAges.begin() + oldest);
        MavLog::logWarning(TAG, "statistics queue full, dropped the oldest records:1");
        return;
    }
    // The records queued first go: the drop-th smallest age and all below it.
    std::vector<uint64_t> ages = cacheAges;
    // Ages are unique, so the threshold matches exactly drop records. With ages 7, 8, 9, 3, 4 and
    // drop 2, index 1 holds 4 after the partial sort, and the records aged 3 and 4 go.
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop - 1), ages.end());
    const uint64_t youngestDropped = ages[drop - 1];
    size_t kept = 0;
    for (size_t i = 0; i < cacheList.size(); ++i) {
        if (cacheAges[i] <= youngestDropped) continue;
        cacheList[kept] = std::move(cacheList[i]);
        cacheAges[kept] = cacheAges[i];
        ++kept;
    }
    cacheList.resize(kept);
    cacheAges.resize(kept);
    MavLog::logWarning(TAG, "statistics queue full, dropped the oldest records:" + std::to_string(drop));
}
