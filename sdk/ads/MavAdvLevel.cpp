/*
 * Gives the levels one way to fail a request and JSON reads that fall back to a default when a
 * value is missing or of another type.
 */
#include "sdk/ads/MavAdvLevel.h"

#include "sdk/core/MavTools.h"

namespace MavAdvLevel {

void fail(MavAdvDelegate& d, const std::string& message, const std::string& source) {
    MavError err(0, message, source);
    // The error is added first, so it is already listed when the failure passes up the chain.
    d.addError(&err);
    d.setIsfail(true);
}

std::string trimmedString(const MavJson& entry, const char* key) {
    return MavTools::getStringValue(entry, key).value_or("");
}

const MavJson* array(const MavJson& entry, const char* key) {
    const MavJson* v = MavTools::GetJsonData(entry, key);
    return v && v->is_array() ? v : nullptr;
}

int intElement(const MavJson* array, size_t i, int def) {
    if (!array || i >= array->size()) return def;
    const MavJson& v = (*array)[i];
    return MavTools::isInt(v) ? static_cast<int>(v.get<int64_t>()) : def;
}

}  // namespace MavAdvLevel
