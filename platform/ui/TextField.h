#pragma once
// Text nodes: plain text, rich text and text input.
//
// Headless text metrics: a code point below U+0080 is half the font size wide, any other
// a full font size; textWidth() is the widest line of the text ("\n" separates lines).
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Node.h"

namespace ui {

class TextField : public Node {
public:
    NodeKind kind() const override { return NodeKind::TextField; }
    std::string text() const override { return text_; }
    void setText(const std::string& t) override;
    int fontSize() const { return fontSize_; }
    void setFontSize(int s) { fontSize_ = s; }
    engine::Color color() const { return color_; }
    void setColor(engine::Color c) { color_ = c; }
    // With auto-size the width follows the text.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);

    float textWidth() const;
    static float measure(const std::string& text, int fontSize);

    void setup(const nlohmann::json& j) override;

private:
    std::string text_;
    int fontSize_ = 24;
    engine::Color color_ = engine::Color::black();
    bool autoSize_ = false;
};

class RichTextField : public TextField {
public:
    NodeKind kind() const override { return NodeKind::RichText; }
};

class TextInput : public TextField {
public:
    NodeKind kind() const override { return NodeKind::TextInput; }
    const std::string& promptText() const { return prompt_; }
    void setPromptText(std::string p) { prompt_ = std::move(p); }
    bool editable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    // Typing by the player: replaces the text (cut to maxLength code points when set)
    // and sends Changed. Nothing when not editable.
    void type(const std::string& t);

    void setup(const nlohmann::json& j) override;

private:
    std::string prompt_;
    bool editable_ = true;
    int maxLength_ = 0;
};

}  // namespace ui
