/*
 * Logs an unreadable part and puts its text back into the record, where the timer's next write
 * saves it.
 */
#include "framework/save/RecordPart.h"

#include "framework/save/FileRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

void RecordPart::keepDamaged(const std::string& opening, const std::string& key, const std::string& text,
                             const std::string& why) {
    const std::string bad = badKey(key);
    engine::Log::error(opening + engine::cutForLog(why) + "; kept as \"" + bad + "\"");
    // An equal copy is skipped, because setData would raise "__age__" and mark the record.
    if (FileRecord::getData(bad) != text) FileRecord::setData(bad, text);
}
