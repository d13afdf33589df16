#pragma once
// A button: a component with a title (shown by its child "title" when it has one), an
// icon url and a selected state. Clicks are the node's click events.
#include "platform/ui/Component.h"

namespace ui {

class Button : public Component {
public:
    Button() { setOpaque(true); }
    NodeKind kind() const override { return NodeKind::Button; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    std::string text() const override { return title_; }
    void setText(const std::string& t) override { setTitle(t); }
    const std::string& icon() const { return icon_; }
    void setIcon(std::string url) { icon_ = std::move(url); }
    bool selected() const { return selected_; }
    void setSelected(bool s) { selected_ = s; }

    void constructFromResource() override;
    void setup(const nlohmann::json& j) override;

private:
    std::string title_;
    std::string icon_;
    bool selected_ = false;
};

}  // namespace ui
