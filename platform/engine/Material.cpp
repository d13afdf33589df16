/*
 * Holds a material's properties in separate maps by type, so one name can carry a float, a colour
 * and a texture offset at once. Getters don't insert: an unset name gives a default, and
 * hasProperty() is the way to tell it from a stored value. Materials come from inline JSON, from a
 * resource path or from clone(), and the FieldTraits reader at the end chooses between the first
 * two.
 */
#include "platform/engine/Material.h"

#include <cstdio>

namespace engine {

// An offset or scale alone is enough, even with no texture set under that name.
bool Material::hasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n) || offsets_.count(n) ||
           scales_.count(n);
}

// getInt() reads through here, so it also gives 0 for an unset name and drops any fraction.
float Material::getFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
Color Material::getColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::white() : it->second;
}
Vector4 Material::getVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vector4{} : it->second;
}
std::shared_ptr<Texture2D> Material::getTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}
Vector2 Material::getTextureOffset(const std::string& n) const {
    auto it = offsets_.find(n);
    return it == offsets_.end() ? Vector2{} : it->second;
}
// The default is 1 on both axes, since a zero scale would collapse the texture coordinates.
Vector2 Material::getTextureScale(const std::string& n) const {
    auto it = scales_.find(n);
    return it == scales_.end() ? Vector2{1, 1} : it->second;
}

// The maps are copied, so setting a property on the clone leaves the source alone, while textures
// stay shared between the two. A property map added to the class has to be copied here as well.
std::shared_ptr<Material> Material::clone(std::string n) const {
    auto m = std::make_shared<Material>(std::move(n), shader);
    m->renderQueue = renderQueue;
    m->floats_ = floats_;
    m->colors_ = colors_;
    m->vectors_ = vectors_;
    m->textures_ = textures_;
    m->offsets_ = offsets_;
    m->scales_ = scales_;
    return m;
}

std::shared_ptr<Material> Material::fromJson(const Json& j) {
    if (!j.is_object()) return nullptr;
    auto m = std::make_shared<Material>(j.value("name", std::string("Material")), j.value("shader", std::string("Standard")));
    FieldContext none;
    // The target's type picks the FieldTraits reader, so one lambda serves the float, colour and
    // vector maps. A missing key leaves its map empty.
    auto read = [&](const char* key, auto& target) {
        if (auto it = j.find(key); it != j.end())
            FieldTraits<std::decay_t<decltype(target)>>::fromJson(*it, target, none);
    };
    read("floats", m->floats_);
    read("colors", m->colors_);
    read("vectors", m->vectors_);
    read("textureOffsets", m->offsets_);
    read("textureScales", m->scales_);
    // A missing or non-integer value keeps the default of -1.
    if (auto it = j.find("renderQueue"); it != j.end() && it->is_number_integer()) m->renderQueue = it->get<int>();
    return m;
}

Json Material::toJson() const {
    FieldContext none;
    Json j{{"name", name()}, {"shader", shader}};
    // Empty maps are left out, which fromJson() reads back as empty maps.
    if (!floats_.empty()) j["floats"] = FieldTraits<decltype(floats_)>::toJson(floats_, none);
    if (!colors_.empty()) j["colors"] = FieldTraits<decltype(colors_)>::toJson(colors_, none);
    if (!vectors_.empty()) j["vectors"] = FieldTraits<decltype(vectors_)>::toJson(vectors_, none);
    if (!offsets_.empty()) j["textureOffsets"] = FieldTraits<decltype(offsets_)>::toJson(offsets_, none);
    if (!scales_.empty()) j["textureScales"] = FieldTraits<decltype(scales_)>::toJson(scales_, none);
    return j;
}

// Each property is formatted on its own, so the buffer limits one entry to 159 characters and not
// the whole text. Within a group the maps give sorted names, so equal values print alike: name
// "ring" with _Angle 90 starts "ring _Angle=90".
std::string Material::describe() const {
    char buf[160];
    std::string s = name();
    for (auto& [k, v] : floats_) {
        std::snprintf(buf, sizeof buf, " %s=%g", k.c_str(), v);
        s += buf;
    }
    for (auto& [k, c] : colors_) {
        std::snprintf(buf, sizeof buf, " %s=(%.2f, %.2f, %.2f, %.2f)", k.c_str(), c.r, c.g, c.b, c.a);
        s += buf;
    }
    for (auto& [k, v] : vectors_) {
        std::snprintf(buf, sizeof buf, " %s=(%g, %g, %g, %g)", k.c_str(), v.x, v.y, v.z, v.w);
        s += buf;
    }
    for (auto& [k, v] : offsets_) {
        std::snprintf(buf, sizeof buf, " %s.offset=(%.3f, %.3f)", k.c_str(), v.x, v.y);
        s += buf;
    }
    return s;
}

// Null clears the reference, an object builds a new material for this field, and a string names a
// resource. On a false return out keeps its former value.
bool FieldTraits<std::shared_ptr<Material>>::fromJson(const Json& j, std::shared_ptr<Material>& out,
                                                      const FieldContext&) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_object()) {
        out = Material::fromJson(j);
        return true;
    }
    if (!j.is_string()) return false;
    auto m = assetAs<Material>(Resources::load(j.get<std::string>(), AssetKind::Material));
    if (!m) return false;
    out = std::move(m);
    return true;
}

}  // namespace engine
