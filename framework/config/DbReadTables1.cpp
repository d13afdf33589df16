/*
 * Fills the tables listed in DB_MAP_TABLES_1, using each name as JSON key.
 */
#include "framework/config/DbRead.h"

namespace db::read {

void readTables1(const Json& root, AllDbType& all, const KeyOrder* order) {
#define DB_READ_MAP(t) readMap(root, #t, all.t, order);
    DB_MAP_TABLES_1(DB_READ_MAP)
#undef DB_READ_MAP
}

}  // namespace db::read
