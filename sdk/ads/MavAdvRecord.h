#pragma once
// The in-memory advertisement log the SDK developer panel shows: one entry per line
// written, the last kLimit kept.
#include <deque>
#include <string>

struct MavAdvRecord {
    static constexpr size_t kLimit = 1000;

    // Appends "【yyyy/MM/dd-HH:mm:ss】\r:\r\n" + msg (local time).
    static void UpdateAdvRecord(const std::string& msg);
    static const std::deque<std::string>& GetAdvRecord() { return record; }
    // The lines joined, each followed by a line break.
    static std::string GetRecordFormat(const std::deque<std::string>& lines);

    static void reset() { record.clear(); }

    static inline std::deque<std::string> record;
};
