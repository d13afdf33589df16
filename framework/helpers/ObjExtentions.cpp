/*
 * Places UI nodes relative to the screen edges, wraps node and scene-object calls in null checks,
 * searches object trees by name and fills loaders with textures. The four corner methods differ
 * only in the two signs they pass to anchor, which records the node's origin on first use and then
 * sets each enabled axis to origin plus or minus half the root's extra size. The offsets are read
 * at the moment of the call, so after a change of root size the nodes must be anchored again.
 */
#include "framework/helpers/ObjExtentions.h"

#include "framework/res/ResLoader.h"
#include "platform/ui/Component.h"
#include "platform/ui/Root.h"
#include "platform/ui/Texture.h"

// A root 800 wide gives 40, so a right-anchored node with origin x 600 lands at 640; a root
// narrower than 720 gives a negative offset and moves nodes inward.
float ObjExtentions::uiOffsetX() { return (ui::Root::inst().width() - kDesignWidth) / 2; }

float ObjExtentions::uiOffsetY() {
    return (std::min(ui::Root::inst().height(), kMaxAnchorHeight) - kDesignHeight) / 2;
}

void ObjExtentions::initOriginPos(ui::Node* node) {
    // A node moved by other code after its first anchoring returns to the recorded origin plus
    // offset at the next one, since the origin is not taken again.
    if (!node || node->hasOriginPos) return;
    node->originX = node->x();
    node->originY = node->y();
    node->hasOriginPos = true;
}

namespace {
// sx, sy: -1 toward the left / top edge, +1 toward the right / bottom edge.
void anchor(ui::Node* node, float sx, float sy, bool bDisableH, bool bDisableV) {
    if (!node) return;
    ObjExtentions::initOriginPos(node);
    if (!bDisableH) node->setX(node->originX + sx * ObjExtentions::uiOffsetX());
    if (!bDisableV) node->setY(node->originY + sy * ObjExtentions::uiOffsetY());
}
}  // namespace

void ObjExtentions::WidgetLeftTop(ui::Node* node, bool bDisableH, bool bDisableV) {
    anchor(node, -1, -1, bDisableH, bDisableV);
}
void ObjExtentions::WidgetRightTop(ui::Node* node, bool bDisableH, bool bDisableV) {
    anchor(node, 1, -1, bDisableH, bDisableV);
}
void ObjExtentions::WidgetLeftBottom(ui::Node* node, bool bDisableH, bool bDisableV) {
    anchor(node, -1, 1, bDisableH, bDisableV);
}
void ObjExtentions::WidgetRightBottom(ui::Node* node, bool bDisableH, bool bDisableV) {
    anchor(node, 1, 1, bDisableH, bDisableV);
}

engine::Vector2 ObjExtentions::GetGlobalPosition(const ui::Node* obj) {
    return obj ? obj->globalPosition() : engine::Vector2{0, 0};
}

engine::Transform* ObjExtentions::GetTransform(const ui::Node* obj) { return obj ? obj->displayTransform() : nullptr; }

void ObjExtentions::RemoveSelf(ui::Node* obj) {
    if (obj && obj->parent()) obj->removeFromParent();
}

void ObjExtentions::DestorySelf(engine::GameObject* go) {
    if (go) engine::destroy(go);
}
void ObjExtentions::DestorySelf(engine::Component* c) {
    if (c) engine::destroy(c);
}
void ObjExtentions::DestorySelfImm(engine::GameObject* go) {
    if (go) engine::destroyImmediate(go);
}
void ObjExtentions::DestorySelfImm(engine::Component* c) {
    if (c) engine::destroyImmediate(c);
}

engine::GameObject* ObjExtentions::FindChild(const engine::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    for (int i = 0; i < go->childCount(); ++i) {
        engine::GameObject* c = go->child(i);
        if (!c) continue;
        if (c->name() == name) return c;
        if (engine::GameObject* found = FindChild(c, name)) return found;
    }
    return nullptr;
}

void ObjExtentions::loadFromAA(ui::Loader* loader, const std::string& url) {
    if (url.empty() || !loader || loader->isDisposed()) return;
    // The texture may arrive after the loader is gone, so the callback keeps a Ref and tests it
    // instead of holding the raw pointer.
    engine::Ref<ui::Loader> ref(loader);
    ResLoader::loadRes<engine::Texture2D>(url, [ref](std::shared_ptr<engine::Texture2D> tex) {
        if (ui::Loader* l = ref.get(); l && tex) l->setTexture(ui::Texture::wrap(std::move(tex)));
    });
}
