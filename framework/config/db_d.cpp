// Field lists of the configuration rows: every column by its file name.
#include "framework/config/db_d.h"

#include "framework/config/DbColumns.h"

namespace db_d {

#define DB_D_FIELD(col) engine::field(#col, &Row::col),
#define DB_D_FIELD_LIST(row)                                                  \
    const engine::FieldList& row::fieldList() {                               \
        using Row = row;                                                      \
        static const engine::FieldList f{DB_D_COLUMNS_##row(DB_D_FIELD)};     \
        return f;                                                             \
    }
DB_D_ROW_CLASSES(DB_D_FIELD_LIST)
#undef DB_D_FIELD_LIST
#undef DB_D_FIELD

}  // namespace db_d
