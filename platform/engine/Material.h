#pragma once
// Materials: a shader name and named properties (floats, colours, vectors, textures with
// their offset and scale). Renderers hand out per-renderer copies (see Renderers.h), so
// changing a renderer's material leaves the shared asset as it was.
//
// In templates a material is a resource path (a material registered with Resources::add)
// or an inline object:
//   { "name": "ring", "shader": "Sprites/Radial", "floats": {"_Angle": 90},
//     "colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Dir": [0, 1, 0, 0]},
//     "textureOffsets": {"_BaseMap": [0, 0.5]}, "textureScales": {"_BaseMap": [1, 1]} }
#include <map>
#include <memory>
#include <string>

#include "platform/engine/FieldExtras.h"

namespace engine {

class Material : public Asset {
public:
    explicit Material(std::string name, std::string shader = "Standard")
        : Asset(std::move(name)), shader(std::move(shader)) {}
    AssetKind kind() const override { return AssetKind::Material; }

    std::string shader;
    int renderQueue = -1;

    bool hasProperty(const std::string& name) const;
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(const std::string& name) const;
    void setInt(const std::string& name, int v) { setFloat(name, static_cast<float>(v)); }
    int getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }
    void setColor(const std::string& name, Color c) { colors_[name] = c; }
    Color getColor(const std::string& name) const;
    // The "_Color" property.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    void setVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
    Vector4 getVector(const std::string& name) const;
    void setTexture(const std::string& name, std::shared_ptr<Texture2D> t) { textures_[name] = std::move(t); }
    std::shared_ptr<Texture2D> getTexture(const std::string& name) const;
    void setTextureOffset(const std::string& name, Vector2 v) { offsets_[name] = v; }
    Vector2 getTextureOffset(const std::string& name) const;
    void setTextureScale(const std::string& name, Vector2 v) { scales_[name] = v; }
    Vector2 getTextureScale(const std::string& name) const;
    // The "_MainTex" offset.
    Vector2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vector2 v) { setTextureOffset("_MainTex", v); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, Vector2>& textureOffsets() const { return offsets_; }

    std::shared_ptr<Material> clone(std::string name) const;
    // Inline form (see above); null when j is not an object.
    static std::shared_ptr<Material> fromJson(const Json& j);
    Json toJson() const;
    // "name shader=S _Angle=90 _Color=(1,1,1,1) ..." for the world dump.
    std::string describe() const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr bool acceptsNull = true;
    static std::string name() { return "asset:Material"; }
    static Json toJson(const std::shared_ptr<Material>& m, const FieldContext&) {
        return m ? m->toJson() : Json(nullptr);
    }
    static bool fromJson(const Json& j, std::shared_ptr<Material>& out, const FieldContext&);
};

}  // namespace engine
