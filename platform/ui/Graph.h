#pragma once
// A graph: a drawn shape (recorded) and the holder of a scene object shown in the UI.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/ui/Node.h"

namespace ui {

// Shows a scene object inside the UI: the object hangs under the display object of the
// graph that holds the wrapper (its local placement is kept).
class ObjectWrapper {
public:
    explicit ObjectWrapper(engine::GameObject* target = nullptr) : target_(target) {}
    engine::GameObject* wrapTarget() const { return target_.get(); }
    void setWrapTarget(engine::GameObject* target, bool cloneMaterial = false);
    bool cloneMaterial() const { return cloneMaterial_; }
    // Takes note of the target's renderers after a model change.
    void cacheRenderers() { ++cacheCount_; }
    int cacheCount() const { return cacheCount_; }

private:
    friend class Graph;
    void attachTo(engine::GameObject* holder);
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> holder_;
    bool cloneMaterial_ = false;
    int cacheCount_ = 0;
};

enum class GraphShape { Empty, Rect, Ellipse };

class Graph : public Node {
public:
    NodeKind kind() const override { return NodeKind::Graph; }
    ~Graph() override;

    // Sets the size and records the rectangle.
    void drawRect(float w, float h, int lineSize, engine::Color lineColor, engine::Color fillColor);
    void drawEllipse(float w, float h, engine::Color fillColor);
    void clearShape() { shape_ = GraphShape::Empty; }
    GraphShape shape() const { return shape_; }
    int lineSize() const { return lineSize_; }
    engine::Color lineColor() const { return lineColor_; }
    engine::Color fillColor() const { return fillColor_; }

    // Takes the wrapper; its target hangs under this graph's display object.
    void setNativeObject(std::unique_ptr<ObjectWrapper> wrapper);
    ObjectWrapper* nativeObject() const { return native_.get(); }

    void setup(const nlohmann::json& j) override;

private:
    GraphShape shape_ = GraphShape::Empty;
    int lineSize_ = 0;
    engine::Color lineColor_ = engine::Color::black();
    engine::Color fillColor_ = engine::Color::black();
    std::unique_ptr<ObjectWrapper> native_;
};

}  // namespace ui
