#pragma once
// Field types of the world components: enums written by name, and asset references
// written as resource paths.
//
//   enum class LightType { Directional, Point, Spot };
//   template <> struct EnumNames<LightType> { static constexpr std::array names{"Directional", "Point", "Spot"}; };
//   template <> struct FieldTraits<LightType> : EnumFieldTraits<LightType> {};
//
// An enum field reads its name or its number; an asset field reads a path loaded
// through Resources (assets registered with Resources::add included), or null.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Resources.h"

namespace engine {

template <class E>
struct EnumNames;

template <class E>
const char* enumName(E value) {
    auto i = static_cast<size_t>(value);
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : "?";
}

template <class E>
struct EnumFieldTraits {
    static constexpr bool acceptsNull = false;
    static std::string name() { return "enum"; }
    static Json toJson(E v, const FieldContext&) { return enumName(v); }
    static bool fromJson(const Json& j, E& out, const FieldContext&) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (s == names[i]) {
                    out = static_cast<E>(i);
                    return true;
                }
            return false;
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < 0 || static_cast<size_t>(v) >= names.size()) return false;
            out = static_cast<E>(v);
            return true;
        }
        return false;
    }
};

// The kind under which Resources loads an asset class.
template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<TextAsset> {
    static constexpr AssetKind kind = AssetKind::Text;
};
template <>
struct AssetKindOf<Sprite> {
    static constexpr AssetKind kind = AssetKind::Sprite;
};
template <>
struct AssetKindOf<Texture2D> {
    static constexpr AssetKind kind = AssetKind::Texture;
};
template <>
struct AssetKindOf<PrefabAsset> {
    static constexpr AssetKind kind = AssetKind::Prefab;
};

template <class T>
concept HasAssetKind = requires { AssetKindOf<T>::kind; };

template <class T>
struct AssetFieldTraits {
    static constexpr bool acceptsNull = true;
    static std::string name() { return std::string("asset:") + assetKindName(AssetKindOf<T>::kind); }
    static Json toJson(const std::shared_ptr<T>& a, const FieldContext&) { return a ? Json(a->name()) : Json(nullptr); }
    static bool fromJson(const Json& j, std::shared_ptr<T>& out, const FieldContext&) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return false;
        auto a = assetAs<T>(Resources::load(j.get<std::string>(), AssetKindOf<T>::kind));
        if (!a) return false;
        out = std::move(a);
        return true;
    }
};

template <class T>
    requires HasAssetKind<T>
struct FieldTraits<std::shared_ptr<T>> : AssetFieldTraits<T> {};

}  // namespace engine
