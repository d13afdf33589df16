/*
 * Converts records to and from JSON text by walking an engine::FieldList, so one set of loops
 * serves each record type that has a list.
 */
#include "game/channel/SdkRecordJson.h"

#include <charconv>

namespace SdkStruct {

namespace {

// "12", "-3": a whole number in text form, as a JSON integer.
bool integerText(const engine::Json& value, engine::Json& out) {
    // The whole text has to be consumed: "12" and "-3" pass, while "", "12a", "1.5", " 1", "+1"
    // and values beyond 64 bits are refused, and out is then left untouched.
    if (!value.is_string()) return false;
    const std::string& s = value.get_ref<const std::string&>();
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

}  // namespace

std::string dumpJson(const engine::Json& value) {
    return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string writeFields(const engine::FieldList& fields, const void* obj) {
    std::string out = "{";
    bool first = true;
    for (const auto& f : fields) {
        if (!first) out += ',';
        first = false;
        out += dumpJson(engine::Json(f.name));
        out += ':';
        out += dumpJson(f.get(obj, {}));
    }
    out += '}';
    return out;
}

void readFields(const engine::FieldList& fields, void* obj, const engine::Json& value) {
    if (!value.is_object()) throw std::runtime_error("expected a JSON object, got " + std::string(value.type_name()));
    // The loop runs over fields, not keys, so values are stored in list order. A throw leaves the
    // fields before the bad one already changed in obj.
    for (const auto& f : fields) {
        auto it = value.find(f.name);
        if (it == value.end()) continue;
        if (f.set(obj, *it, {})) continue;
        engine::Json number;
        // The text form is tried only after the plain set has refused the value.
        if (f.typeName == "int" && integerText(*it, number) && f.set(obj, number, {})) continue;
        throw std::runtime_error("field \"" + f.name + "\" (" + f.typeName + ") cannot take " + dumpJson(*it));
    }
}

}  // namespace SdkStruct
