/*
 * Estimates text width from UTF-8 lead bytes alone and, with auto-size on, feeds that width back
 * into the node's size. setText and setAutoSize both re-measure, and typed input goes through
 * setText, so it resizes the node too.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

namespace ui {
namespace {
// Length in bytes of the UTF-8 sequence that starts with c (1 for stray bytes).
size_t seqLen(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
}  // namespace

void TextField::setText(const std::string& t) {
    text_ = t;
    if (autoSize_) setSize(textWidth(), height());
}

void TextField::setAutoSize(bool a) {
    autoSize_ = a;
    if (a) setSize(textWidth(), height());
}

// Worked example: "abc\n中" at size 24 gives 3 * 12 = 36 for the first line and 24 for the second,
// so 36. The last line has no newline to close it, hence the final max.
float TextField::measure(const std::string& text, int fontSize) {
    float widest = 0, line = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++i;
            continue;
        }
        line += c < 0x80 ? fontSize * 0.5f : static_cast<float>(fontSize);
        i += seqLen(c);
    }
    return std::max(widest, line);
}

float TextField::textWidth() const { return measure(text_, fontSize_); }

void TextField::setup(const nlohmann::json& j) {
    Node::setup(j);
    if (!j.is_object()) return;
    fontSize_ = j.value("fontSize", fontSize_);
    if (auto it = j.find("color"); it != j.end() && it->is_string()) engine::Color::parseHtml(it->get<std::string>(), color_);
    if (j.contains("autoSize")) autoSize_ = j.value("autoSize", false);
    // Text comes last because setText measures with the font size and auto-size flag read above.
    if (auto it = j.find("text"); it != j.end() && it->is_string()) setText(it->get<std::string>());
}

void TextInput::type(const std::string& t) {
    if (!editable_) return;
    std::string cut = t;
    if (maxLength_ > 0) {
        size_t i = 0;
        int n = 0;
        while (i < cut.size() && n < maxLength_) {
            i += seqLen(static_cast<unsigned char>(cut[i]));
            ++n;
        }
        // With maxLength 2, "aéb" is cut at i = 3 bytes. A sequence broken off at the end can push
        // i past the size; without the min, resize would pad the text with zero bytes.
        cut.resize(std::min(i, cut.size()));
    }
    setText(cut);
    dispatch(EventType::Changed);
}

void TextInput::setup(const nlohmann::json& j) {
    TextField::setup(j);
    if (!j.is_object()) return;
    prompt_ = j.value("prompt", prompt_);
    editable_ = j.value("editable", editable_);
    maxLength_ = j.value("maxLength", maxLength_);
}

}  // namespace ui
