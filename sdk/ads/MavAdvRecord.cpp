/*
 * Keeps a bounded log in memory: each write stamps the message, appends it and trims the oldest
 * entries, and a separate call joins lines into text.
 */
#include "sdk/ads/MavAdvRecord.h"

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavTools.h"

namespace {
// Registers the clearing of the log under this name with StaticReset.
const bool kReset = engine::StaticReset::add("MavAdvRecord", [] { MavAdvRecord::reset(); });
}  // namespace

void MavAdvRecord::UpdateAdvRecord(const std::string& msg) {
    (void)kReset;
    record.push_back("【" + MavTools::GetTime("yyyy/MM/dd-HH:mm:ss") + "】" + "\r" + ":" + "\r\n" + msg);
    while (record.size() > kLimit) record.pop_front();
}

std::string MavAdvRecord::GetRecordFormat(const std::deque<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}
