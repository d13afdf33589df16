#include "sdk/core/MavStatisStorage.h"

#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavStorageManager.h"

void MavStatisStorage::Init() {
    MavLog::logInfo(TAG, "MavStatisStorage Init");
    MavJson stored = MavJson::parse(MavStorageManager::getStorage(storageKey, "[]"), nullptr, false);
    if (!stored.is_array()) return;
    for (const auto& item : stored)
        if (item.is_string()) cacheList.push_back(item.get<std::string>());
    enforceCap();
}

void MavStatisStorage::saveItem(const std::string& text) {
    cacheList.push_back(text);
    enforceCap();
    save();
}

void MavStatisStorage::saveItems(const std::vector<std::string>& texts) {
    cacheList.insert(cacheList.end(), texts.begin(), texts.end());
    enforceCap();
    save();
}

std::vector<std::string> MavStatisStorage::popItems(size_t n) {
    n = std::min(n, cacheList.size());
    std::vector<std::string> out(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    save();
    return out;
}

const std::vector<std::string>& MavStatisStorage::beginUpload(size_t n) {
    if (inFlight.empty()) {
        n = std::min(n, cacheList.size());
        inFlight.assign(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
        cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return inFlight;
}

void MavStatisStorage::finishUpload(bool accepted) {
    if (!accepted) cacheList.insert(cacheList.end(), inFlight.begin(), inFlight.end());
    inFlight.clear();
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
    size_t total = cacheList.size() + inFlight.size();
    if (total <= kMaxRecords) return;
    size_t drop = std::min(total - kMaxRecords, cacheList.size());
    cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(drop));
    MavLog::logWarning(TAG, "statistics queue full, dropped the oldest records:" + std::to_string(drop));
}
