#pragma once
// The persistent queue of statistics record texts, oldest first, kept in SDK storage under
// "MavStatis_Storage_Key" as a JSON array and rewritten after every change (for new
// records once per frame). A batch being uploaded stays in storage until the service
// accepts it, so a batch in flight when the process ends is sent again at the next start. At most kMaxRecords are kept; beyond them
// the oldest waiting records are dropped, wherever a failed upload put them.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/core/MavSaveSoon.h"
#include "sdk/core/MavSingleton.h"

class MavStatisStorage : public MavSingleton<MavStatisStorage> {
public:
    static inline const std::string TAG = "Statis/MavStatisStorage";
    static inline const std::string storageKey = "MavStatis_Storage_Key";
    static constexpr size_t kMaxRecords = 5000;

    void saveItem(const std::string& text);
    void saveItems(const std::vector<std::string>& texts);
    // Removes and returns the first min(n, count) waiting records.
    std::vector<std::string> popItems(size_t n);
    // Records waiting (the batch in flight not included).
    size_t cacheNum() const { return cacheList.size(); }
    void save();

    // Moves the first min(n, count) records into the batch in flight and returns them.
    const std::vector<std::string>& beginUpload(size_t n);
    // Accepted: the batch leaves storage; refused: it goes behind the waiting records.
    void finishUpload(bool accepted);
    bool uploading() const { return !inFlight.empty(); }

    const std::vector<std::string>& waiting() const { return cacheList; }


protected:
    void Init() override;

private:
    void enforceCap();


    std::vector<std::string> cacheList;
    std::vector<std::string> inFlight;
    // The order in which the records were queued, parallel to the lists above; a failed
    // batch goes behind newer records, so the oldest are found by age, not by place.
    std::vector<uint64_t> cacheAges;
    std::vector<uint64_t> inFlightAges;
    uint64_t nextAge = 0;
    // New records are saved once per frame.
    MavSaveSoon saveSoon_{[this] { save(); }};
};
