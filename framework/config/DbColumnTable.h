#pragma once
// Typed column tables of the configuration rows (internal to framework/config): for every
// row class, its columns in field-list order with their kind and where the member is, so
// that the direct reader and the derivation set and copy columns without going through
// JSON values and std::function.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "framework/config/DbColumns.h"
#include "framework/config/db_d.h"

namespace db::columns {

enum class Kind : uint8_t { Bool, Int, Float, Text, IntList, TextList };

struct Column {
    std::string_view name;
    Kind kind;
    void* (*member)(void* row);
};

template <class T>
constexpr Kind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return Kind::Int;
    else if constexpr (std::is_same_v<T, float>) return Kind::Float;
    else if constexpr (std::is_same_v<T, db_d::Text>) return Kind::Text;
    else if constexpr (std::is_same_v<T, db_d::IntList>) return Kind::IntList;
    else {
        static_assert(std::is_same_v<T, db_d::TextList>, "a column type the tables do not know");
        return Kind::TextList;
    }
}

template <auto M>
struct MemberOf;
template <class R, class T, T R::*M>
struct MemberOf<M> {
    using Type = T;
    static void* at(void* row) { return &(static_cast<R*>(row)->*M); }
};

// Of<Row>::list: the columns of Row.
template <class Row>
struct Of;

#define DB_COLUMN_ENTRY(col) \
    Column{#col, kindOf<typename MemberOf<&Row::col>::Type>(), &MemberOf<&Row::col>::at},
#define DB_COLUMN_TABLE(row)                                                 \
    template <>                                                              \
    struct Of<db_d::row> {                                                   \
        using Row = db_d::row;                                               \
        static constexpr Column list[] = {DB_D_COLUMNS_##row(DB_COLUMN_ENTRY)}; \
        static constexpr size_t size = sizeof(list) / sizeof(list[0]);       \
    };
DB_D_ROW_CLASSES(DB_COLUMN_TABLE)
#undef DB_COLUMN_TABLE
#undef DB_COLUMN_ENTRY

// The column of `name` in `list`, starting the search at `from` (the usual next column) and
// wrapping around; `size` when there is none.
inline size_t find(const Column* list, size_t size, std::string_view name, size_t from) {
    for (size_t n = 0, i = from < size ? from : 0; n < size; ++n, i = i + 1 < size ? i + 1 : 0)
        if (list[i].name == name) return i;
    return size;
}

}  // namespace db::columns
