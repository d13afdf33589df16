/*
 * Records shape data for a graph and hangs a scene object under its display object. The wrapper
 * refers to both target and holder, so either may come first: setting a target attaches it if a
 * holder is known, and attaching to a holder moves the target if there is one.
 */
#include "platform/ui/Graph.h"

namespace ui {

void ObjectWrapper::setWrapTarget(engine::GameObject* target, bool cloneMaterial) {
    target_ = target;
    cloneMaterial_ = cloneMaterial;
    if (auto* h = holder_.get()) attachTo(h);
}

void ObjectWrapper::attachTo(engine::GameObject* holder) {
    holder_ = holder;
    if (auto* go = target_.get(); go && holder) go->transform().setParent(&holder->transform(), false);
}

Graph::~Graph() = default;

void Graph::drawRect(float w, float h, int lineSize, engine::Color lineColor, engine::Color fillColor) {
    setSize(w, h);
    shape_ = GraphShape::Rect;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fillColor_ = fillColor;
}

void Graph::drawEllipse(float w, float h, engine::Color fillColor) {
    setSize(w, h);
    shape_ = GraphShape::Ellipse;
    lineSize_ = 0;
    fillColor_ = fillColor;
}

void Graph::setNativeObject(std::unique_ptr<ObjectWrapper> wrapper) {
    native_ = std::move(wrapper);
    if (native_) native_->attachTo(displayObject());
}

void Graph::setup(const nlohmann::json& j) {
    Node::setup(j);
    if (!j.is_object()) return;
    std::string shape = j.value("shape", std::string());
    // An absent or unknown shape name leaves the current shape as it is.
    if (shape == "rect") shape_ = GraphShape::Rect;
    else if (shape == "ellipse") shape_ = GraphShape::Ellipse;
    if (auto it = j.find("fillColor"); it != j.end() && it->is_string())
        engine::Color::parseHtml(it->get<std::string>(), fillColor_);
}

}  // namespace ui
