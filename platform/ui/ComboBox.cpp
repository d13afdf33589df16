/*
 * Keeps a list of item texts, an optional parallel list of values and a selected index that is -1
 * when nothing is selected. Only choose() sends Changed; the other ways of selecting are silent.
 */
#include "platform/ui/ComboBox.h"

namespace ui {

void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // An index past the new end falls back to the first item: 4 with three new items becomes 0.
    if (selected_ >= static_cast<int>(items_.size())) selected_ = items_.empty() ? -1 : 0;
}

void ComboBox::setSelectedIndex(int i) {
    selected_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
}

std::string ComboBox::text() const {
    return selected_ >= 0 ? items_[static_cast<size_t>(selected_)] : std::string();
}

void ComboBox::setText(const std::string& t) {
    // An unknown text keeps the selection; among equal texts the last one wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == t) selected_ = static_cast<int>(i);
}

std::string ComboBox::value() const {
    if (selected_ < 0) return {};
    // The values may be fewer than the items; an item beyond them yields its own text.
    if (selected_ < static_cast<int>(values_.size())) return values_[static_cast<size_t>(selected_)];
    return items_[static_cast<size_t>(selected_)];
}

void ComboBox::choose(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return;
    selected_ = index;
    dispatch(EventType::Changed);
}

void ComboBox::setup(const nlohmann::json& j) {
    Component::setup(j);
    if (!j.is_object()) return;
    // Items go first because setSelectedIndex() checks against them: "selected": 2 would become -1
    // on an empty list.
    if (auto it = j.find("items"); it != j.end() && it->is_array()) setItems(it->get<std::vector<std::string>>());
    if (auto it = j.find("values"); it != j.end() && it->is_array()) values_ = it->get<std::vector<std::string>>();
    if (j.contains("selected")) setSelectedIndex(j.value("selected", -1));
    else if (selected_ < 0 && !items_.empty()) selected_ = 0;
}

}  // namespace ui
