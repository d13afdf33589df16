#pragma once
// Renderers keep what would be drawn: materials, sorting, sprites and colours. Nothing
// draws; tests and the world dump read the state.
//
// sharedMaterials are the assets given by the template or code; materials() and
// material() hand out this renderer's own copies ("<name> (Instance)"), made on first
// use, so writes through them stay on this renderer. A renderer without materials gets
// its default material at first use.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

class Renderer : public Component {
public:
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's copies of the shared materials.
    const std::vector<std::shared_ptr<Material>>& materials();
    Material& material();
    void setMaterials(std::vector<std::shared_ptr<Material>> ms);
    bool isVisible() const { return isActiveAndEnabled(); }
    // What the renderer draws with now: its copy of each material once made, else the
    // shared one (no copy is made).
    std::vector<const Material*> currentMaterials() const;

    static const FieldList& baseFields();

protected:
    virtual const char* defaultMaterialName() const { return "Default-Material"; }

private:
    std::vector<std::shared_ptr<Material>> instances_;
    std::vector<std::shared_ptr<Material>> instancedFrom_;  // the shared material each copy came from
};

class MeshRenderer : public Renderer {
public:
    std::string mesh;
    const FieldList* templateFields() const override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;
    const FieldList* templateFields() const override;
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };
template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr std::array names{"Simple", "Sliced", "Tiled"};
};
template <>
struct FieldTraits<SpriteDrawMode> : EnumFieldTraits<SpriteDrawMode> {};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    Vector2 size{1, 1};  // draw size in Sliced and Tiled modes
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    bool flipX = false;
    bool flipY = false;
    const FieldList* templateFields() const override;

protected:
    const char* defaultMaterialName() const override { return "Sprites-Default"; }
};

// The renderer of a particle system (on the same object).
class ParticleSystemRenderer : public Renderer {
public:
    const FieldList* templateFields() const override;

protected:
    const char* defaultMaterialName() const override { return "Default-Particle"; }
};

}  // namespace engine
