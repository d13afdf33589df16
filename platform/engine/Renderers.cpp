/*
 * Manages the materials of renderers and declares which renderer fields templates can set. Three
 * parallel lists carry the state: the shared materials, this renderer's copies, and the shared
 * material each copy was made from. Setters change the shared list, and materials() later compares
 * it with the third list to decide which copies are stale.
 */
#include "platform/engine/Renderers.h"

#include "platform/engine/Template.h"

namespace engine {

// Replaces slot 0 only and leaves the old copy in place; the next materials() call sees the
// different source and clones again.
void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> ms) {
    sharedMaterials = std::move(ms);
    // The given materials become this renderer's own.
    instances_ = sharedMaterials;
    instancedFrom_.clear();
    instancedFrom_ = sharedMaterials;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>(defaultMaterialName()));
    // Both lists follow the shared list's length, so shortening that list drops the surplus
    // copies.
    instances_.resize(sharedMaterials.size());
    instancedFrom_.resize(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        const auto& src = sharedMaterials[i];
        // If shared [A, B] becomes [A, C], slot 0 keeps its copy with any edits, while slot 1 gets
        // a new "C (Instance)". A null shared entry gives a null copy.
        if (instances_[i] && instancedFrom_[i] == src) continue;
        // A new shared material (or a first use): take a fresh copy of it.
        instances_[i] = src ? src->clone(src->name() + " (Instance)") : nullptr;
        instancedFrom_[i] = src;
    }
    return instances_;
}

std::vector<const Material*> Renderer::currentMaterials() const {
    std::vector<const Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        // sharedMaterials is public and may have grown or changed since the last materials() call,
        // hence the bounds and source checks. Entries can be null.
        bool copied = i < instances_.size() && instances_[i] && instancedFrom_[i] == sharedMaterials[i];
        out.push_back(copied ? instances_[i].get() : sharedMaterials[i].get());
    }
    return out;
}

Material& Renderer::material() {
    // Fills a null first slot so the dereference below is valid; materials() itself handles an
    // empty list. The returned reference lasts only while slot 0 keeps its copy.
    if (!sharedMaterials.empty() && !sharedMaterials[0])
        sharedMaterials[0] = std::make_shared<Material>(defaultMaterialName());
    return *materials()[0];
}

const FieldList& Renderer::baseFields() {
    static const FieldList f{field("sortingOrder", &Renderer::sortingOrder),
                             field("sortingLayerName", &Renderer::sortingLayerName),
                             field("materials", &Renderer::sharedMaterials)};
    return f;
}

const FieldList* MeshRenderer::templateFields() const {
    static const FieldList f{Renderer::baseFields(), {field("mesh", &MeshRenderer::mesh)}};
    return &f;
}

const FieldList* SkinnedMeshRenderer::templateFields() const {
    static const FieldList f{Renderer::baseFields(), {field("mesh", &SkinnedMeshRenderer::mesh)}};
    return &f;
}

const FieldList* SpriteRenderer::templateFields() const {
    static const FieldList f{Renderer::baseFields(),
                             {field("sprite", &SpriteRenderer::sprite), field("color", &SpriteRenderer::color),
                              field("size", &SpriteRenderer::size), field("drawMode", &SpriteRenderer::drawMode),
                              field("flipX", &SpriteRenderer::flipX), field("flipY", &SpriteRenderer::flipY)}};
    return &f;
}

const FieldList* ParticleSystemRenderer::templateFields() const { return &Renderer::baseFields(); }

ENGINE_REGISTER_COMPONENT(MeshRenderer);
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);
ENGINE_REGISTER_COMPONENT(SpriteRenderer);
ENGINE_REGISTER_COMPONENT(ParticleSystemRenderer);

}  // namespace engine
