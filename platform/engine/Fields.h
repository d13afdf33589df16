#pragma once
// Field descriptions: one table per class of (name, member, type) from which JSON
// records, template fields, set-by-name and listings all follow.
//
//   struct Row { int id = 0; std::string name; static const engine::FieldList& fieldList(); };
//   const engine::FieldList& Row::fieldList() {
//       static const engine::FieldList f{engine::field("id", &Row::id), engine::field("name", &Row::name)};
//       return f;
//   }
//   engine::fromJson(row, j);   // members present set their field; the rest keep defaults
//
// Conversions are strict: a value of the wrong type leaves the field as it was and is
// reported through the error callback. A JSON null leaves the field as it was, except
// for std::optional fields, which it resets.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace engine {

class Object;

// Encodes references to scene objects and components as JSON and resolves them back.
class RefCodec {
public:
    virtual ~RefCodec() = default;
    virtual nlohmann::json encode(const Object* target) const = 0;
    virtual Object* decode(const nlohmann::json& j) const = 0;
};

struct FieldContext {
    const RefCodec* refs = nullptr;
};

using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldTraits;

// Compact JSON text of a value, records (nested ones too) member by member in field order;
// a Json object would sort its members by name. Invalid UTF-8 is replaced.
template <class T>
void writeText(const T& value, std::string& out, const FieldContext& ctx = {});
std::string dumpText(const Json& j);
// Appends the JSON text of a string, as dumpText(Json(s)) would give it.
void writeStringText(const std::string& s, std::string& out);

template <class T>
concept HasFieldList = requires { { T::fieldList() }; };

class FieldList;

struct FieldDesc {
    std::string name;
    std::string typeName;
    std::function<Json(const void*, const FieldContext&)> get;
    // Returns false (leaving the field unchanged) when the value does not fit the type.
    std::function<bool(void*, const Json&, const FieldContext&)> set;
    // Appends the value's text in field order (see writeText); without it, get's dump.
    std::function<void(const void*, std::string&, const FieldContext&)> text = {};
};

class FieldList {
public:
    FieldList() = default;
    FieldList(std::initializer_list<FieldDesc> fields) : fields_(fields) {}
    // Fields of a base class first, then these.
    FieldList(const FieldList& base, std::initializer_list<FieldDesc> more) : fields_(base.fields_) {
        fields_.insert(fields_.end(), more.begin(), more.end());
    }

    const FieldDesc* find(const std::string& name) const;
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }
    size_t size() const { return fields_.size(); }

    using ErrorFn = std::function<void(const std::string& field, const Json& value)>;

    Json toJson(const void* obj, const FieldContext& ctx = {}) const;
    // The object as JSON text, member by member in field order.
    void writeText(const void* obj, std::string& out, const FieldContext& ctx = {}) const;
    // Sets every field whose name the object carries; members with no field are ignored.
    void fromJson(void* obj, const Json& j, const FieldContext& ctx = {}, const ErrorFn& onError = {}) const;
    // Sets one field by name; false when there is no such field or the value does not fit.
    bool setByName(void* obj, const std::string& name, const Json& value, const FieldContext& ctx = {}) const;

private:
    std::vector<FieldDesc> fields_;
};

template <class C, class M>
FieldDesc field(std::string name, M C::*member) {
    using Tr = FieldTraits<M>;
    return FieldDesc{
        std::move(name), Tr::name(),
        [member](const void* obj, const FieldContext& ctx) -> Json {
            return Tr::toJson(static_cast<const C*>(obj)->*member, ctx);
        },
        [member](void* obj, const Json& j, const FieldContext& ctx) -> bool {
            if (j.is_null() && !Tr::acceptsNull) return true;
            M tmp = static_cast<C*>(obj)->*member;
            if (!Tr::fromJson(j, tmp, ctx)) return false;
            static_cast<C*>(obj)->*member = std::move(tmp);
            return true;
        },
        [member](const void* obj, std::string& out, const FieldContext& ctx) {
            writeText(static_cast<const C*>(obj)->*member, out, ctx);
        }};
}

// Records with a fieldList()
template <class R>
    requires HasFieldList<R>
Json toJson(const R& r, const FieldContext& ctx = {}) {
    return R::fieldList().toJson(&r, ctx);
}
template <class R>
    requires HasFieldList<R>
void fromJson(R& r, const Json& j, const FieldList::ErrorFn& onError = {}, const FieldContext& ctx = {}) {
    R::fieldList().fromJson(&r, j, ctx, onError);
}

// ---- traits ----

template <>
struct FieldTraits<bool> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(bool v, const FieldContext&);
    static bool fromJson(const Json& j, bool& out, const FieldContext&);
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool acceptsNull = false;
    static std::string name() {
        if constexpr (sizeof(T) == 8) return "long";
        return "int";
    }
    static Json toJson(T v, const FieldContext&) { return v; }
    static bool fromJson(const Json& j, T& out, const FieldContext&) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
                out = static_cast<T>(u);
                return true;
            }
            auto v = j.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return false;
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::floor(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d > static_cast<double>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(d);
            return true;
        }
        return false;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool acceptsNull = false;
    static std::string name() { return sizeof(T) == 8 ? "double" : "float"; }
    static Json toJson(T v, const FieldContext&) { return v; }
    static bool fromJson(const Json& j, T& out, const FieldContext&) {
        if (!j.is_number()) return false;
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(const std::string& v, const FieldContext&);
    static bool fromJson(const Json& j, std::string& out, const FieldContext&);
};

template <>
struct FieldTraits<Json> {
    static constexpr bool acceptsNull = true;
    static std::string name();
    static Json toJson(const Json& v, const FieldContext&);
    static bool fromJson(const Json& j, Json& out, const FieldContext&);
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static constexpr bool acceptsNull = true;
    static std::string name() { return FieldTraits<T>::name() + "?"; }
    static Json toJson(const std::optional<T>& v, const FieldContext& ctx) {
        return v ? FieldTraits<T>::toJson(*v, ctx) : Json(nullptr);
    }
    static bool fromJson(const Json& j, std::optional<T>& out, const FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T v = out.value_or(T{});
        if (!FieldTraits<T>::fromJson(j, v, ctx)) return false;
        out = std::move(v);
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr bool acceptsNull = false;
    static std::string name() { return FieldTraits<T>::name() + "[]"; }
    static Json toJson(const std::vector<T>& v, const FieldContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<T>::toJson(e, ctx));
        return a;
    }
    static bool fromJson(const Json& j, std::vector<T>& out, const FieldContext& ctx) {
        if (!j.is_array()) return false;
        std::vector<T> tmp;
        tmp.reserve(j.size());
        for (auto& e : j) {
            T v{};
            if (!FieldTraits<T>::fromJson(e, v, ctx)) return false;
            tmp.push_back(std::move(v));
        }
        out = std::move(tmp);
        return true;
    }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static constexpr bool acceptsNull = false;
    static std::string name() { return "map<" + FieldTraits<T>::name() + ">"; }
    static Json toJson(const std::map<std::string, T>& v, const FieldContext& ctx) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[k] = FieldTraits<T>::toJson(e, ctx);
        return o;
    }
    static bool fromJson(const Json& j, std::map<std::string, T>& out, const FieldContext& ctx) {
        if (!j.is_object()) return false;
        std::map<std::string, T> tmp;
        for (auto it = j.begin(); it != j.end(); ++it) {
            T v{};
            if (!FieldTraits<T>::fromJson(it.value(), v, ctx)) return false;
            tmp.emplace(it.key(), std::move(v));
        }
        out = std::move(tmp);
        return true;
    }
};

template <>
struct FieldTraits<Vector2> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(Vector2 v, const FieldContext&);
    static bool fromJson(const Json& j, Vector2& out, const FieldContext&);
};

template <>
struct FieldTraits<Vector3> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(Vector3 v, const FieldContext&);
    static bool fromJson(const Json& j, Vector3& out, const FieldContext&);
};

template <>
struct FieldTraits<Vector4> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(Vector4 v, const FieldContext&);
    static bool fromJson(const Json& j, Vector4& out, const FieldContext&);
};

// Quaternions are written as Euler angles in degrees; [x, y, z, w] is read too.
template <>
struct FieldTraits<Quaternion> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(Quaternion q, const FieldContext&);
    static bool fromJson(const Json& j, Quaternion& out, const FieldContext&);
};

// Colours as [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB[AA]".
template <>
struct FieldTraits<Color> {
    static constexpr bool acceptsNull = false;
    static std::string name();
    static Json toJson(Color c, const FieldContext&);
    static bool fromJson(const Json& j, Color& out, const FieldContext&);
};

// Nested records
template <class R>
struct FieldTraits<R, std::enable_if_t<HasFieldList<R>>> {
    static constexpr bool acceptsNull = false;
    static std::string name() { return "record"; }
    static Json toJson(const R& r, const FieldContext& ctx) { return R::fieldList().toJson(&r, ctx); }
    static bool fromJson(const Json& j, R& out, const FieldContext& ctx) {
        if (!j.is_object()) return false;
        bool ok = true;
        R::fieldList().fromJson(&out, j, ctx, [&](const std::string&, const Json&) { ok = false; });
        return ok;
    }
};

namespace detail {
template <class T>
struct TextShape {
    static constexpr int kind = 0;
};
template <class T>
struct TextShape<std::optional<T>> {
    static constexpr int kind = 1;
};
template <class T>
struct TextShape<std::vector<T>> {
    static constexpr int kind = 2;
};
template <class T>
struct TextShape<std::map<std::string, T>> {
    static constexpr int kind = 3;
};
}  // namespace detail

template <class T>
void writeText(const T& value, std::string& out, const FieldContext& ctx) {
    constexpr int kind = detail::TextShape<T>::kind;
    if constexpr (HasFieldList<T>) {
        T::fieldList().writeText(&value, out, ctx);
    } else if constexpr (kind == 1) {
        if (value)
            writeText(*value, out, ctx);
        else
            out += "null";
    } else if constexpr (kind == 2) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            writeText(value[i], out, ctx);
        }
        out += ']';
    } else if constexpr (kind == 3) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : value) {
            if (!first) out += ',';
            first = false;
            writeStringText(k, out);
            out += ':';
            writeText(e, out, ctx);
        }
        out += '}';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T> && sizeof(T) >= 4) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writeStringText(value, out);
    } else {
        out += dumpText(FieldTraits<T>::toJson(value, ctx));
    }
}

}  // namespace engine
