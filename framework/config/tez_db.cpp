#include "framework/config/tez_db.h"

#include "platform/engine/StaticReset.h"

namespace db {
namespace {

// A field description over a static variable: the object pointer is ignored.
template <class T>
engine::FieldDesc staticField(std::string name, T* var) {
    using Tr = engine::FieldTraits<T>;
    return engine::FieldDesc{
        std::move(name), Tr::name(),
        [var](const void*, const engine::FieldContext& ctx) -> engine::Json { return Tr::toJson(*var, ctx); },
        [var](void*, const engine::Json& j, const engine::FieldContext& ctx) -> bool {
            if (j.is_null() && !Tr::acceptsNull) return false;
            T tmp = *var;
            if (!Tr::fromJson(j, tmp, ctx)) return false;
            *var = std::move(tmp);
            return true;
        }};
}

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

void tez_db::reset() {
#define DB_TEZ_RESET(T, name, dflt) name = dflt;
    DB_TEZ_DB_FIELDS(DB_TEZ_RESET)
#undef DB_TEZ_RESET
}

}  // namespace db
