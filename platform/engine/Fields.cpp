/*
 * Moves values between objects and JSON by walking a table of field descriptions. Each walk hands
 * an untyped object pointer to the field's closures, which cast it back, so it must point to the
 * class the list describes. Reading ends in a trait's fromJson, which answers false on a misfit.
 * Writing goes through a Json object or straight to text in table order.
 */
#include "platform/engine/Fields.h"

// The field list's walks and the traits of the plain types, compiled once here rather than
// in every unit that describes its fields (they bring in nlohmann/json's serializer).
namespace engine {

// The replace handler matters because the default one throws on invalid UTF-8.
std::string dumpText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void writeStringText(const std::string& s, std::string& out) {
    // Printable ASCII other than the quote and the backslash stands as it is; anything
    // else goes through the serializer for its escapes and replacements.
    for (const char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            // One such character sends the whole string to the serializer; nothing has been
            // appended yet, so no half-written text is left. UTF-8 bytes above 0x7e get here
            // whether char is signed (negative, so below 0x20) or unsigned.
            out += dumpText(Json(s));
            return;
        }
    out += '"';
    out += s;
    out += '"';
}

const FieldDesc* FieldList::find(const std::string& name) const {
    // With a repeated name the first entry wins, which is the base class's when a derived list
    // repeats one.
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

Json FieldList::toJson(const void* obj, const FieldContext& ctx) const {
    Json j = Json::object();
    for (auto& f : fields_) j[f.name] = f.get(obj, ctx);
    return j;
}

void FieldList::writeText(const void* obj, std::string& out, const FieldContext& ctx) const {
    out += '{';
    bool first = true;
    for (auto& f : fields_) {
        if (!first) out += ',';
        first = false;
        writeStringText(f.name, out);
        out += ':';
        if (f.text)
            f.text(obj, out, ctx);
        else
            out += dumpText(f.get(obj, ctx));
    }
    out += '}';
}

void FieldList::fromJson(void* obj, const Json& j, const FieldContext& ctx, const ErrorFn& onError) const {
    // A value that is no object is skipped without calling onError; a caller that must notice it
    // checks first, as the nested record trait does.
    if (!j.is_object()) return;
    for (auto& f : fields_) {
        auto it = j.find(f.name);
        if (it == j.end()) continue;
        // A misfit does not end the walk: the fields that fit are still set, before and after it.
        if (!f.set(obj, *it, ctx) && onError) onError(f.name, *it);
    }
}

bool FieldList::setByName(void* obj, const std::string& name, const Json& value, const FieldContext& ctx) const {
    auto* f = find(name);
    // A null for a field that does not accept null returns true, because the setter built by
    // field() treats it as nothing to do.
    return f && f->set(obj, value, ctx);
}

// ---- traits of the plain types ----

std::string FieldTraits<bool>::name() { return "bool"; }
Json FieldTraits<bool>::toJson(bool v, const FieldContext&) { return v; }
bool FieldTraits<bool>::fromJson(const Json& j, bool& out, const FieldContext&) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

std::string FieldTraits<std::string>::name() { return "string"; }
Json FieldTraits<std::string>::toJson(const std::string& v, const FieldContext&) { return v; }
bool FieldTraits<std::string>::fromJson(const Json& j, std::string& out, const FieldContext&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

std::string FieldTraits<Json>::name() { return "json"; }
Json FieldTraits<Json>::toJson(const Json& v, const FieldContext&) { return v; }
// Any JSON value fits, null included, which is stored as a null.
bool FieldTraits<Json>::fromJson(const Json& j, Json& out, const FieldContext&) {
    out = j;
    return true;
}

namespace {
// Accepts an array of minN to n numbers. Slots past the array's end keep what the caller put
// there, so defaults are set before the call. On false, out may be partly overwritten, which is
// why callers read into a local array first.
bool readFloats(const Json& j, float* out, size_t n, size_t minN) {
    if (j.is_array()) {
        if (j.size() < minN || j.size() > n) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    return false;
}
}  // namespace

std::string FieldTraits<Vector2>::name() { return "vector2"; }
Json FieldTraits<Vector2>::toJson(Vector2 v, const FieldContext&) { return Json::array({v.x, v.y}); }
bool FieldTraits<Vector2>::fromJson(const Json& j, Vector2& out, const FieldContext&) {
    float f[2] = {0, 0};
    if (!readFloats(j, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

std::string FieldTraits<Vector3>::name() { return "vector3"; }
Json FieldTraits<Vector3>::toJson(Vector3 v, const FieldContext&) { return Json::array({v.x, v.y, v.z}); }
bool FieldTraits<Vector3>::fromJson(const Json& j, Vector3& out, const FieldContext&) {
    float f[3] = {0, 0, 0};
    // Two numbers are enough: [4, 5] gives (4, 5, 0).
    if (!readFloats(j, f, 3, 2)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

std::string FieldTraits<Vector4>::name() { return "vector4"; }
Json FieldTraits<Vector4>::toJson(Vector4 v, const FieldContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
bool FieldTraits<Vector4>::fromJson(const Json& j, Vector4& out, const FieldContext&) {
    float f[4] = {0, 0, 0, 0};
    if (!readFloats(j, f, 4, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

std::string FieldTraits<Quaternion>::name() { return "quaternion"; }
Json FieldTraits<Quaternion>::toJson(Quaternion q, const FieldContext&) {
    // Three angles are written, so reading them back takes the Euler branch of fromJson.
    Vector3 e = q.eulerAngles();
    return Json::array({e.x, e.y, e.z});
}
bool FieldTraits<Quaternion>::fromJson(const Json& j, Quaternion& out, const FieldContext&) {
    float f[4] = {0, 0, 0, 0};
    if (!readFloats(j, f, 4, 3)) return false;
    // The element count picks the form: [0, 90, 0] is a turn of 90 degrees about y, while [0, 0,
    // 0, 2] is x, y, z, w and is scaled to (0, 0, 0, 1).
    out = j.size() == 4 ? Quaternion{f[0], f[1], f[2], f[3]}.normalized() : Quaternion::euler(f[0], f[1], f[2]);
    return true;
}

std::string FieldTraits<Color>::name() { return "color"; }
Json FieldTraits<Color>::toJson(Color c, const FieldContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
bool FieldTraits<Color>::fromJson(const Json& j, Color& out, const FieldContext&) {
    if (j.is_string()) return Color::parseHtml(j.get<std::string>(), out);
    // Alpha starts at 1, so [1, 0, 0] is read as opaque red.
    float f[4] = {0, 0, 0, 1};
    if (!readFloats(j, f, 4, 3)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace engine
