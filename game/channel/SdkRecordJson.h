#pragma once
// JSON of the SDK command records. Writing keeps the record's declared field order (the
// wire order of the command protocol); reading maps keys onto fields by name, ignores keys
// the record has no field for, keeps defaults for missing keys and throws on a value that
// does not fit its field. An integer field also takes a text that holds a whole number
// ("1"), as the platform side sometimes sends codes as text.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Fields.h"
#include "platform/engine/OutsideText.h"

// Field lists of the records: SDK_LIST(Record, SDK_F(Record, a), SDK_F(Record, b), ...).
#define SDK_F(C, name) engine::field(#name, &C::name)
#define SDK_LIST(C, ...)                               \
    const engine::FieldList& C::fieldList() {          \
        static const engine::FieldList f{__VA_ARGS__}; \
        return f;                                      \
    }

namespace SdkStruct {

// A value as compact JSON text; invalid UTF-8 is replaced rather than thrown.
std::string dumpJson(const engine::Json& value);

// The fields of obj as one JSON object, in the list's order.
std::string writeFields(const engine::FieldList& fields, const void* obj);

// Maps a parsed JSON object onto obj; throws std::runtime_error naming the first field
// whose value does not fit, or when the value is not an object.
void readFields(const engine::FieldList& fields, void* obj, const engine::Json& value);

template <class R>
    requires engine::HasFieldList<R>
std::string toJsonText(const R& record) {
    return writeFields(R::fieldList(), &record);
}

template <class R>
    requires engine::HasFieldList<R>
R fromJson(const engine::Json& value) {
    R r{};
    readFields(R::fieldList(), &r, value);
    return r;
}

// Parses the text and maps it; throws std::exception (the reader's error or a field that
// does not fit).
template <class R>
    requires engine::HasFieldList<R>
R fromJsonText(std::string_view text) {
    return fromJson<R>(engine::parseLimitedJson<engine::Json>(text));
}

using engine::cutForLog;

}  // namespace SdkStruct
