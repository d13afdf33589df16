/*
 * Expands the header's field list twice, into name-to-field descriptions and into default
 * assignments, so a new X entry there needs no edit here.
 */
#include "framework/config/tez_db.h"

#include "framework/core/StaticFields.h"
#include "platform/engine/StaticReset.h"

namespace db {
namespace {

const bool kReset = engine::StaticReset::add("db::tez_db", [] { tez_db::reset(); });

}  // namespace

const engine::FieldList& tez_db::fieldList() {
#define DB_TEZ_FIELD(T, name, dflt) staticField<T>(#name, &tez_db::name),
    static const engine::FieldList f{DB_TEZ_DB_FIELDS(DB_TEZ_FIELD)};
#undef DB_TEZ_FIELD
    return f;
}

bool tez_db::setByName(const std::string& name, const engine::Json& value) {
    return fieldList().setByName(nullptr, name, value);
}

engine::Json tez_db::get(const std::string& name) {
    auto* f = fieldList().find(name);
    return f ? f->get(nullptr, {}) : engine::Json();
}

engine::Json tez_db::toJson() { return fieldList().toJson(nullptr); }

// Assigns each field in place, so the member addresses held by fieldList stay valid and its static
// list needs no rebuild.
void tez_db::reset() {
#define DB_TEZ_RESET(T, name, dflt) name = dflt;
    DB_TEZ_DB_FIELDS(DB_TEZ_RESET)
#undef DB_TEZ_RESET
}

}  // namespace db
