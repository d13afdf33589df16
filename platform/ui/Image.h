#pragma once
// A picture: a texture (from a package image item or set by code), a tint and a fill amount.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"

namespace ui {

class Image : public Node {
public:
    NodeKind kind() const override { return NodeKind::Image; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    engine::Color color() const { return color_; }
    void setColor(engine::Color c) { color_ = c; }
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = f; }

    void setup(const nlohmann::json& j) override {
        Node::setup(j);
        if (!j.is_object()) return;
        fill_ = j.value("fillAmount", fill_);
        if (auto it = j.find("color"); it != j.end() && it->is_string())
            engine::Color::parseHtml(it->get<std::string>(), color_);
    }

private:
    std::shared_ptr<Texture> texture_;
    engine::Color color_ = engine::Color::white();
    float fill_ = 1;
};

}  // namespace ui
