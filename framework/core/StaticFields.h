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
#include <utility>

#include "platform/engine/Fields.h"

template <class T>
concept HasStaticFields = requires { { T::staticFields() } -> std::convertible_to<const engine::FieldList&>; };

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
        }};
}
