#pragma once
// The context of one advertisement request, carried as JSON text in the userData of the
// advertisement commands and handed back in their results. Its text has the keys
// "advName", "param", "bClick", "actualShowCount" in this order, null texts as null.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Fields.h"

struct AdvUserData {
    std::optional<std::string> advName;
    std::optional<std::string> param;  // the caller's parameter; null when none
    bool bClick = false;               // the native advertisement was clicked
    int32_t actualShowCount = 0;       // set from the result

    static const engine::FieldList& fieldList();
    std::string toJsonText() const;
    // Throws std::exception for text that is not such a record.
    static AdvUserData parse(const std::string& text);
};
