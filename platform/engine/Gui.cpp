/*
 * Appends each space or label call to one function-local vector shared by the whole process, which
 * beginPass() empties before the Host's onGUI calls refill it.
 */
#include "platform/engine/Gui.h"

#include "platform/engine/StaticReset.h"

namespace engine {
namespace {
std::vector<GuiCall>& record() {
    static std::vector<GuiCall> r;
    return r;
}
const bool kReset = StaticReset::add("engine::Gui", [] { Gui::reset(); });
}  // namespace

void Gui::space(float pixels) {
    GuiCall c;
    c.kind = GuiCall::Kind::Space;
    c.space = pixels;
    record().push_back(std::move(c));
}

void Gui::label(const std::string& text, const GuiStyle& style) {
    GuiCall c;
    c.kind = GuiCall::Kind::Label;
    c.text = text;
    c.style = style;
    record().push_back(std::move(c));
}

// Returns the live record, not a snapshot: the next beginPass() empties it, so copy it to keep a
// frame's calls.
const std::vector<GuiCall>& Gui::calls() { return record(); }

std::string Gui::lastLabel() {
    const auto& r = record();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->kind == GuiCall::Kind::Label) return it->text;
    return {};
}

void Gui::beginPass() {
    (void)kReset;
    record().clear();
}

void Gui::reset() { record().clear(); }

}  // namespace engine
