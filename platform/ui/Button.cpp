/*
 * Keeps a button's title in title_ and copies it to the child named "title" when there is one.
 */
#include "platform/ui/Button.h"

namespace ui {

void Button::setTitle(const std::string& t) {
    title_ = t;
    if (Node* n = getChild("title")) n->setText(t);
}

void Button::constructFromResource() {
    Component::constructFromResource();
    // The title was read before the children existed.
    if (!title_.empty()) setTitle(title_);
}

void Button::setup(const nlohmann::json& j) {
    Component::setup(j);
    if (!j.is_object()) return;
    if (auto it = j.find("title"); it != j.end() && it->is_string()) setTitle(it->get<std::string>());
    // A missing key leaves the icon, and likewise the selected state, as it was.
    icon_ = j.value("icon", icon_);
    selected_ = j.value("selected", selected_);
}

}  // namespace ui
