#pragma once
// A combo box: item texts with optional values and the selected index. The player's pick
// from the drop-down is choose(index), which sends Changed; setting the index by code
// sends nothing.
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {

class ComboBox : public Component {
public:
    ComboBox() { setOpaque(true); }
    NodeKind kind() const override { return NodeKind::ComboBox; }

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& values() const { return values_; }
    void setValues(std::vector<std::string> values) { values_ = std::move(values); }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int i);
    // Text of the selected item; empty when none.
    std::string text() const override;
    void setText(const std::string& t) override;
    // Value of the selected item (its text when there are no values).
    std::string value() const;
    void choose(int index);
    ListenerId onChanged(Listener fn) { return on(EventType::Changed, std::move(fn)); }

    void setup(const nlohmann::json& j) override;

private:
    std::vector<std::string> items_, values_;
    int selected_ = -1;
};

}  // namespace ui
