#pragma once
// Static fields in the one field-description mechanism (platform/engine/Fields.h): a
// FieldDesc over the address of a static member, so a class of static settings lists its
// fields as any record does and is read and written by name the same way.
//
//   struct Settings { static inline int32_t b_flag = 0;
//                     static const engine::FieldList& staticFields(); };
//   const engine::FieldList& Settings::staticFields() {
//       static const engine::FieldList f{staticField("b_flag", &Settings::b_flag)};
//       return f;
//   }
//   Settings::staticFields().setByName(nullptr, "b_flag", 1);
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Fields.h"

// A class's static fields: its staticFields(), or the fieldList() of a class that has no
// instance data at all (so every field it lists is static).
template <class T>
concept HasStaticFieldsList = requires { { T::staticFields() } -> std::convertible_to<const engine::FieldList&>; };
template <class T>
concept HasStaticFields = HasStaticFieldsList<T> || (engine::HasFieldList<T> && std::is_empty_v<T>);

template <class T>
    requires HasStaticFields<T>
const engine::FieldList& staticFieldsOf() {
    if constexpr (HasStaticFieldsList<T>)
        return T::staticFields();
    else
        return T::fieldList();
}

// The object pointer of get and set is ignored (pass null).
template <class M>
engine::FieldDesc staticField(std::string name, M* address) {
    using Tr = engine::FieldTraits<M>;
    return engine::FieldDesc{
        std::move(name), Tr::name(),
        [address](const void*, const engine::FieldContext& ctx) -> engine::Json { return Tr::toJson(*address, ctx); },
        [address](void*, const engine::Json& j, const engine::FieldContext& ctx) -> bool {
            if (j.is_null() && !Tr::acceptsNull) return true;
            M tmp = *address;
            if (!Tr::fromJson(j, tmp, ctx)) return false;
            *address = std::move(tmp);
            return true;
        },
        nullptr};
}
